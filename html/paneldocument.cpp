/*
 * A QTextDocument that answers resource requests itself, giving only images from local regular
 * files. It then bounds the parsed document's formats and image sizes, so layout stays within the
 * panel. Picture looks a picture up by its URL text, then by the file's device and inode, and
 * otherwise reads and decodes it against two running totals for the whole document, read_ and
 * decoded_. After the HTML is read, the owner calls AllowImages and then FitInto. FitInto sizes
 * images through ShownSize and Picture, then passes character, block, list, table and frame
 * formats through BoundFormat.
 */
#include "html/paneldocument.h"

#include "html/formatbounds.h"
#include "platform/imagefile.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <sys/stat.h>

namespace {

// What a refused image shows: a picture, so that Qt does not try the file
// itself, and an empty one, so that nothing is seen.
const QPixmap& Nothing()
{
    static const QPixmap nothing = [] {
        QPixmap pixmap(1, 1);
        pixmap.fill(Qt::transparent);
        return pixmap;
    }();
    return nothing;
}

qint64 PixmapBytes(const QPixmap& pixmap)
{
    // The bytes of the pixels at the pixmap's depth: 100 by 100 at 32 bits is 40000. A depth below
    // 1 counts as 1 bit.
    return qint64(pixmap.width()) * pixmap.height() * std::max(pixmap.depth(), 1) / 8;
}

int DepthBelow(const QTextFrame* frame)
{
    int deepest = 0;
    for (const QTextFrame* child : frame->childFrames())
        deepest = std::max(deepest, 1 + DepthBelow(child));
    return deepest;
}

int CountBelow(const QTextFrame* frame)
{
    int count = 0;
    for (const QTextFrame* child : frame->childFrames())
        count += 1 + CountBelow(child);
    return count;
}

// A length from the document: negative or not a number counts as 0, and an
// infinite one as merely huge, so that scaling it down gives a number.
qreal Length(qreal value)
{
    // For example, -5 and NaN give 0, and infinity gives 1e9.
    return std::isnan(value) || value < 0 ? 0 : std::min(value, qreal(1e9));
}

} // namespace

TPanelDocument::TPanelDocument(QObject* parent) : QTextDocument(parent) {}

QVariant TPanelDocument::Resource(int type, const QUrl& name)
{
    // Style sheets and other kinds of resource get an empty QVariant.
    if (type != QTextDocument::ImageResource)
        return {};
    return imagesAllowed_ ? QVariant::fromValue(Picture(name)) : QVariant();
}

QPixmap TPanelDocument::Picture(const QUrl& name)
{
    const QString key = name.toString();
    // The URL's text is the first key. A name refused once stays refused, since its entry is made
    // before any check.
    if (const auto known = byName_.find(key); known != byName_.end())
        return known->second;
    // std::map keeps this reference valid while byFile_ grows below.
    QPixmap& picture = byName_[key];
    picture = Nothing();
    // Files only, named by a path or a file: address.
    if (!name.scheme().isEmpty() && name.scheme() != QLatin1String("file"))
        return picture;
    const QByteArray path = QFile::encodeName(name.isLocalFile() ? name.toLocalFile() : name.path());
    // Many names of one file cost one look each: the file is known by its identity.
    struct stat info {};
    if (path.isEmpty() || stat(path.constData(), &info) != 0)
        return picture;
    if (const auto known = byFile_.find({info.st_dev, info.st_ino}); known != byFile_.end())
        return picture = known->second;
    // The document's files share one reading budget: with 60 MiB already read, the next file may
    // be at most 4 MiB.
    const qint64 unread = MaxImageBytes - read_;
    const TRegularFile file = ReadRegularFile(path, std::min(MaxImageFileSize, unread));
    read_ += file.Bytes.size();
    // The key is the identity ReadRegularFile reports when it succeeds, and otherwise the earlier
    // stat's, so a file that failed is refused for all its names.
    QPixmap& decoded = byFile_[{file.Ok ? file.Device : info.st_dev, file.Ok ? file.Inode : info.st_ino}];
    decoded = Nothing();
    if (!file.Ok)
        return picture;
    // The decoder gets the bytes still free, and the result is checked again after conversion to a
    // pixmap.
    const qint64 left = MaxImageBytes - decoded_;
    QPixmap pixmap = QPixmap::fromImage(DecodeImage(file.Bytes, MaxImagePixels, left));
    // The screen's format may take more than the file's (8-bit colours become 32).
    if (!pixmap.isNull() && PixmapBytes(pixmap) <= left) {
        decoded_ += PixmapBytes(pixmap);
        decoded = pixmap;
    }
    return picture = decoded;
}

