#pragma once

#include "platform/graphicstypes.h"

#include <QTextBrowser>
#include <functional>

// Reports a click on a link; the handler sets Handled when it took care of it.
using THotSpotClickEvent = std::function<void(QObject* Sender, const QString& SRC, bool& Handled)>;

// A link of the document: the characters it spans and its target.
struct THTMLLink {
    int Start = 0;
    int End = 0; // exclusive
    QString Target;
    QString Text;
};

// The explanation panel: one short document from the dictionary, shown whole
// and read, not browsed. So it never navigates (a click is reported to the
// owner, who decides), keeps no history and offers no selection or scrolling.
// The Tab key goes from link to link and Enter opens the one it is on.
class THTMLViewer : public QTextBrowser {
    Q_OBJECT

public:
    // A document beyond these bounds is shown as plain text: its layout could
    // take longer than anyone would wait.
    static constexpr qsizetype MaxDocumentSize = 64 * 1024;
    static constexpr int MaxNestingDepth = 8;

    explicit THTMLViewer(QWidget* parent = nullptr);

    void LoadFromString(const QString& html);
    // Whether the last document was shown as plain text.
    bool ShownAsPlainText() const { return plainText_; }
    // Images come only from regular files below the size limit; nothing else
    // that a document names is loaded.
    QVariant loadResource(int type, const QUrl& name) override;
    // The link under the mouse, shown in the hover colour; empty when there is none.
    QString HoveredLink() const { return hovered_; }
    // What a click on a link does: reports it, and follows nothing.
    void ClickLink(const QString& target);
    // The document's links in reading order.
    const QList<THTMLLink>& Links() const { return links_; }
    // The link that has the keyboard focus: its index in Links(), or -1.
    int FocusedLink() const;
    // Gives the keyboard focus to a link.
    void FocusLink(int index);

    THotSpotClickEvent OnHotSpotClick;

protected:
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void Highlight(const QString& link);
    void FindLinks();
    void NotifyLinkFocus();
    void ColorLinks(const QString& link, const QColor& color);

    QString hovered_;
    bool plainText_ = false;
    QList<THTMLLink> links_;
};

// How deeply the document nests its block containers (tables, lists, divisions, quotes).
int HtmlNestingDepth(const QString& html);
