#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <iterator>

// A list of texts packed into one buffer: a text costs its characters and one
// offset, not a heap block of its own, so a dictionary of many short entries
// takes little more memory than its file. A long text keeps a string of its
// own instead, which a look-up hands out without copying it.
class TPackedTexts {
public:
    // From this length on a text is long.
    static constexpr qsizetype LongText = 64 * 1024;

    qsizetype size() const { return ends_.size(); }
    bool isEmpty() const { return ends_.isEmpty(); }
    QStringView View(qsizetype index) const;
    QString operator[](qsizetype index) const;
    // The text, or an empty one when there is no such index.
    QString value(qsizetype index) const;
    // The index of the first text equal to `text`, or -1.
    qsizetype indexOf(QStringView text) const;
    QStringList ToList() const;

    // Reading them in order, as a list's texts are read.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QString;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = QString;

        const_iterator() = default;
        const_iterator(const TPackedTexts* texts, qsizetype index) : texts_(texts), index_(index) {}
        QString operator*() const { return (*texts_)[index_]; }
        const_iterator& operator++()
        {
            ++index_;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }
        bool operator!=(const const_iterator& other) const { return index_ != other.index_; }

    private:
        const TPackedTexts* texts_ = nullptr;
        qsizetype index_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    void clear();
    void append(QStringView text);
    // A text made piece by piece: Begin, with the length the text will about
    // have, gives the string to append its characters to; EndText ends it.
    QString& Begin(qsizetype expectedLength);
    void EndText();

private:
    // The position of a long text in longTexts_, or -1.
    qsizetype LongIndex(qsizetype index) const;

    QString chars_;
    QList<quint32> ends_;
    QList<qsizetype> longIndexes_; // ascending
    QStringList longTexts_;
    bool longOpen_ = false;
};
