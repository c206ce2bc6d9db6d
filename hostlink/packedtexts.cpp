/*
 * Stores a list of texts with the short ones joined in chars_ and each text's end offset in ends_,
 * so text i runs from the previous end to its own. Texts of LongText characters or more live in
 * longTexts_ instead, with their indexes kept in ascending order in longIndexes_, and they add no
 * characters to chars_. Begin and EndText must come in pairs: Begin picks the buffer, and EndText
 * records the offset that makes the text count.
 */
#include "hostlink/packedtexts.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

qsizetype TPackedTexts::LongIndex(qsizetype index) const
{
    // A binary search works here because Begin appends each long index as the current size(),
    // which only grows.
    const auto at = std::lower_bound(longIndexes_.begin(), longIndexes_.end(), index);
    return at != longIndexes_.end() && *at == index ? at - longIndexes_.begin() : -1;
}

QStringView TPackedTexts::View(qsizetype index) const
{
    if (const qsizetype long_ = LongIndex(index); long_ >= 0)
        return longTexts_[long_];
    // Example: the texts "ab", a long one, then "cde" give chars_ "abcde" and ends_ {2, 2, 5}.
    // Index 2 starts at ends_[1] = 2 and spans 5 - 2 = 3 characters.
    const qsizetype start = index == 0 ? 0 : qsizetype(ends_[index - 1]);
    return QStringView(chars_).mid(start, qsizetype(ends_[index]) - start);
}

QString TPackedTexts::operator[](qsizetype index) const
{
    const qsizetype long_ = LongIndex(index);
    return long_ >= 0 ? longTexts_[long_] : View(index).toString();
}

QString TPackedTexts::value(qsizetype index) const
{
    return index >= 0 && index < size() ? (*this)[index] : QString();
}

qsizetype TPackedTexts::indexOf(QStringView text) const
{
    // One pass over the offsets; a long text takes no characters of the buffer.
    const QChar* chars = chars_.constData();
    qsizetype start = 0;
    qsizetype nextLong = 0;
    for (qsizetype i = 0; i < ends_.size(); ++i) {
        const qsizetype end = qsizetype(ends_[i]);
        if (nextLong < longIndexes_.size() && longIndexes_[nextLong] == i) {
            if (longTexts_[nextLong++] == text)
                return i;
        } else if (end - start == text.size() && QStringView(chars + start, end - start) == text) {
            return i;
        }
        // A long text's end equals the previous end, so moving start here keeps the offsets in
        // step for the short texts after it.
        start = end;
    }
    return -1;
}

QStringList TPackedTexts::ToList() const
{
    QStringList list;
    list.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        list.append((*this)[i]);
    return list;
}

void TPackedTexts::clear()
{
    chars_.clear();
    ends_.clear();
    longIndexes_.clear();
    longTexts_.clear();
    longOpen_ = false;
}

void TPackedTexts::append(QStringView text)
{
    Begin(text.size()).append(text);
    EndText();
}

QString& TPackedTexts::Begin(qsizetype expectedLength)
{
    // The choice rests on the expected length alone: a text begun short that grows past LongText
    // still lands in chars_.
    longOpen_ = expectedLength >= LongText;
    if (!longOpen_)
        return chars_;
    // size() is the index this text will get, because EndText has not yet appended its offset.
    longIndexes_.append(size());
    longTexts_.append(QString());
    longTexts_.last().reserve(expectedLength);
    return longTexts_.last();
}

void TPackedTexts::EndText()
{
    // Offsets of 32 bits halve the cost of an entry; no dictionary of the allowed size comes near them.
    if (chars_.size() > qsizetype(std::numeric_limits<quint32>::max()))
        throw std::length_error("The dictionary's texts are too long");
    if (longOpen_)
        longTexts_.last().squeeze();
    longOpen_ = false;
    ends_.append(quint32(chars_.size()));
}
