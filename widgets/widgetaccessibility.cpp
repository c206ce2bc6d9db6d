/*
 * Gives screen readers accessible interfaces for the dot-matrix display and the numeric label by
 * registering one factory that picks by class name and returns null for every other class. The
 * numeric label reports the text from its last paint, plus a value whose current, minimum and
 * maximum are all its number.
 */
#include "widgets/widgetaccessibility.h"

#include "platform/accessibletext.h"
#include "widgets/dotmatrix.h"
#include "widgets/numpanel.h"

namespace {

class TAccessibleDotMatrix : public TAccessibleStaticText {
public:
    explicit TAccessibleDotMatrix(TDotMatrix* display) : TAccessibleStaticText(display, DescribedByText) {}
    QString Text() const override { return static_cast<TDotMatrix*>(widget())->Text(); }
};

// The value is the number the label shows; a reader cannot change it, so its
// range is that one number.
class TAccessibleNumPanel : public TAccessibleStaticText, public QAccessibleValueInterface {
public:
    explicit TAccessibleNumPanel(TNumPanel* label) : TAccessibleStaticText(label, DescribedByText) {}

    QString Text() const override { return Label()->DisplayedText(); }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Only a value-interface request gets this object's value side; every other type goes to
        // the static-text base.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return TAccessibleStaticText::interface_cast(type);
    }

    QVariant currentValue() const override { return Label()->Value(); }
    // Readers cannot change the number, so writes are dropped.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return Label()->Value(); }
    QVariant minimumValue() const override { return Label()->Value(); }
    QVariant minimumStepSize() const override { return 0.0; }

private:
    TNumPanel* Label() const { return static_cast<TNumPanel*>(widget()); }
};

QAccessibleInterface* MakeWidgetAccessible(const QString& className, QObject* object)
{
    // The static casts hold only while the class name matches the object's real type.
    if (className == QLatin1String("TDotMatrix"))
        return new TAccessibleDotMatrix(static_cast<TDotMatrix*>(object));
    if (className == QLatin1String("TNumPanel"))
        return new TAccessibleNumPanel(static_cast<TNumPanel*>(object));
    return nullptr;
}

} // namespace

void InstallWidgetAccessibility()
{
    InstallAccessibleFactory(MakeWidgetAccessible);
}
