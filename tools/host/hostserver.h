#pragma once

#include "hostlink/talverademon.h"
#include "platform/copydataframe.h"

#include <QDir>
#include <QMap>
#include <QTextStream>
#include <functional>
#include <vector>

// The reference host: the server window of the host protocol, with the records
// of its clients, the files it serves, and its answers to the queries.
class THostServer : public TkdbCustomDemon {
    Q_OBJECT

public:
    struct TSettings {
        QString Suffix;
        QString FilesFolder;          // what dmFetchFile serves; empty: nothing
        QString Language;             // the folder of dmQueryPath's answers
        QMap<QString, QString> Values; // dmQueryText and dmQueryValue
        bool Log = false;
    };

    explicit THostServer(TSettings settings, QObject* parent = nullptr);

    QByteArray GetWindowClassName() const override;
    QByteArray GetWindowName() const override;
    void DispatchMessageStream(std::unique_ptr<TMentanoMessageStream>& message) override;

    const std::vector<TEntity>& Clients() const { return clients_; }
    // Sends dmQuit to every registered client, with ServerDown set, to all at
    // once: clients that do not answer hold the host up `milliseconds` in all.
    void QuitClients(int milliseconds = QuitTimeout);

    static constexpr int QuitTimeout = 2000;
    // What a guest can make the host keep: this many records of at most this
    // many bytes each. When the list is full, guests whose windows are gone
    // are dropped first; then a new one is refused.
    static constexpr size_t MaxClients = 256;
    static constexpr qsizetype MaxRecordSize = 16 << 10;
    // The largest file dmFetchFile serves: its reply (a flag and the bytes,
    // behind the stamp) must fit in one frame. A larger one is answered "not
    // found", and said so on standard error.
    static constexpr qsizetype MaxServedFileSize = qsizetype(TCopyDataFrame::MaxBlockSize) - TCopyDataFrame::StampSize - 1;

private:
    void Answer(const TMentanoMessageStream& request, TMentanoMessageStream& reply);
    void HandleRequest(TMentanoMessageStream& request);
    QByteArray ServedFile(const QString& name, bool& found) const;
    void Register(const TEntity& entity, TMentanoMessageStream& request);
    void Log(const TMentanoMessageStream& message, const QString& summary);
    const TEntity* FindClient(const std::function<bool(const TEntity&)>& matches);
    void LogDropped(const TEntity& client);

    TSettings settings_;
    std::vector<TEntity> clients_;
    QTextStream log_;
};

// A window handle as the protocol's tools write it: 8 lower-case hexadecimal digits.
QString HandleText(uint32_t handle);

// Loads key=value lines; false when the file cannot be read.
bool LoadValues(const QString& fileName, QMap<QString, QString>& values);

// Sends one dmQuit to the window `handle` from a window of its own; false when it cannot be sent.
bool SendQuit(uint32_t handle, bool serverDown);
