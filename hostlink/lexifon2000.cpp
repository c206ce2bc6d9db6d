#include "hostlink/lexifon2000.h"

#include "platform/atomicfile.h"
#include "platform/components.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/regularfile.h"
#include "platform/textroutines.h"
#include "platform/win1252.h"

#include <QBuffer>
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

// The bytes of a record from a 0-based start, as the classic 1-based
// Copy(S, Index, Count) takes them: nothing for a count of 0 or less or a start
// past the end, and no more than there is.
QByteArrayView Part(QByteArrayView record, qsizetype start, qsizetype count)
{
    start = std::max<qsizetype>(start, 0);
    if (count <= 0 || start >= record.size())
        return {};
    return record.sliced(start, std::min(count, record.size() - start));
}

// Lower case for A to Z only; CR, LF and tab become blanks; a run of blanks
// becomes one and leading blanks go.
void AddNormalisedKey(TPackedTexts& keys, QByteArrayView key)
{
    QString& out = keys.Begin(key.size());
    bool blankBefore = true;
    for (const char byte : key) {
        char c = byte >= 'A' && byte <= 'Z' ? char(byte + 32) : byte;
        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
        if (c == ' ' && blankBefore)
            continue;
        blankBefore = c == ' ';
        out.append(Win1252ToChar(uint8_t(c)));
    }
    keys.EndText();
}

bool StartsWithPlaceholder(QByteArrayView text)
{
    static constexpr char Placeholder[] = "<%appname%>";
    constexpr qsizetype length = sizeof Placeholder - 1;
    if (text.size() < length)
        return false;
    for (qsizetype i = 0; i < length; ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? char(c + 32) : c) != Placeholder[i])
            return false;
    }
    return true;
}

// One pass over the text does what the passes in turn would: CR and LF become
// blanks, "\n" a line feed, "<%APPNAME%>" in any case the application's name.
// The patterns cannot overlap, and nothing inserted is searched again.
void AddProcessedText(TPackedTexts& texts, QByteArrayView text, const QString& appName)
{
    QString& out = texts.Begin(text.size());
    qsizetype plain = 0;
    auto flushPlain = [&](qsizetype upTo) {
        const qsizetype old = out.size();
        out.resize(old + upTo - plain);
        QChar* to = out.data() + old;
        for (qsizetype i = plain; i < upTo; ++i)
            *to++ = Win1252ToChar(uint8_t(text[i]));
    };
    for (qsizetype i = 0; i < text.size();) {
        const char c = text[i];
        qsizetype skip = 0;
        if (c == '\r' || c == '\n') {
            flushPlain(i);
            out.append(QLatin1Char(' '));
            skip = 1;
        } else if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            flushPlain(i);
            out.append(QLatin1Char('\n'));
            skip = 2;
        } else if (c == '<' && StartsWithPlaceholder(text.sliced(i))) {
            flushPlain(i);
            out.append(appName);
            skip = 11;
        }
        if (skip == 0) {
            ++i;
            continue;
        }
        i += skip;
        plain = i;
    }
    flushPlain(text.size());
    texts.EndText();
}

// The stream's bytes from its position to its end, refused beyond the limit.
QByteArray ReadBounded(QIODevice& stream)
{
    if (auto* buffer = qobject_cast<QBuffer*>(&stream)) {
        // The buffer's bytes are shared, not copied.
        if (buffer->data().size() > MaxDictionarySize)
            throw EDictionaryTooLarge();
        return buffer->data();
    }
    const qint64 known = stream.isSequential() ? 0 : stream.size() - stream.pos();
    if (known > MaxDictionarySize)
        throw EDictionaryTooLarge();
    QByteArray bytes(qsizetype(std::max<qint64>(known + 1, 1 << 16)), Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > MaxDictionarySize)
                throw EDictionaryTooLarge();
            bytes.resize(qsizetype(std::min<qint64>(qint64(got) * 2, MaxDictionarySize + 1)));
        }
        const qint64 n = stream.read(bytes.data() + got, bytes.size() - got);
        if (n < 0)
            throw EReadError();
        if (n == 0)
            break;
        got += qsizetype(n);
    }
    bytes.truncate(got);
    return bytes;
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

EDictionaryTooLarge::EDictionaryTooLarge()
    : std::runtime_error(QStringLiteral("the dictionary is larger than %1").arg(SizeText(MaxDictionarySize)).toStdString())
{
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
    LoadFromBytes(ReadBounded(Stream));
}

void TLexifon2000::LoadFromBytes(const QByteArray& Bytes)
{
    Keys.clear();
    Texts.clear();
    if (Bytes.size() > MaxDictionarySize)
        throw EDictionaryTooLarge();
    const QByteArrayView file(Bytes);
    // A record runs to its terminator; whatever follows the last one is dropped.
    for (qsizetype start = 0;;) {
        const qsizetype terminator = file.indexOf(QByteArrayView("|$$"), start);
        if (terminator < 0)
            return;
        const QByteArrayView record = file.sliced(start, terminator + 3 - start);
        start = terminator + 3;
        // 0-based; -1 when the record has none.
        const qsizetype a = record.indexOf('[');
        const qsizetype b = record.indexOf(QByteArrayView("]="));
        const qsizetype c = record.size() - 3;
        AddNormalisedKey(Keys, Part(record, a + 1, b - a - 1));
        AddProcessedText(Texts, Part(record, b + 2, c - b - 2), AppName);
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
    QByteArray bytes;
    for (const QString& line : MissingEntries)
        bytes += StringToWin1252(line) + "\r\n";
    for (qsizetype i = 0; i < Keys.size(); ++i)
        bytes += '[' + StringToWin1252(Keys[i]) + "]=" + StringToWin1252(Texts[i]) + "|$$\r\n";
    // An earlier file is replaced whole or not at all.
    QString error;
    if (!WriteFileAtomically(QFile::encodeName(fileName), bytes, error))
        throw std::runtime_error(QStringLiteral("Cannot create file \"%1\": %2").arg(fileName, error).toStdString());
}
