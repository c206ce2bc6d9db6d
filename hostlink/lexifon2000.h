#pragma once

#include "hostlink/packedtexts.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

class QIODevice;
class QObject;

// A program's dictionary lies beside it: quadrilo.exe has quadrilo.itl (the last
// four characters give way, so a.bc has .itl). Linux programs have no
// extension, so a name without a dot gets ".itl" added: quadrilo, quadrilo.itl.
QString DictionaryFileName(const QString& programPath);

// The largest dictionary the translator loads. Its texts take about twice its
// size in memory (16-bit characters); a larger one is refused whole.
constexpr qint64 MaxDictionarySize = 64 << 20;

// A dictionary beyond MaxDictionarySize.
class EDictionaryTooLarge : public std::runtime_error {
public:
    EDictionaryTooLarge();
};

// The translator: a dictionary of keyed texts read from an .itl file, looked up
// by key, and applied to every published text property that begins with the
// prefix "LX_". Texts are held as the file's Windows-1252 characters, one per
// byte, so comparisons are byte for byte. Loading takes time in proportion to
// the file, whatever its escapes and placeholders.
class TLexifon2000 {
public:
    explicit TLexifon2000(const QString& AppName);
    // With AutoCreateItlFile, the end of the program is when the missing keys
    // are known, so that is when the file for translators is written.
    ~TLexifon2000();
    TLexifon2000(const TLexifon2000&) = delete;
    TLexifon2000& operator=(const TLexifon2000&) = delete;

    TPackedTexts Keys;  // normalised, lower-case, in file order; duplicates allowed
    TPackedTexts Texts; // parallel to Keys
    const QString Prefix = QStringLiteral("LX_");
    QString AppName;
    bool AutoCreateItlFile = false;
    QStringList MissingEntries;
    // Where the dictionary file goes at destruction; empty: the program's
    // dictionary file name in the current folder.
    QString ItlFileForExit;

    // Hooks for a program that wants to keep an object as it is (Allow false)
    // or adjust a text found in the dictionary; unset here.
    std::function<void(TLexifon2000* Sender, QObject* Obj, bool& Allow)> OnTranslateObject;
    std::function<void(TLexifon2000* Sender, const QString& Key, QString& Text)> OnTextFound;

    // A new load starts from nothing, and from the stream's start whatever its
    // position. Read errors of the stream propagate; a stream of more than
    // MaxDictionarySize bytes raises EDictionaryTooLarge and leaves the
    // dictionary empty.
    void LoadFromStream(QIODevice& Stream);
    // The same for a dictionary file's bytes.
    void LoadFromBytes(const QByteArray& Bytes);
    // The text of the key, with argument n replacing "<%n%>"; the key itself,
    // in the case asked, when there is no entry. Never fails.
    QString Translate(const QString& Key, const QStringList& Args = {});
    // Translates the component and, depth first, every component that it owns
    // (platform/components.h).
    void TranslateComponent(QObject* Component);
    // Translates the published properties of one object.
    void TranslateObject(QObject* Obj);

    // Writes MissingEntries and then every loaded entry to the file, Windows-1252
    // with CR LF line ends; raises std::runtime_error when the file cannot be written.
    void WriteItlFile(const QString& fileName);
};
