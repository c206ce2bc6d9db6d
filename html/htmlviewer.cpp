/*
 * Shows one short HTML document in a read-only panel whose links can be reached from the keyboard.
 * LoadFromString builds a fresh TPanelDocument for each text and checks it through ReadHtml: first
 * the size, then ScanHtml's counts, then the parsed frames. When any bound is passed, it falls
 * back to plain text. FindLinks then records the links, which the focus, hover and accessibility
 * methods use by index. Clicks go to OnHotSpotClick, hovering recolours every fragment of a link,
 * and link focus is reported to assistive technology as focus on a child of the panel.
 */
#include "html/htmlviewer.h"

#include "html/htmlaccessibility.h"
#include "html/htmlscan.h"
#include "html/paneldocument.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

namespace {

const QColor LinkColor(0, 0, 255);
const QColor HoverColor(255, 0, 0);

} // namespace

THTMLViewer::THTMLViewer(QWidget* parent) : QTextBrowser(parent)
{
    // With openLinks off, a click only emits anchorClicked; the browser never loads the target.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    QPalette colors = palette();
    // These settings go on the control's first document; LoadFromString copies them into each new
    // one.
    colors.setColor(QPalette::Base, QColor::fromRgb(ColorToQRgb(clInfoBk)));
    colors.setColor(QPalette::Text, Qt::black);
    colors.setColor(QPalette::Link, LinkColor);
    setPalette(colors);
    QFont font = ToQFont(TFont{QStringLiteral("MS Sans Serif"), 11, 0, clBlack});
    font.setStyleStrategy(QFont::PreferDefault);
    document()->setDefaultFont(font);
    document()->setDefaultStyleSheet(
        QStringLiteral("pre, code, tt { font-family: '%1'; }").arg(MapFaceName(QStringLiteral("Courier New"))));
    // Before the first document: changing it makes assistive technology ask
    // for the panel's interface, and the first answer is kept.
    InstallHTMLAccessibility();
    // An empty load puts a TPanelDocument in place at once, so loadResource has one to answer
    // from.
    LoadFromString(QString());
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { ClickLink(link.toString()); });
    connect(this, qOverload<const QUrl&>(&QTextBrowser::highlighted), this,
            [this](const QUrl& link) { Highlight(link.toString()); });
}

void THTMLViewer::LoadFromString(const QString& html)
{
    // The old document's colours go with it, so no link is marked as hovered in the new one.
    hovered_.clear();
    // A new document, read and checked before any layout sees it.
    auto* next = new TPanelDocument(this);
    next->setDefaultFont(document()->defaultFont());
    next->setDefaultStyleSheet(document()->defaultStyleSheet());
    next->setDefaultTextOption(document()->defaultTextOption());
    next->setDocumentMargin(document()->documentMargin());
    // The text is parsed into the new document before setDocument, so the panel never lays out a
    // text that failed the checks.
    plainText_ = !ReadHtml(*next, html);
    if (plainText_) {
        // The text without its markup, cut to the bound.
        static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
        // Tags become blanks and runs of blanks collapse: "<b>a</b>b" becomes " a b" and then "a
        // b".
        QString text = html.left(MaxDocumentSize);
        text.replace(markup, QStringLiteral(" "));
        next->setPlainText(text.simplified());
    }
    // The first document, the text control's own, goes with the control's consent only.
    const QPointer<QTextDocument> previous = document();
    setDocument(next);
    panelDocument_ = next;
    // The QPointer reads null if the previous document is already gone, so it is never deleted
    // twice. Only documents parented to this viewer are deleted here.
    if (previous && previous->parent() == this)
        delete previous;
    FindLinks();
}

void THTMLViewer::FindLinks()
{
    links_.clear();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment part = fragment.fragment();
            const QTextCharFormat format = part.charFormat();
            if (!part.isValid() || !format.isAnchor() || format.anchorHref().isEmpty())
                continue;
            // A link split into fragments by its formatting is one link.
            if (!links_.isEmpty() && links_.last().End == part.position() && links_.last().Target == format.anchorHref()) {
                links_.last().End += part.length();
                links_.last().Text += part.text();
                continue;
            }
            // Start and End are character positions in the document; End is one past the last
            // character.
            links_.append({part.position(), part.position() + part.length(), format.anchorHref(), part.text()});
        }
}

int THTMLViewer::FocusedLink() const
{
    const QTextCursor cursor = textCursor();
    // Keyboard link navigation shows the current link as the cursor's selection. Without focus, no
    // link counts as focused even if a selection remains. The first link lying wholly inside the
    // selection is taken.
    if (!hasFocus() || !cursor.hasSelection())
        return -1;
    for (int i = 0; i < links_.size(); ++i)
        if (cursor.selectionStart() <= links_[i].Start && links_[i].End <= cursor.selectionEnd())
            return i;
    return -1;
}

