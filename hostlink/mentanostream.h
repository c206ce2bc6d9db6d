#pragma once

#include "platform/errors.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <algorithm>
#include <stdexcept>

class TkdbCustomDemon;
class TMentanoMessageStream;

// One participant known to the host: its hidden window, its single-instance
// lock, its program and its title.
class TEntity {
public:
    explicit TEntity(TkdbCustomDemon* demon = nullptr);

    // The link that made it; null once that link is gone (a quit destroys it).
    QPointer<TkdbCustomDemon> Demon;
    uint32_t Handle = 0;
    uint32_t LockHandle = 0;
    QString ExeName;
    QString Title;

    // The field; when it is empty the whole record is fetched from the host by Handle first.
    QString GetExeName();
    QString GetTitle();
    // Copies the four data fields; nothing when `other` is missing.
    void Assign(const TEntity* other);
    // Handle, LockHandle, ExeName and Title; writing goes through GetExeName and GetTitle.
    void WriteToStream(TMentanoMessageStream& stream);
    void ReadFromStream(TMentanoMessageStream& stream);
    bool IsAlive() const;

private:
    void FetchFromHost();
};

// A message: a growable byte stream of its payload with the message's stamp,
// sender, link and code. Integers are little-endian; strings are a signed
// 32-bit length and that many bytes of Windows-1252 text.
class TMentanoMessageStream {
public:
    explicit TMentanoMessageStream(TkdbCustomDemon* demon = nullptr);

    // When the message was made; with the sender it tells a reply's request.
    int32_t StampTime = 0; // ms after local midnight
    int32_t StampDate = 0; // day count from 1 January of year 1, which is day 1
    TEntity Sender;
    QPointer<TkdbCustomDemon> Demon; // null once the link is gone
    uint32_t Code = 0;

    const QByteArray& Content() const { return content_; }
    void SetContent(const QByteArray& content);
    qsizetype Size() const { return content_.size(); }
    qsizetype Position() const { return position_; }
    void SetPosition(qsizetype position) { position_ = std::clamp<qsizetype>(position, 0, content_.size()); }

    void Write(const char* data, qsizetype size);
    // Raises EReadError when fewer than `size` bytes are left; nothing is consumed then.
    void Read(char* data, qsizetype size);
    // The bytes from the position to the end.
    QByteArray ReadRest();

    void WriteByte(uint8_t value) { Write(reinterpret_cast<const char*>(&value), 1); }
    uint8_t ReadByte();
    void WriteFlag(bool value) { WriteByte(value ? 1 : 0); }
    bool ReadFlag() { return ReadByte() != 0; }
    void WriteInt32(int32_t value);
    int32_t ReadInt32();
    void WriteString(const QString& text);
    // A negative length from a peer is taken as empty, not as an error.
    QString ReadString();
    // Each line followed by CR LF; read back split at CR, LF or the pair.
    void WriteParams(const QStringList& lines);
    QStringList ReadParams();

    // Sends this message to `target` through the link's SendStamped.
    bool SendTo(const TEntity& target, TMentanoMessageStream* reply = nullptr);
    // Takes over stamp, sender's data fields, code and content of a reply; position 0.
    void AssignReply(const TMentanoMessageStream& reply);

private:
    QByteArray content_;
    qsizetype position_ = 0;
};
