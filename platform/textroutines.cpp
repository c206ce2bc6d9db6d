#include "platform/textroutines.h"

#include "platform/errors.h"
#include "platform/win1252.h"

#include <QIODevice>
#include <algorithm>
#include <utility>

int FindNthText(const QString& Pattern, const QString& Text, int Start, bool IgnoreCase, int N)
{
    if (N < 1 || Pattern.isEmpty())
        return 0;
    const Qt::CaseSensitivity sensitivity = IgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    qsizetype from = std::max(Start, 1) - 1;
    for (int count = 1;; ++count) {
        const qsizetype found = Text.indexOf(Pattern, from, sensitivity);
        if (found < 0)
            return 0;
        if (count == N)
            return int(found + 1);
        from = found + Pattern.size();
    }
}

QString ReplaceAllText(const QString& Text, const QString& Pattern, const QString& Replacement,
                       bool IgnoreCase)
{
    const Qt::CaseSensitivity sensitivity = IgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    qsizetype found = Pattern.isEmpty() ? -1 : Text.indexOf(Pattern, 0, sensitivity);
    if (found < 0)
        return Text;
    // Built front to back, so the time grows with the text, not with the text
    // times the number of occurrences. The search goes on behind each
    // occurrence in Text, which is just behind the inserted text in the result.
    QString result;
    result.reserve(Text.size());
    qsizetype done = 0;
    while (found >= 0) {
        result.append(QStringView(Text).mid(done, found - done)).append(Replacement);
        done = found + Pattern.size();
        found = Text.indexOf(Pattern, done, sensitivity);
    }
    return result.append(QStringView(Text).mid(done));
}

QString ReadStreamUntil(QIODevice& Stream, const QString& Delimiter, int& Found)
{
    constexpr qint64 BlockSize = 256;
    const qint64 startPosition = Stream.pos();
    // A delimiter without letters is the same in any case: its bytes are
    // searched for as they are, and the text is decoded once at the end.
    const bool caseless = Delimiter.toLower() == Delimiter.toUpper();
    const QByteArray delimiterBytes = StringToWin1252(Delimiter);
    QByteArray bytes;
    QString buffer;
    Found = -1;
    for (;;) {
        const qsizetype oldSize = bytes.size();
        bytes.resize(oldSize + BlockSize);
        const qint64 got = Stream.read(bytes.data() + oldSize, BlockSize);
        if (got < 0)
            throw EReadError();
        bytes.truncate(oldSize + got);
        // Only the new block and the delimiter's length before it can hold a new match.
        const qsizetype searchFrom = std::max<qsizetype>(0, oldSize - Delimiter.size() + 1);
        qsizetype at = -1;
        if (!Delimiter.isEmpty() && caseless) {
            at = bytes.indexOf(delimiterBytes, searchFrom);
        } else if (!Delimiter.isEmpty()) {
            buffer += Win1252ToString(bytes.mid(oldSize));
            at = buffer.indexOf(Delimiter, searchFrom, Qt::CaseInsensitive);
        }
        if (at >= 0) {
            Found = 0;
            // Bytes and characters correspond one to one.
            Stream.seek(startPosition + at + Delimiter.size());
            return Win1252ToString(bytes.left(at + Delimiter.size()));
        }
        if (got < BlockSize)
            return Win1252ToString(bytes);
    }
}

void SwapInt(int& a, int& b)
{
    std::swap(a, b);
}

void SwapReal(double& a, double& b)
{
    std::swap(a, b);
}
