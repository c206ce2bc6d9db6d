#pragma once

#include "platform/graphicstypes.h"

#include <QTextBrowser>
#include <functional>

// Reports a click on a link; the handler sets Handled when it took care of it.
using THotSpotClickEvent = std::function<void(QObject* Sender, const QString& SRC, bool& Handled)>;

// Shows a short HTML document held in a string: default fonts and colours, links
// that turn red under the mouse and are reported instead of followed, no
// scrollbars, no history, no text selection. Images the document references
// load when Qt reads their format.
class THTMLViewer : public QTextBrowser {
    Q_OBJECT

public:
    explicit THTMLViewer(QWidget* parent = nullptr);

    void LoadFromString(const QString& html);
    // The link under the mouse, shown in the hover colour; empty when there is none.
    QString HoveredLink() const { return hovered_; }
    // What a click on a link does: reports it, and follows nothing.
    void ClickLink(const QString& target);

    THotSpotClickEvent OnHotSpotClick;

private:
    void Highlight(const QString& link);
    void ColorLinks(const QString& link, const QColor& color);

    QString hovered_;
};
