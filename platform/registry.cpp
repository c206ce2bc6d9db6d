#include "platform/registry.h"

#include "platform/printabletext.h"

#include <QDir>
#include <QFile>

namespace {

// The entry of `folder` whose name equals `name` without regard to case; empty when none.
QString EntryNamed(const QString& folder, const QString& name)
{
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(folder).filePath(entry);
    return {};
}

// The type of a value as a message may show it: the file's bytes are anyone's,
// so they are quoted and cut short.
QString ShownType(const QByteArray& type)
{
    constexpr qsizetype Shown = 32;
    return QLatin1Char('"') + PrintableText(type.left(Shown)) + QLatin1String(type.size() > Shown ? "...\"" : "\"");
}

} // namespace

QString RegistryRoot()
{
    const QByteArray root = qgetenv("TALVERA_REGISTRY");
    return root.isEmpty() ? QStringLiteral("/etc/talvera/registry") : QFile::decodeName(root);
}

QString ReadRegistryText(const QString& key, const QString& valueName)
{
    QString path = RegistryRoot();
    for (const QString& name : QString(key).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path = EntryNamed(path, name);
        if (path.isEmpty() || !QFileInfo(path).isDir())
            return {};
    }
    const QString valueFile = EntryNamed(path, valueName);
    QFile file(valueFile);
    // Only a small regular file can be a value: a pipe or a device is never read.
    if (valueFile.isEmpty() || !QFileInfo(valueFile).isFile() || QFileInfo(valueFile).size() > 65536
        || !file.open(QIODevice::ReadOnly))
        return {};
    QByteArray content = file.readAll();
    if (content.endsWith('\n'))
        content.chop(1);
    const qsizetype colon = content.indexOf(':');
    const QByteArray type = content.left(colon).toLower();
    if (colon < 0 || type != "sz")
        throw ERegistryError(QStringLiteral("Registry value \"%1\" of key \"%2\" is not a text (%3)")
                                 .arg(valueName, key, colon < 0 ? QStringLiteral("no type") : ShownType(content.left(colon)))
                                 .toStdString());
    return QString::fromLocal8Bit(content.mid(colon + 1));
}
