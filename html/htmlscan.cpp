/*
 * Counts how deep the panel's HTML parser would nest a document and how many elements it would
 * make, in one forward pass over the text that builds nothing. ScanHtml makes a TScanner, whose
 * Run walks the text and hands each "<" to Tag. Tag reads the tag's name, attributes and end with
 * Word, Attributes and Entity, then calls Open or Close. Those two keep open_, a stack of the
 * lower-case names still open, and shape_, the counts so far. Text between tags only moves the
 * position.
 */
#include "html/htmlscan.h"

#include <QList>
#include <algorithm>
#include <initializer_list>

namespace {

bool IsSpace(QChar c)
{
    return c.isSpace();
}

bool OneOf(const QString& tag, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return tag == QLatin1String(name); });
}

// Elements that never hold others.
bool IsEmptyElement(const QString& tag)
{
    return OneOf(tag, {"img", "hr", "br", "meta"});
}

class TScanner {
public:
    TScanner(QStringView html, int stopAbove) : text_(html), stopAbove_(stopAbove) {}

    THtmlShape Run()
    {
        // The scan ends at the first check after either count passes stopAbove_. One tag can add
        // up to three elements (an implied table and row before a cell), so with a bound of 1000
        // the count may stop at 1003.
        while (pos_ < text_.size() && shape_.Depth <= stopAbove_ && shape_.Elements <= stopAbove_) {
            const QChar c = text_[pos_++];
            if (c == QLatin1Char('<'))
                Tag();
        }
        return shape_;
    }

private:
    bool At(QChar c, qsizetype offset = 0) const
    {
        // A peek that is false past the end, so callers need no bounds check of their own.
        return pos_ + offset < text_.size() && text_[pos_ + offset] == c;
    }
    void SkipSpace()
    {
        while (pos_ < text_.size() && IsSpace(text_[pos_]))
            ++pos_;
    }
    void SkipPast(QChar c)
    {
        // Leaves the position just after the first c, or at the end when there is none.
        while (pos_ < text_.size() && text_[pos_++] != c) {
        }
    }

    // "&name;" within nine characters and no blank; otherwise only the "&".
    void Entity()
    {
        // Called with the position just after "&". "&amp;x" keeps "&amp;" whole; "& b" or an
        // unterminated "&x" rewind here, so only the "&" is taken.
        const qsizetype start = pos_;
        while (pos_ < text_.size()) {
            const QChar c = text_[pos_++];
            if (IsSpace(c) || pos_ - start > 9) {
                pos_ = start;
                return;
            }
            if (c == QLatin1Char(';'))
                return;
        }
        pos_ = start;
    }

    // A tag name, attribute name or value: quoted, or up to a blank, "<", "=", ">" or "/>".
    QString Word()
    {
        const QChar first = pos_ < text_.size() ? text_[pos_] : QChar();
        // A quoted word is everything up to the matching quote, which is stepped over. The other
        // kind of quote and ">" are ordinary characters inside it, so a value such as "a>b" does
        // not end the tag.
        if (first == QLatin1Char('"') || first == QLatin1Char('\'')) {
            const qsizetype start = ++pos_;
            while (pos_ < text_.size() && text_[pos_] != first)
                ++pos_;
            const QString word = text_.mid(start, pos_ - start).toString();
            ++pos_;
            return word;
        }
        QString word;
        while (pos_ < text_.size()) {
            const QChar c = text_[pos_];
            if (c == QLatin1Char('>') || (c == QLatin1Char('/') && At(QLatin1Char('>'), 1)) || c == QLatin1Char('<')
                || c == QLatin1Char('=') || IsSpace(c))
                break;
            ++pos_;
            // An entity is copied whole, so characters inside it, even ">" or "=", do not end the
            // word.
            if (c == QLatin1Char('&')) {
                const qsizetype start = pos_ - 1;
                Entity();
                word += text_.mid(start, pos_ - start);
            } else {
                word += c;
            }
        }
        return word;
    }

    void Attributes()
    {
        while (pos_ < text_.size()) {
            SkipSpace();
            // "/" stops the attributes; Tag's own loop then finds the "/" and the ">".
            if (At(QLatin1Char('>')) || At(QLatin1Char('/')))
                return;
            // An empty word means the position is at "<" or "=" with no name. Stopping here leaves
            // the rest of the tag to Tag's scan for ">".
            if (Word().isEmpty())
                return;
            SkipSpace();
            if (At(QLatin1Char('='))) {
                ++pos_;
                SkipSpace();
                Word();
            }
        }
    }

