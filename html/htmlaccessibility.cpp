/*
 * Exposes THTMLViewer to Qt's accessibility framework. The viewer's interface reports its plain
 * text, character geometry and focus, and has one child interface per link of the viewer. Link
 * interfaces are made on demand by child(), registered with QAccessible, and remembered by index
 * in links_. Each copies its link when made and reports itself invalid once the link at that index
 * differs, after which the viewer's interface replaces it. MakeHTMLAccessible is the factory that
 * InstallHTMLAccessibility passes to InstallAccessibleFactory.
 */
#include "html/htmlaccessibility.h"

#include "html/htmlviewer.h"
#include "platform/accessibletext.h"

#include <QPointer>
#include <QTextCursor>
#include <map>

namespace {

// One link of the panel's document. It has no object of its own; the panel's
// interface owns it, and it stays valid only for the document it was made for.
class TAccessibleHTMLLink : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Copies the link at index, so that later checks can tell whether the document still has that
    // link there.
    TAccessibleHTMLLink(THTMLViewer* viewer, int index) : viewer_(viewer), index_(index), link_(viewer->Links().value(index)) {}

    bool isValid() const override
    {
        // False once the viewer is gone or its link list no longer reaches this index.
        if (!viewer_ || index_ >= viewer_->Links().size())
            return false;
        const THTMLLink& now = viewer_->Links()[index_];
        // Valid only while the link at this index has the snapshot's position and target; the text
        // is not compared.
        return now.Start == link_.Start && now.End == link_.End && now.Target == link_.Target;
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return viewer_ ? viewer_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(viewer_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        // Whitespace runs are collapsed, so a link broken over lines reads as one phrase.
        case QAccessible::Name: return link_.Text.simplified();
        case QAccessible::Description: return link_.Target;
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // Cursor rectangles of the link's first and last positions, in viewport coordinates.
        QTextCursor start(viewer_->document()), end(viewer_->document());
        start.setPosition(link_.Start);
        end.setPosition(link_.End);
        const QRect first = viewer_->cursorRect(start), last = viewer_->cursorRect(end);
        QRect area = first.united(last);
        // A link broken over lines covers the lines' full width.
        if (first.top() != last.top())
            area = QRect(0, first.top(), viewer_->viewport()->width(), last.bottom() - first.top() + 1);
        // Clipped to the visible area, then moved to screen coordinates; a link scrolled out of
        // view gives an empty rectangle.
        area = area.intersected(viewer_->viewport()->rect());
        return QRect(viewer_->viewport()->mapToGlobal(area.topLeft()), area.size());
    }
    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.focused = viewer_->FocusedLink() == index_;
        state.linked = true;
        state.invisible = !viewer_->isVisible();
        // Follows from the clipping in rect().
        state.offscreen = rect().isEmpty();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Only the action interface is offered; every other type gets null.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    void doAction(const QString& name) override
    {
        if (!isValid())
            return;
        // Press opens the link's target, while setFocus moves the viewer's link focus to this
        // index.
        if (name == pressAction())
            viewer_->ClickLink(link_.Target);
        else if (name == setFocusAction())
            viewer_->FocusLink(index_);
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        return name == pressAction() ? QStringList{QStringLiteral("Return")} : QStringList{};
    }

private:
    QPointer<THTMLViewer> viewer_;
    int index_;
    THTMLLink link_;
};

class TAccessibleHTMLViewer : public TAccessibleStaticText {
public:
    explicit TAccessibleHTMLViewer(THTMLViewer* viewer) : TAccessibleStaticText(viewer) {}
    ~TAccessibleHTMLViewer() override
    {
        // Removes from Qt's registry every link interface this viewer made; the registry owns
        // them.
        for (const auto& [index, id] : links_)
            QAccessible::deleteAccessibleInterface(id);
    }

    QString Text() const override { return Viewer()->toPlainText(); }

    int childCount() const override { return int(Viewer()->Links().size()); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (const auto found = links_.find(index); found != links_.end()) {
            // accessibleInterface returns null for an id whose interface has been deleted.
            QAccessibleInterface* link = QAccessible::accessibleInterface(found->second);
            if (link && link->isValid())
                return link;
            // Made for an earlier document.
            QAccessible::deleteAccessibleInterface(found->second);
            links_.erase(found);
        }
        QAccessibleInterface* made = new TAccessibleHTMLLink(Viewer(), index);
        // Registering hands ownership to Qt and only the id is kept; links_ is mutable so that the
        // const child() can fill it.
        links_[index] = QAccessible::registerAccessibleInterface(made);
        return made;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Only interfaces this viewer made have an index, and only while they are valid.
        for (const auto& [index, id] : links_)
            if (QAccessible::accessibleInterface(id) == child && child->isValid())
                return index;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Tests the links in index order and makes an interface for each one not made yet; the
        // first whose rectangle holds the point is returned.
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* link = child(i); link->rect().contains(x, y))
                return link;
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const int link = Viewer()->FocusedLink();
        return link >= 0 ? child(link) : nullptr;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = TAccessibleStaticText::state();
        // With a link focused, the focus is on the link.
        if (Viewer()->FocusedLink() >= 0)
            state.focused = false;
        state.readOnly = true;
        return state;
    }

    QRect characterRect(int offset) const override
    {
        if (offset < 0 || offset >= characterCount())
            return {};
        QTextCursor cursor(Viewer()->document());
        cursor.setPosition(offset);
        const QRect at = Viewer()->cursorRect(cursor);
        cursor.setPosition(offset + 1);
        const QRect after = Viewer()->cursorRect(cursor);
        // The width is the step to the next character when that character is on the same line, and
        // at least 1; at a line's end it is 1.
        const int width = after.top() == at.top() ? std::max(after.left() - at.left(), 1) : 1;
        return QRect(Viewer()->viewport()->mapToGlobal(at.topLeft()), QSize(width, at.height()));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint inside = Viewer()->viewport()->mapFromGlobal(point);
        // A point outside the viewport gives -1 rather than the nearest position.
        if (!Viewer()->viewport()->rect().contains(inside))
            return -1;
        return Viewer()->cursorForPosition(inside).position();
    }

private:
    // The widget is a THTMLViewer, because MakeHTMLAccessible creates this class only for that
    // class name.
    THTMLViewer* Viewer() const { return static_cast<THTMLViewer*>(widget()); }

    mutable std::map<int, QAccessible::Id> links_;
};

QAccessibleInterface* MakeHTMLAccessible(const QString& className, QObject* object)
{
    // Matches on the class name; any other class gets null.
    if (className == QLatin1String("THTMLViewer"))
        return new TAccessibleHTMLViewer(static_cast<THTMLViewer*>(object));
    return nullptr;
}

} // namespace

void InstallHTMLAccessibility()
{
    InstallAccessibleFactory(MakeHTMLAccessible);
}
