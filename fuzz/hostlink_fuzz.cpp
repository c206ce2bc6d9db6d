// Any bytes as a frame that arrives at a window: the frame decoder as the
// receiver drives it, a few bytes at a time, then the payload reads that the
// host and the link make for the frame's code.
#include "hostlink/talverademon.h"
#include "platform/messagewindow.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

void ReadPayload(uint32_t code, TMentanoMessageStream& stream)
{
    TEntity entity;
    switch (code) {
    case dmQuit: stream.ReadFlag(); break;
    case dmRegister:
    case dmUnregister: entity.ReadFromStream(stream); break;
    case dmFindEntity:
        if (stream.ReadByte() == 1)
            stream.ReadInt32();
        else
            stream.ReadString();
        break;
    case dmParams: stream.ReadParams(); break;
    case dmExecute:
        stream.ReadString();
        stream.ReadString();
        stream.ReadFlag();
        stream.ReadInt32();
        break;
    case dmFetchFile:
        if (stream.ReadFlag())
            stream.ReadRest();
        break;
    default:
        // Replies and unknown codes: every kind of answer the link reads.
        entity.ReadFromStream(stream);
        stream.ReadString();
        stream.ReadInt32();
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The receiver reads at most what Missing asks for, so it never takes a
    // byte beyond the frame and stops as soon as Decode has a verdict.
    QByteArray arrived;
    TCopyDataFrame frame;
    TCopyDataFrame::Status status = TCopyDataFrame::Status::Incomplete;
    while (status == TCopyDataFrame::Status::Incomplete && arrived.size() < bytes.size()) {
        const qsizetype missing = TCopyDataFrame::Missing(arrived);
        if (missing <= 0)
            __builtin_trap();
        arrived += bytes.mid(arrived.size(), std::min<qsizetype>(missing, 7));
        status = TCopyDataFrame::Decode(arrived, frame);
    }
    if (status != TCopyDataFrame::Decode(bytes, frame) && status != TCopyDataFrame::Status::Incomplete)
        __builtin_trap();
    if (status != TCopyDataFrame::Status::Complete)
        return 0;
    if (TCopyDataFrame::Missing(arrived) != 0 || arrived.size() != TCopyDataFrame::HeaderSize + frame.Block.size())
        __builtin_trap();
    TMentanoMessageStream stream;
    stream.SetContent(frame.Block.mid(TCopyDataFrame::StampSize));
    try {
        ReadPayload(frame.Code, stream);
    } catch (const EReadError&) {
        // The documented answer to a payload too short for its reads.
    }
    return 0;
}
