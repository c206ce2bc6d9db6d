#pragma once

#include <QPixmap>
#include <QSize>
#include <QTextDocument>
#include <map>
#include <sys/types.h>
#include <utility>

// The panel's document. It loads nothing but the pictures of its images: from
// regular files, each file decoded once, within a memory budget for the whole
// document. Style sheets, backgrounds and every other resource get nothing, and
// an image whose picture is refused shows as nothing. Qt's own fall-backs,
// which would read any file a document names, are never reached.
class TPanelDocument : public QTextDocument {
public:
    // The decoded pictures of one document together, and one picture's pixels.
    static constexpr qint64 MaxImageBytes = 64 << 20;
    static constexpr qint64 MaxImagePixels = 4096 * 4096;
    // A picture file larger than this is no picture for a panel; and the files
    // of one document together are read up to MaxImageBytes.
    static constexpr qint64 MaxImageFileSize = 16 << 20;

    explicit TPanelDocument(QObject* parent = nullptr);

    // Until this is called (after the HTML has been read) no picture loads: so
    // the parser's requests, for style sheets and backgrounds, get nothing.
    void AllowImages() { imagesAllowed_ = true; }
    // Fits the document into `extent`, the panel's text area, so that no
    // attribute or style can make its layout unbounded: every image gets a size
    // within it, in its proportions, and every other length of every format is
    // bounded by it (BoundFormat).
    void FitInto(QSize extent);
    // How deeply tables and other frames (floating images) nest, and how many there are.
    int FrameDepth() const;
    int FrameCount() const;

    // What the document gets for a resource: a picture for an allowed image
    // (an empty one when refused), and nothing for anything else.
    QVariant Resource(int type, const QUrl& name);
    // The memory the decoded pictures take.
    qint64 DecodedBytes() const { return decoded_; }

protected:
    QVariant loadResource(int type, const QUrl& name) override { return Resource(type, name); }

private:
    QPixmap Picture(const QUrl& name);
    QSizeF ShownSize(const class QTextImageFormat& format);
    void FitCharacters(QSize extent);
    void FitBlocksAndLists(QSizeF room);
    void FitFrames(class QTextFrame* frame, QSizeF room);

    std::map<QString, QPixmap> byName_;
    std::map<std::pair<dev_t, ino_t>, QPixmap> byFile_;
    qint64 decoded_ = 0;
    qint64 read_ = 0;
    bool imagesAllowed_ = false;
};
