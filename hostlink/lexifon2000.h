#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;
class QObject;

// The dictionary file of a program: its file name with the last four characters
// replaced by ".itl" (quadrilo.exe gives quadrilo.itl, a.bc gives .itl); a name
// without a dot gets ".itl" appended (quadrilo gives quadrilo.itl). The folder
// of the path is kept.
QString DictionaryFileName(const QString& programPath);

// The translator: a dictionary of keyed texts read from an .itl file, looked up
// by key, and applied to every published text property that begins with the
// prefix "LX_". Texts are held as the file's Windows-1252 characters, one per
// byte, so comparisons are byte for byte.
class TLexifon2000 {
public:
    explicit TLexifon2000(const QString& AppName);
    // Writes the dictionary file when AutoCreateItlFile is set.
    ~TLexifon2000();
    TLexifon2000(const TLexifon2000&) = delete;
    TLexifon2000& operator=(const TLexifon2000&) = delete;

    QStringList Keys;  // normalised, lower-case, in file order; duplicates allowed
    QStringList Texts; // parallel to Keys
    const QString Prefix = QStringLiteral("LX_");
    QString AppName;
    bool AutoCreateItlFile = false;
    QStringList MissingEntries;
    // Where the dictionary file goes at destruction; empty: the program's
    // dictionary file name in the current folder.
    QString ItlFileForExit;

    // Asked before an object's properties are translated; Allow may be set false to skip it.
    std::function<void(TLexifon2000* Sender, QObject* Obj, bool& Allow)> OnTranslateObject;
    // Called after a successful look-up with the finished text, which it may change.
    std::function<void(TLexifon2000* Sender, const QString& Key, QString& Text)> OnTextFound;

    // Replaces the whole dictionary by the entries of the stream, from its first
    // byte. Read errors of the stream propagate.
    void LoadFromStream(QIODevice& Stream);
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
