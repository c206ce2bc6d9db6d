#pragma once

#include "platform/graphicstypes.h"

#include <QTextBrowser>
#include <functional>

// Reports a click on a link; the handler sets Handled when it took care of it.
using THotSpotClickEvent = std::function<void(QObject* Sender, const QString& SRC, bool& Handled)>;

class TPanelDocument;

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
// The Tab key goes from link to link and Enter opens the one it is on. The
// document comes from a dictionary or a host, so nothing in it may cost more
// than a moment or a bounded amount of memory: see LoadFromString and
// TPanelDocument.
class THTMLViewer : public QTextBrowser {
    Q_OBJECT

public:
    // A document beyond these bounds is shown as its plain text: reading or
    // laying it out could take longer than anyone would wait. The parser's time
    // grows with the elements' nesting (block and inline alike) and with the
    // elements times the style rules, some layouts with the square of their
    // elements (list items, floating images), a table's layout doubles with each
    // table around it. The panel shows a few lines; these bounds leave room for
    // many times that.
    static constexpr qsizetype MaxDocumentSize = 16 * 1024;
    static constexpr int MaxNestingDepth = 32;
    static constexpr int MaxElements = 1000;
    static constexpr int MaxTableDepth = 3;
    static constexpr int MaxFrames = 100;

    explicit THTMLViewer(QWidget* parent = nullptr);

    void LoadFromString(const QString& html);
    // Whether the last document was shown as plain text.
    bool ShownAsPlainText() const { return plainText_; }
    // The document shown, with its loaded pictures.
    const TPanelDocument* PanelDocument() const { return panelDocument_; }
    // What the document gets for a resource it names: only images, and only
    // from regular files, within the limits of TPanelDocument.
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
    // Reads the text into the document as HTML, with its images fitted into the
    // panel; false, with the document's content undefined, when it is beyond the bounds.
    bool ReadHtml(TPanelDocument& target, const QString& html) const;
    void Highlight(const QString& link);
    void FindLinks();
    void NotifyLinkFocus();
    void ColorLinks(const QString& link, const QColor& color);

    TPanelDocument* panelDocument_ = nullptr;
    QString hovered_;
    bool plainText_ = false;
    QList<THTMLLink> links_;
};