void THTMLViewer::FocusLink(int index)
{
    // Out-of-range indexes, including the -1 from FocusedLink, do nothing.
    if (index < 0 || index >= links_.size())
        return;
    QTextCursor cursor(document());
    cursor.setPosition(links_[index].Start);
    cursor.setPosition(links_[index].End, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    // OtherFocusReason keeps focusInEvent from choosing a link of its own over this one.
    // NotifyLinkFocus comes after, because FocusedLink needs the focus.
    setFocus(Qt::OtherFocusReason);
    NotifyLinkFocus();
}

// Tab and Backtab land on the first or the last link at once: the panel itself
// holds nothing to do.
void THTMLViewer::focusInEvent(QFocusEvent* event)
{
    QTextBrowser::focusInEvent(event);
    if (links_.isEmpty())
        return;
    // The base class runs first, so the selection set here is the one that stays.
    if (event->reason() == Qt::TabFocusReason)
        FocusLink(0);
    else if (event->reason() == Qt::BacktabFocusReason)
        FocusLink(int(links_.size()) - 1);
}

bool THTMLViewer::focusNextPrevChild(bool next)
{
    // The base class moves the selection between links. Only a change of link while the panel
    // keeps the focus is reported; when Tab leaves the last link, the panel loses the focus and
    // nothing is reported here.
    const int before = FocusedLink();
    const bool handled = QTextBrowser::focusNextPrevChild(next);
    if (hasFocus() && FocusedLink() != before)
        NotifyLinkFocus();
    return handled;
}

void THTMLViewer::NotifyLinkFocus()
{
    const int link = FocusedLink();
    // Nothing is sent when no reader listens or when no link is focused.
    if (!QAccessible::isActive() || link < 0)
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    // The child index is the link's index in links_, since the children of the panel's accessible
    // interface are its links.
    focus.setChild(link);
    QAccessible::updateAccessibility(&focus);
}

bool THTMLViewer::ReadHtml(TPanelDocument& target, const QString& html) const
{
    // The cheapest checks come first: the size, then a linear scan, and only then the real parse.
    if (html.size() > MaxDocumentSize)
        return false;
    const THtmlShape shape = ScanHtml(html, MaxElements);
    if (shape.Depth > MaxNestingDepth || shape.Elements > MaxElements)
        return false;
    target.setHtml(html);
    // Frame counts exist only after parsing: four tables, each inside the last, give a depth of 4,
    // which is over MaxTableDepth.
    if (target.FrameDepth() > MaxTableDepth || target.FrameCount() > MaxFrames)
        return false;
    // This comes after setHtml, so requests made while parsing get nothing, while the images that
    // FitInto sizes do load.
    target.AllowImages();
    // The text area: the panel inside its frame and the document's margins.
    const int margin = int(std::ceil(2 * target.documentMargin()));
    target.FitInto(contentsRect().size() - QSize(margin, margin));
    return true;
}

QVariant THTMLViewer::loadResource(int type, const QUrl& name)
{
    // Until the first panel document exists, no resource is given.
    return panelDocument_ ? panelDocument_->Resource(type, name) : QVariant();
}

void THTMLViewer::ClickLink(const QString& target)
{
    bool handled = false;
    if (OnHotSpotClick)
        OnHotSpotClick(this, target, handled);
    // Unhandled or not, the panel itself never navigates: it shows one document.
}

void THTMLViewer::Highlight(const QString& link)
{
    // Repeated highlighted signals for the same link change nothing.
    if (link == hovered_)
        return;
    // The previous link gets its normal colour back before the new one is marked. An empty link
    // means the mouse has left all links.
    if (!hovered_.isEmpty())
        ColorLinks(hovered_, LinkColor);
    hovered_ = link;
    if (!link.isEmpty())
        ColorLinks(link, HoverColor);
}

// Recolours the fragments of every anchor with this target.
void THTMLViewer::ColorLinks(const QString& link, const QColor& color)
{
    // Only the foreground is set, and mergeCharFormat keeps the fragment's anchor and other
    // properties.
    QTextCharFormat format;
    format.setForeground(color);
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment part = fragment.fragment();
            // Matching is by target, so two separate links to one place change colour together.
            if (!part.isValid() || part.charFormat().anchorHref() != link)
                continue;
            QTextCursor cursor(document());
            cursor.setPosition(part.position());
            cursor.setPosition(part.position() + part.length(), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(format);
        }
}
