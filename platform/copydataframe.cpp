/*
 * Turns a data-copy frame into bytes and back: Encode writes the 12-byte little-endian header and
 * then the block, Decode checks a growing receive buffer against the header's limits, and Missing
 * tells a reader how many bytes to fetch next.
 */
#include "platform/copydataframe.h"

#include <algorithm>

uint32_t ReadUint32(const char* bytes)
{
    uint32_t value = 0;
    // Byte 3 is shifted in first, so the bytes 01 00 00 00 read as 1.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | uint8_t(bytes[i]);
    return value;
}

void AppendUint32(QByteArray& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

QByteArray TCopyDataFrame::Encode() const
{
    QByteArray bytes;
    bytes.reserve(HeaderSize + Block.size());
    AppendUint32(bytes, Sender);
    AppendUint32(bytes, Code);
    AppendUint32(bytes, uint32_t(Block.size()));
    bytes.append(Block);
    return bytes;
}

TCopyDataFrame::Status TCopyDataFrame::Decode(const QByteArray& bytes, TCopyDataFrame& frame)
{
    if (bytes.size() < HeaderSize)
        return Status::Incomplete;
    const uint32_t blockSize = ReadUint32(bytes.constData() + 8);
    // Both are known from the header alone, before any byte of the block is read.
    if (blockSize > MaxBlockSize)
        return Status::TooLarge;
    if (blockSize < StampSize)
        return Status::ShortBlock;
    // Bytes past the frame's end are left out of Block.
    if (bytes.size() < HeaderSize + qsizetype(blockSize))
        return Status::Incomplete;
    frame.Sender = ReadUint32(bytes.constData());
    frame.Code = ReadUint32(bytes.constData() + 4);
    frame.Block = bytes.mid(HeaderSize, qsizetype(blockSize));
    return Status::Complete;
}

qsizetype TCopyDataFrame::Missing(const QByteArray& bytes)
{
    if (bytes.size() < HeaderSize)
        return HeaderSize - bytes.size();
    // Once the header is in, the whole frame is the header plus its declared block size; a buffer
    // already holding that many bytes gives 0, not a negative count.
    const qsizetype whole = HeaderSize + qsizetype(ReadUint32(bytes.constData() + 8));
    return std::max<qsizetype>(whole - bytes.size(), 0);
}
