/*
 * Registers a factory for the platform accessibility layer. For a TCustomGraphPane it gives one
 * chart object with no children, whose name falls back to the chart's caption.
 */
#include "charting/chartaccessibility.h"

#include "charting/graphpane.h"
#include "platform/accessibletext.h"

namespace {

class TAccessibleChart : public TAccessibleWidget {
public:
    explicit TAccessibleChart(TCustomGraphPane* chart) : TAccessibleWidget(chart, QAccessible::Chart) {}

    // The rulers that draw the axes are parts of the picture, not controls.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        QString result = TAccessibleWidget::text(kind);
        // A name set explicitly wins; only an empty name is replaced by the caption.
        if (kind == QAccessible::Name && result.isEmpty())
            result = static_cast<TCustomGraphPane*>(widget())->Caption();
        return result;
    }
};

QAccessibleInterface* MakeChartAccessible(const QString& className, QObject* object)
{
    // Any other class name gets no interface from this factory.
    if (className == QLatin1String("TCustomGraphPane"))
        return new TAccessibleChart(static_cast<TCustomGraphPane*>(object));
    return nullptr;
}

} // namespace

void InstallChartAccessibility()
{
    InstallAccessibleFactory(MakeChartAccessible);
}