    void Tag()
    {
        // A blank after "<" is skipped, so "< p>" still opens a p.
        SkipSpace();
        if (At(QLatin1Char('!'))) {
            ++pos_;
            if (At(QLatin1Char('-')) && At(QLatin1Char('-'), 1)) {
                // A comment with no "-->" runs to the end of the text, so nothing after it is
                // counted.
                const qsizetype end = text_.indexOf(QLatin1String("-->"), pos_ + 2);
                pos_ = end < 0 ? text_.size() : end + 3;
            } else {
                SkipPast(QLatin1Char('>'));
            }
            return;
        }
        if (At(QLatin1Char('/'))) {
            ++pos_;
            const QString tag = Word().toLower().trimmed();
            SkipPast(QLatin1Char('>'));
            Close(tag);
            return;
        }
        const QString tag = Word().toLower();
        // Attributes are read only after a blank. "<a/>" has none: its name stops at "/>".
        if (pos_ < text_.size() && IsSpace(text_[pos_]))
            Attributes();
        bool closed = false;
        // Whatever is left up to ">" is skipped, and any "/" in it marks the element as closed by
        // itself, so "<br/>" and "<div />" open nothing.
        while (pos_ < text_.size() && text_[pos_] != QLatin1Char('>')) {
            if (text_[pos_] == QLatin1Char('/'))
                closed = true;
            ++pos_;
        }
        // Steps past ">", or past the end when the tag is unfinished, which ends Run's loop.
        ++pos_;
        Open(tag, closed);
    }

    // The index in open_ of the innermost open element with one of the names, or -1.
    qsizetype Nearest(std::initializer_list<const char*> names) const
    {
        for (qsizetype i = open_.size() - 1; i >= 0; --i)
            if (OneOf(open_[i], names))
                return i;
        return -1;
    }
    // Keeps the element at index and everything outside it; the ones inside it close.
    void CloseAbove(qsizetype index) { open_.resize(index + 1); }
    // Every pushed element counts, and Depth is the largest stack size seen so far.
    void Push(const QString& tag)
    {
        open_.append(tag);
        ++shape_.Elements;
        shape_.Depth = std::max(shape_.Depth, int(open_.size()));
    }

    // Where the parser puts a new element: some close what is open, and table
    // parts it cannot place get a table (and a row) of their own.
    void Open(const QString& tag, bool closed)
    {
        if (tag.isEmpty())
            return;
        const bool top = !open_.isEmpty();
        // A p or li directly inside one of its own kind closes it first, so "<p>a<p>b" gives two
        // sibling paragraphs at depth 1, not nested ones.
        if ((tag == QLatin1String("p") || tag == QLatin1String("li")) && top && open_.last() == tag) {
            open_.removeLast();
        } else if (tag == QLatin1String("td") || tag == QLatin1String("th")) {
            const qsizetype row = Nearest({"tr"});
            // A cell with no row open gets an implied table and row: "<table><td>" leaves table,
            // table, tr and td open, for a depth of 4 and four elements.
            if (row < 0) {
                Push(QStringLiteral("table"));
                Push(QStringLiteral("tr"));
            } else {
                CloseAbove(row);
            }
        } else if (tag == QLatin1String("tr")) {
            // A row with no table gets a table of its own. Otherwise whatever is open inside the
            // nearest table or table section closes.
            if (Nearest({"table"}) < 0)
                Push(QStringLiteral("table"));
            else
                CloseAbove(Nearest({"table", "thead", "tbody", "tfoot"}));
        } else if (OneOf(tag, {"thead", "tbody", "tfoot", "caption"})) {
            CloseAbove(Nearest({"table"}));
        } else if (tag == QLatin1String("dd")) {
            CloseAbove(Nearest({"dt", "dl"}));
        } else if (tag == QLatin1String("dt")) {
            CloseAbove(Nearest({"dl"}));
        } else if (tag == QLatin1String("body")) {
            // A body start closes a head left open directly above it.
            while (!open_.isEmpty() && open_.last() == QLatin1String("head"))
                open_.removeLast();
        }
        // A closed or empty element counts once, one level deeper than what is open, and stays off
        // the stack.
        if (closed || IsEmptyElement(tag)) {
            ++shape_.Elements;
            shape_.Depth = std::max(shape_.Depth, int(open_.size()) + 1);
            return;
        }
        Push(tag);
    }

    // The nearest open element of the name closes, with all it holds; a name
    // that is not open is ignored.
    void Close(const QString& tag)
    {
        // Closing at index i drops that element and all inside it: with div, b and i open, "</b>"
        // leaves only div.
        for (qsizetype i = open_.size() - 1; i >= 0; --i)
            if (open_[i] == tag) {
                open_.resize(i);
                return;
            }
    }

    // A view only: the text given to ScanHtml must live as long as the scan.
    QStringView text_;
    qsizetype pos_ = 0;
    const int stopAbove_;
    QList<QString> open_;
    THtmlShape shape_;
};

} // namespace

THtmlShape ScanHtml(QStringView html, int stopAbove)
{
    return TScanner(html, stopAbove).Run();
}
