#include "app/tabsheet.h"

#include <QTabWidget>

namespace {

// The tab control that shows the page: pages sit in the control's page stack.
QTabWidget* TabControlOf(const QWidget* page)
{
    for (QWidget* parent = page->parentWidget(); parent; parent = parent->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(parent))
            return tabs;
    return nullptr;
}

} // namespace

QString TTabSheet::Caption() const
{
    const QTabWidget* tabs = TabControlOf(this);
    return tabs ? tabs->tabText(tabs->indexOf(const_cast<TTabSheet*>(this))) : QString();
}

void TTabSheet::SetCaption(const QString& value)
{
    if (QTabWidget* tabs = TabControlOf(this))
        tabs->setTabText(tabs->indexOf(this), value);
}
