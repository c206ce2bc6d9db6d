#include "app/windowpicture.h"

#include <QApplication>
#include <QEvent>
#include <QHoverEvent>
#include <QPixmap>
#include <QWidget>

namespace {

// What the pointer leaving sends: Leave to every widget under it, HoverLeave to
// those that track hovering, and the under-mouse mark cleared.
void LetThePointerLeave(QWidget& window)
{
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* widget : widgets) {
        if (!widget->underMouse())
            continue;
        widget->setAttribute(Qt::WA_UnderMouse, false);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(widget, &leave);
        if (widget->testAttribute(Qt::WA_Hover)) {
            const QPointF nowhere(-1, -1);
            QHoverEvent hoverLeave(QEvent::HoverLeave, nowhere, nowhere, nowhere);
            QApplication::sendEvent(widget, &hoverLeave);
        }
        widget->update();
    }
}

} // namespace

QImage WindowPicture(QWidget& window)
{
    QApplication::processEvents();
    LetThePointerLeave(window);
    return window.grab().toImage();
}
