/*
 * Builds and reads the messages a link exchanges with its host. TEntity describes one participant;
 * when its program name or title is empty, it refills its whole record by asking its link for the
 * entity with its handle. TMentanoMessageStream keeps a payload buffer and one position shared by
 * reads and writes. Fields must therefore be read back in the order they were written, starting
 * after SetContent or AssignReply resets the position to 0. Sending goes through the link's
 * SendStamped.
 */
#include "hostlink/mentanostream.h"

#include "hostlink/talverademon.h"
#include "platform/messagewindow.h"
#include "platform/win1252.h"

#include <QRegularExpression>

TEntity::TEntity(TkdbCustomDemon* demon) : Demon(demon) {}

TMentanoMessageStream::TMentanoMessageStream(TkdbCustomDemon* demon) : Sender(demon), Demon(demon) {}

QString TEntity::GetExeName()
{
    if (ExeName.isEmpty())
        FetchFromHost();
    return ExeName;
}

QString TEntity::GetTitle()
{
    if (Title.isEmpty())
        FetchFromHost();
    return Title;
}

void TEntity::FetchFromHost()
{
    // Without a link, or with handle 0, nothing is fetched and the empty field is returned as it
    // is.
    if (!Demon || Handle == 0)
        return;
    const std::unique_ptr<TEntity> found = Demon->FindEntityByHandle(Handle);
    // When the host finds no entity, Assign leaves every field unchanged.
    Assign(found.get());
}

void TEntity::Assign(const TEntity* other)
{
    if (!other)
        return;
    Handle = other->Handle;
    LockHandle = other->LockHandle;
    ExeName = other->ExeName;
    Title = other->Title;
}

void TEntity::WriteToStream(TMentanoMessageStream& stream)
{
    stream.WriteInt32(int32_t(Handle));
    stream.WriteInt32(int32_t(LockHandle));
    // An entity whose name or title is empty can ask the host before these strings are written.
    stream.WriteString(GetExeName());
    stream.WriteString(GetTitle());
}

void TEntity::ReadFromStream(TMentanoMessageStream& stream)
{
    Handle = uint32_t(stream.ReadInt32());
    LockHandle = uint32_t(stream.ReadInt32());
    ExeName = stream.ReadString();
    Title = stream.ReadString();
}

bool TEntity::IsAlive() const
{
    return IsMessageWindow(Handle);
}

void TMentanoMessageStream::SetContent(const QByteArray& content)
{
    content_ = content;
    position_ = 0;
}

void TMentanoMessageStream::Write(const char* data, qsizetype size)
{
    if (size <= 0)
        return;
    // At the end the bytes are appended; elsewhere they overwrite, and the buffer grows for any
    // part past its end: 4 bytes at position 2 of a 4-byte payload give 6 bytes.
    if (position_ == content_.size())
        content_.append(data, size);
    else {
        if (position_ + size > content_.size())
            content_.resize(position_ + size);
        std::copy(data, data + size, content_.data() + position_);
    }
    position_ += size;
}

void TMentanoMessageStream::Read(char* data, qsizetype size)
{
    // Checked against the remaining bytes before copying, so a failed read leaves the position
    // where it was.
    if (size < 0 || size > content_.size() - position_)
        throw EReadError();
    std::copy(content_.constData() + position_, content_.constData() + position_ + size, data);
    position_ += size;
}

QByteArray TMentanoMessageStream::ReadRest()
{
    const QByteArray rest = content_.mid(position_);
    position_ = content_.size();
    return rest;
}

uint8_t TMentanoMessageStream::ReadByte()
{
    char value = 0;
    Read(&value, 1);
    return uint8_t(value);
}

void TMentanoMessageStream::WriteInt32(int32_t value)
{
    char bytes[4];
    // Lowest byte first: 0x01020304 is written 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((uint32_t(value) >> (8 * i)) & 0xFF);
    Write(bytes, 4);
}

int32_t TMentanoMessageStream::ReadInt32()
{
    char bytes[4];
    Read(bytes, 4);
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | uint8_t(bytes[i]);
    return int32_t(value);
}

void TMentanoMessageStream::WriteString(const QString& text)
{
    const QByteArray bytes = StringToWin1252(text);
    WriteInt32(int32_t(bytes.size()));
    Write(bytes.constData(), bytes.size());
}

QString TMentanoMessageStream::ReadString()
{
    const int32_t length = ReadInt32();
    if (length <= 0)
        return {};
    // A length beyond the remaining bytes allocates nothing and raises EReadError, so a peer's
    // length field cannot request a large buffer.
    QByteArray bytes(length > content_.size() - position_ ? 0 : length, Qt::Uninitialized);
    if (bytes.size() != length)
        throw EReadError();
    Read(bytes.data(), length);
    return Win1252ToString(bytes);
}

void TMentanoMessageStream::WriteParams(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    const QByteArray bytes = StringToWin1252(text);
    Write(bytes.constData(), bytes.size());
}

QStringList TMentanoMessageStream::ReadParams()
{
    const QString text = Win1252ToString(ReadRest());
    // Split at CR LF, CR or LF; a last line without an end counts, a final end adds no line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    // Lines "x" and "" are written as "x\r\n\r\n", which splits into "x", "", ""; dropping the
    // last restores both lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool TMentanoMessageStream::SendTo(const TEntity& target, TMentanoMessageStream* reply)
{
    return Demon && Demon->SendStamped(target, *this, reply);
}

void TMentanoMessageStream::AssignReply(const TMentanoMessageStream& reply)
{
    StampTime = reply.StampTime;
    StampDate = reply.StampDate;
    Sender.Assign(&reply.Sender);
    Code = reply.Code;
    content_ = reply.content_;
    // Reading the reply starts at its first byte.
    position_ = 0;
}
