#include "hostlink/lexifon2000.h"

#include "platform/atomicfile.h"
#include "platform/components.h"
#include "platform/dialogs.h"
#include "platform/textroutines.h"
#include "platform/win1252.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QMetaProperty>
#include <QObject>
#include <stdexcept>

namespace {

// Only A to Z change: the file's other letters are bytes of its code page.
QString AsciiLower(QString text)
{
    for (QChar& c : text)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return text;
}

// The classic Copy(S, Index, Count) with 1-based Index: an index below 1 counts
// as 1, and a count of 0 or less, or an index past the end, gives nothing.
QString Copy(const QString& text, qsizetype index, qsizetype count)
{
    index = std::max<qsizetype>(index, 1);
    if (count <= 0 || index > text.size())
        return {};
    return text.mid(index - 1, count);
}

QString NormalisedKey(const QString& key)
{
    QString result;
    result.reserve(key.size());
    for (QChar c : AsciiLower(key)) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
        // A run of blanks becomes one, and leading blanks go.
        if (c == QLatin1Char(' ') && (result.isEmpty() || result.back() == QLatin1Char(' ')))
            continue;
        result += c;
    }
    return result;
}

QString ProcessedText(QString text, const QString& appName)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Most texts hold neither an escape nor a placeholder.
    if (text.contains(QLatin1Char('\\')))
        text = ReplaceAllText(text, QStringLiteral("\\n"), QStringLiteral("\n"), false);
    if (text.contains(QLatin1Char('<')))
        text = ReplaceAllText(text, QStringLiteral("<%APPNAME%>"), appName, true);
    return text;
}

QString WithArguments(QString text, const QStringList& args)
{
    for (qsizetype n = 0; n < args.size(); ++n)
        text = ReplaceAllText(text, QStringLiteral("<%%1%>").arg(n + 1), args[n], true);
    return text;
}

} // namespace

QString DictionaryFileName(const QString& programPath)
{
    const QFileInfo info(programPath);
    const QString name = info.fileName();
    const QString dictionary = name.contains(QLatin1Char('.')) ? name.left(std::max<qsizetype>(name.size() - 4, 0)) + QStringLiteral(".itl")
                                                                : name + QStringLiteral(".itl");
    const QString folder = programPath.left(programPath.size() - name.size());
    return folder + dictionary;
}

TLexifon2000::TLexifon2000(const QString& AppName) : AppName(AppName) {}

TLexifon2000::~TLexifon2000()
{
    if (!AutoCreateItlFile)
        return;
    // A destructor cannot pass the error on; the user is told instead.
    try {
        WriteItlFile(ItlFileForExit.isEmpty()
                         ? DictionaryFileName(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                         : ItlFileForExit);
    } catch (const std::exception& error) {
        ShowMessageBox(TMessageBoxKind::Error, QString::fromLocal8Bit(error.what()));
    }
}

void TLexifon2000::LoadFromStream(QIODevice& Stream)
{
    Keys.clear();
    Texts.clear();
    Stream.seek(0);
    for (;;) {
        int found = -1;
        const QString record = ReadStreamUntil(Stream, QStringLiteral("|$$"), found);
        if (found != 0)
            return;
        const qsizetype a = record.indexOf(QLatin1Char('[')) + 1;
        const qsizetype b = record.indexOf(QStringLiteral("]=")) + 1;
        const qsizetype c = record.indexOf(QStringLiteral("|$$")) + 1;
        Keys.append(NormalisedKey(Copy(record, a + 1, b - a - 1)));
        Texts.append(ProcessedText(Copy(record, b + 2, c - b - 2), AppName));
    }
}

QString TLexifon2000::Translate(const QString& Key, const QStringList& Args)
{
    const qsizetype hit = Keys.indexOf(AsciiLower(Key));
    if (hit >= 0) {
        QString text = WithArguments(Texts[hit], Args);
        if (OnTextFound)
            OnTextFound(this, Key, text);
        return text;
    }
    if (AutoCreateItlFile) {
        const QString line = QLatin1Char('[') + Key + QStringLiteral("]=") + Key + QStringLiteral("|$$");
        if (!MissingEntries.contains(line, Qt::CaseInsensitive))
            MissingEntries.append(line);
    }
    return WithArguments(Key, Args);
}

void TLexifon2000::TranslateComponent(QObject* Component)
{
    if (!Component)
        return;
    TranslateObject(Component);
    // The components it owns, not Qt's children: a chart's axis descriptions
    // are reached through its published properties only, so none is
    // translated twice, and the parts Qt builds inside a control not at all.
    for (QObject* owned : Components(Component))
        TranslateComponent(owned);
}

void TLexifon2000::TranslateObject(QObject* Obj)
{
    if (!Obj)
        return;
    bool allow = true;
    if (OnTranslateObject)
        OnTranslateObject(this, Obj, allow);
    if (!allow)
        return;
    const QMetaObject* meta = Obj->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const int type = property.metaType().id();
        if (type == QMetaType::QString) {
            // The component's name is never a caption.
            if (!property.isWritable() || qstrcmp(property.name(), "objectName") == 0)
                continue;
            const QString value = property.read(Obj).toString();
            if (value.startsWith(Prefix))
                property.write(Obj, Translate(value.mid(Prefix.size())));
        } else if (type == QMetaType::QStringList) {
            if (!property.isWritable())
                continue;
            QStringList lines = property.read(Obj).toStringList();
            bool changed = false;
            for (qsizetype n = lines.size() - 1; n >= 0; --n)
                if (lines[n].startsWith(Prefix)) {
                    lines[n] = Translate(lines[n].mid(Prefix.size()));
                    changed = true;
                }
            if (changed)
                property.write(Obj, lines);
        } else if (property.metaType().flags() & QMetaType::PointerToQObject) {
            QObject* value = property.read(Obj).value<QObject*>();
            if (value && value->inherits("DIdivaProps"))
                TranslateObject(value);
        }
    }
}

void TLexifon2000::WriteItlFile(const QString& fileName)
{
    QStringList lines = MissingEntries;
    for (qsizetype i = 0; i < Keys.size(); ++i)
        lines.append(QLatin1Char('[') + Keys[i] + QStringLiteral("]=") + Texts[i] + QStringLiteral("|$$"));
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += StringToWin1252(line) + "\r\n";
    // An earlier file is replaced whole or not at all.
    QString error;
    if (!WriteFileAtomically(QFile::encodeName(fileName), bytes, error))
        throw std::runtime_error(QStringLiteral("Cannot create file \"%1\": %2").arg(fileName, error).toStdString());
}