QSizeF TPanelDocument::ShownSize(const QTextImageFormat& format)
{
    const bool hasWidth = format.hasProperty(QTextFormat::ImageWidth);
    const bool hasHeight = format.hasProperty(QTextFormat::ImageHeight);
    qreal width = Length(format.width());
    qreal height = Length(format.height());
    if (!hasWidth || !hasHeight) {
        // As Qt sizes an image with one side given: the other in proportion.
        const QSize picture = Picture(QUrl(format.name())).size();
        if (!hasWidth)
            width = hasHeight && picture.height() > 0 ? height * picture.width() / picture.height() : picture.width();
        if (!hasHeight)
            height = hasWidth && picture.width() > 0 ? width * picture.height() / picture.width() : picture.height();
    }
    return {width, height};
}

void TPanelDocument::FitInto(QSize extent)
{
    // A negative extent becomes 0, which scales every image down to nothing.
    extent = extent.expandedTo(QSize(0, 0));
    FitCharacters(extent);
    FitBlocksAndLists(extent);
    FitFrames(rootFrame(), extent);
}

// The characters' formats, and the images' sizes.
void TPanelDocument::FitCharacters(QSize extent)
{
    struct Fit {
        int position;
        int length;
        QTextCharFormat format;
    };
    QVector<Fit> fits;
    for (QTextBlock block = begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QTextCharFormat format = fragment.charFormat();
            bool changed = BoundFormat(format, extent);
            if (format.isImageFormat()) {
                QTextImageFormat image = format.toImageFormat();
                QSizeF size = ShownSize(image);
                // The scale never enlarges: an 800 by 400 image in 400 by 300 gets min(1, 0.5,
                // 0.75) = 0.5 and shows at 400 by 200.
                const qreal scale = std::min({qreal(1), size.width() > 0 ? extent.width() / size.width() : 1,
                                              size.height() > 0 ? extent.height() / size.height() : 1});
                // Rounding may go one pixel over, so each side is also capped by the extent.
                size = QSizeF(std::min(std::round(size.width() * scale), qreal(extent.width())),
                              std::min(std::round(size.height() * scale), qreal(extent.height())));
                image.setWidth(size.width());
                image.setHeight(size.height());
                format = image;
                // Images are always rewritten, with both sizes now set explicitly.
                changed = true;
            }
            if (changed)
                fits.append({fragment.position(), fragment.length(), format});
        }
    // Changing a format may merge or split fragments: the changes come after the walk.
    for (const Fit& fit : fits) {
        QTextCursor cursor(this);
        cursor.setPosition(fit.position);
        cursor.setPosition(fit.position + fit.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(fit.format);
    }
}

void TPanelDocument::FitBlocksAndLists(QSizeF room)
{
    // A list spans many blocks; the set bounds each list's format only once.
    QSet<QTextList*> lists;
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        // BoundFormat reports whether it changed the format, and only changed formats are written
        // back.
        if (BoundFormat(format, room))
            cursor.setBlockFormat(format);
        QTextCharFormat characters = block.charFormat();
        if (BoundFormat(characters, room))
            cursor.setBlockCharFormat(characters);
        if (QTextList* list = block.textList())
            lists.insert(list);
    }
    for (QTextList* list : std::as_const(lists)) {
        QTextListFormat format = list->format();
        if (BoundFormat(format, room))
            list->setFormat(format);
    }
}

void TPanelDocument::FitFrames(QTextFrame* frame, QSizeF room)
{
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
        QTextTableFormat format = table->format();
        if (BoundFormat(format, room))
            table->setFormat(format);
        for (int row = 0; row < table->rows(); ++row)
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                QTextCharFormat cellFormat = cell.format();
                // Inside a spanned area, cellAt returns the spanning cell; comparing its row and
                // column bounds each cell once, at its top-left position.
                if (cell.row() == row && cell.column() == column && BoundFormat(cellFormat, room))
                    table->cellAt(row, column).setFormat(cellFormat);
            }
    } else {
        QTextFrameFormat format = frame->frameFormat();
        if (BoundFormat(format, room))
            frame->setFrameFormat(format);
    }
    // Nested tables and frames are bounded too, all with the same room.
    for (QTextFrame* child : frame->childFrames())
        FitFrames(child, room);
}

int TPanelDocument::FrameDepth() const
{
    return DepthBelow(rootFrame());
}

int TPanelDocument::FrameCount() const
{
    return CountBelow(rootFrame());
}
