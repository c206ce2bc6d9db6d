#pragma once

#include <QByteArray>
#include <cstdint>

using TWindowHandle = uint32_t;

// The frame of a data-copy message as it travels: sender, code and block
// length (unsigned 32-bit little-endian each), then the block.
struct TCopyDataFrame {
    static constexpr int HeaderSize = 12;
    static constexpr uint32_t MaxBlockSize = 64u << 20;
    static constexpr uint32_t StampSize = 8;

    TWindowHandle Sender = 0;
    uint32_t Code = 0;
    QByteArray Block;

    QByteArray Encode() const;
    enum class Status { Complete, Incomplete, TooLarge, ShortBlock };
    // Decodes the bytes received so far. Complete when the whole frame is there
    // (and its block holds at least the stamp); Incomplete while bytes are
    // missing; TooLarge and ShortBlock when the frame must be dropped.
    static Status Decode(const QByteArray& bytes, TCopyDataFrame& frame);
    // How many bytes the frame still needs once `bytes` have arrived: the rest
    // of the header first, then the rest of the block. Never more than what is
    // missing, so a reader never takes a byte beyond its frame.
    static qsizetype Missing(const QByteArray& bytes);
};

uint32_t ReadUint32(const char* bytes);
void AppendUint32(QByteArray& bytes, uint32_t value);
