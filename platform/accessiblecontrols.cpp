/*
 * Supplies Qt accessibility interfaces for the application object, tab bars and plain container
 * widgets, through one factory that InstallAccessibleControls registers. Containers and the
 * application report as children only what shows, and they work out that list anew on each call,
 * so child indexes follow widgets as they are shown or hidden. A tab bar's tabs have no objects;
 * each gets a TAccessibleTab interface made on first request, registered with Qt and kept by
 * index, and the bar's interface deletes them when it goes. TTabFocusNotifier, attached once to
 * each bar, turns focus on a bar into focus on its current tab, using the visible-tab numbering
 * that the bar's interface gives its children.
 */
#include "platform/accessiblecontrols.h"

#include "platform/accessibletext.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <map>

namespace {

// A child that shows something: not hidden, not a window of its own, not an
// empty label.
bool Shows(const QWidget* child)
{
    // Windows are reported under the application, not here. isHidden means hidden explicitly, so a
    // child of a hidden widget still counts.
    if (child->isWindow() || child->isHidden())
        return false;
    if (const auto* label = qobject_cast<const QLabel*>(child))
        return !label->text().isEmpty() || !label->pixmap().isNull();
    return true;
}

QList<QWidget*> ShownChildren(const QWidget* widget)
{
    QList<QWidget*> shown;
    // Children come in children() order, which fixes the child indexes the reader sees.
    for (QObject* child : widget->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && Shows(w))
            shown << w;
    return shown;
}

class TAccessibleContainer : public QAccessibleWidget {
public:
    TAccessibleContainer(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    // Nothing is cached, so an index holds only until a widget is shown or hidden.
    int childCount() const override { return int(ShownChildren(widget()).size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> shown = ShownChildren(widget());
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Interfaces without a widget behind them are never children here.
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return int(ShownChildren(widget()).indexOf(static_cast<QWidget*>(child->object())));
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // A control that hands its focus on (a tab control to its tab bar) is
        // not where the focus is.
        if (widget()->focusProxy())
            state.focused = false;
        return state;
    }
};

// The application with the windows that show: a closed dialog is no part of
// what the user meets.
class TAccessibleApplication : public QAccessibleObject {
public:
    TAccessibleApplication() : QAccessibleObject(qApp) {}

    // It has no window of its own; it sits above all of them.
    QWindow* window() const override { return nullptr; }
    int childCount() const override { return int(ShownWindows().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> windows = ShownWindows();
        return index >= 0 && index < windows.size() ? QAccessible::queryAccessibleInterface(windows[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return int(ShownWindows().indexOf(static_cast<QWidget*>(child->object())));
    }
    // The root of the tree: there is nothing above it.
    QAccessibleInterface* parent() const override { return nullptr; }
    QAccessibleInterface* focusChild() const override
    {
        QWidget* active = QApplication::activeWindow();
        // The active window is the focus child, or there is none when no window of the application
        // is active.
        return active ? QAccessible::queryAccessibleInterface(active) : nullptr;
    }
    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name: return QGuiApplication::applicationName();
        case QAccessible::Description: return QGuiApplication::applicationFilePath();
        default: return {};
        }
    }
    QAccessible::Role role() const override { return QAccessible::Application; }
    // An empty state, with no flags set.
    QAccessible::State state() const override { return {}; }

private:
    static QList<QWidget*> ShownWindows()
    {
        QList<QWidget*> shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip
                && window->windowType() != Qt::Desktop)
                shown << window;
        return shown;
    }
};

QAccessible::Role ContainerRole(const QWidget* widget, const QString& className)
{
    // A window is a Dialog if it is a QDialog and otherwise a Window, whatever class name was
    // asked.
    if (widget->isWindow())
        return qobject_cast<const QDialog*>(widget) ? QAccessible::Dialog : QAccessible::Window;
    // Names are compared exactly; any other name falls to Client.
    if (className == QLatin1String("QStackedWidget"))
        return QAccessible::LayeredPane;
    if (className == QLatin1String("QFrame"))
        return QAccessible::Pane;
    return QAccessible::Client;
}

class TAccessibleTabBar;

// One tab of a tab bar. It has no object of its own; the bar owns it.
class TAccessibleTab : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TAccessibleTab(QTabBar* bar, int index) : bar_(bar), index_(index) {}

    // Valid while the bar lives and the index is below its count. index_ is a bar index, with
    // hidden tabs included.
    bool isValid() const override { return bar_ && index_ < bar_->count(); }
    QObject* object() const override { return nullptr; }
    // Null once the bar is gone.
    QWindow* window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        switch (kind) {
        case QAccessible::Name:
            // An accessible name set for the tab wins; otherwise the shown text is used without
            // its "&" marks, so "&File" reads "File".
            if (!bar_->accessibleTabName(index_).isEmpty())
                return bar_->accessibleTabName(index_);
            return bar_->tabText(index_).remove(QLatin1Char('&'));
        case QAccessible::Description: return bar_->tabToolTip(index_);
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect tab = bar_->tabRect(index_);
        // Screen coordinates: the tab's rectangle is moved from the bar's coordinates to global
        // ones.
        return QRect(bar_->mapToGlobal(tab.topLeft()), tab.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        // Once the bar is gone or the tab removed, only invalid is set.
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const bool current = index_ == bar_->currentIndex();
        state.focusable = bar_->focusPolicy() != Qt::NoFocus;
        // A tab is focused only when it is current and the bar holds the focus.
        state.focused = current && bar_->hasFocus();
        state.selectable = true;
        state.selected = current;
        state.disabled = !bar_->isTabEnabled(index_);
        // A tab counts as invisible when the bar or the tab is hidden.
        state.invisible = !bar_->isVisible() || !bar_->isTabVisible(index_);
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Only the action interface is offered.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    // The one action is press, which makes the tab current as a click does.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (isValid() && name == pressAction())
            bar_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> bar_;
    int index_;
};

// Qt tells of the focus entering a tab bar as focus on the bar; a reader is
// then told that the focus is on the current tab, where it shows.
class TTabFocusNotifier : public QObject {
public:
    // The object name lets a bar's interface find an existing notifier, so one bar never gets two.
    static constexpr const char* Name = "TabFocusNotifier";
    // Parented to the bar, it goes when the bar does.
    explicit TTabFocusNotifier(QTabBar* bar) : QObject(bar)
    {
        setObjectName(QLatin1String(Name));
        bar->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cast holds because the filter is installed only on the bar it was made for.
        auto* bar = static_cast<QTabBar*>(watched);
        if (event->type() == QEvent::FocusIn && QAccessible::isActive() && bar->currentIndex() >= 0) {
            int visibleIndex = 0;
            // Hidden tabs are not children, so the ones before the current tab are not counted:
            // with tab 0 hidden and tabs 1 and 2 shown, a current tab 2 is child 1.
            for (int i = 0; i < bar->currentIndex(); ++i)
                visibleIndex += bar->isTabVisible(i) ? 1 : 0;
            QAccessibleEvent focus(bar, QAccessible::Focus);
            focus.setChild(visibleIndex);
            QAccessible::updateAccessibility(&focus);
        }
        // The event always goes on to the bar.
        return false;
    }
};

// A tab bar whose tabs are its children; only the current tab of a focused bar is focused.
class TAccessibleTabBar : public QAccessibleWidget {
public:
    explicit TAccessibleTabBar(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList)
    {
        // Should an interface be made again for the same bar, the notifier found by name is kept
        // rather than added twice.
        if (!bar->findChild<QObject*>(QLatin1String(TTabFocusNotifier::Name), Qt::FindDirectChildrenOnly))
            new TTabFocusNotifier(bar);
    }
    ~TAccessibleTabBar() override
    {
        // Each tab interface made by child was registered; deleting by id also removes it from
        // Qt's registry.
        for (const auto& [index, id] : tabs_)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(VisibleTabs().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<int> visible = VisibleTabs();
        if (index < 0 || index >= visible.size())
            return nullptr;
        const int tab = visible[index];
        // tabs_ is keyed by bar index, so the same tab gets the same interface every time, which
        // indexOfChild's pointer comparison relies on.
        if (const auto found = tabs_.find(tab); found != tabs_.end())
            return QAccessible::accessibleInterface(found->second);
        // Registering hands the interface to Qt's registry, and the id kept here lets the
        // destructor delete it.
        QAccessibleInterface* made = new TAccessibleTab(Bar(), tab);
        tabs_[tab] = QAccessible::registerAccessibleInterface(made);
        return made;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Each probe may create a tab interface, so this can make one for every visible tab.
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* focusChild() const override
    {
        // The current tab's position among the visible tabs, or -1 when it is hidden or there is
        // none.
        const int current = int(VisibleTabs().indexOf(Bar()->currentIndex()));
        return Bar()->hasFocus() && current >= 0 ? child(current) : nullptr;
    }
    QString text(QAccessible::Text kind) const override
    {
        // A bar without a name of its own is named after its current tab.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return Bar()->tabText(Bar()->currentIndex()).remove(QLatin1Char('&'));
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // The focus is on the current tab, not on the bar around it.
        state.focused = false;
        return state;
    }

private:
    QTabBar* Bar() const { return static_cast<QTabBar*>(widget()); }
    QList<int> VisibleTabs() const
    {
        QList<int> visible;
        for (int i = 0; i < Bar()->count(); ++i)
            if (Bar()->isTabVisible(i))
                visible << i;
        return visible;
    }

    mutable std::map<int, QAccessible::Id> tabs_;
};

QAccessibleInterface* MakeAccessibleControl(const QString& className, QObject* object)
{
    // The application is asked for by its class name and is not a widget, so it is checked before
    // the widget test.
    if (object && object == qApp && className == QLatin1String("QApplication"))
        return new TAccessibleApplication;
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("QTabBar"))
        return new TAccessibleTabBar(static_cast<QTabBar*>(widget));
    // Only these exact names get a container; other widget classes get null here.
    if (className == QLatin1String("QWidget") || className == QLatin1String("QFrame")
        || className == QLatin1String("QDialog") || className == QLatin1String("QStackedWidget"))
        return new TAccessibleContainer(widget, ContainerRole(widget, className));
    return nullptr;
}

} // namespace

void InstallAccessibleControls()
{
    // From here on, MakeAccessibleControl is consulted when interfaces are made.
    InstallAccessibleFactory(MakeAccessibleControl);
}
