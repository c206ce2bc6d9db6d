/*
 * Tests the dictionary translator. Bytes are loaded through LoadFromStream or LoadFromBytes into
 * parallel Keys and Texts lists. Translate looks a key up, expands escapes, the application name
 * and numbered arguments, and falls back to the key itself. Further tests cover malformed records,
 * the collected missing keys and the file written from them, refusal of files that are not
 * regular, translation of object properties through the two callbacks, read errors, the size limit
 * and the dictionary file's name. Each Load replaces the whole previous dictionary, which the
 * tests that reuse one translator rely on.
 */
#include "hostlink/lexifon2000.h"
#include "platform/components.h"
#include "platform/errors.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>

namespace {

// Wraps the bytes in a read-only QBuffer so the same stream path as a real file is taken;
// returning the translator lets a call chain straight into Translate.
TLexifon2000& Load(TLexifon2000& translator, const QByteArray& file)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    translator.LoadFromStream(buffer);
    return translator;
}

// A caption-carrying object as the forms have them.
class TCaptioned : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER Caption)
    Q_PROPERTY(QStringList Items MEMBER Items)
    Q_PROPERTY(QObject* Other MEMBER Other)

public:
    using QObject::QObject;
    // The three published properties give the walk a string, a string list and an object pointer;
    // the expectations show the first two translated and the pointer not followed.
    QString Caption;
    QStringList Items;
    QObject* Other = nullptr;
};

TEST(LexifonTest, LookUpsFollowTheFilesKeyAndTextRules)
{
    TLexifon2000 translator(QStringLiteral("Quadrilo"));
    EXPECT_EQ(translator.Translate("MMExplain"), "MMExplain") << "no dictionary: the key itself";
    // Records need no line break between them, as "|$$[Dup]" shows; the leading remark line adds
    // no key, as the count of ten at the end confirms.
    Load(translator, "remark\r\n[ two\twords ]=spaced|$$\r\n[two   words]=collapsed|$$"
                     "[Dup]=first|$$[dup]=second|$$"
                     "[lines]=one\r\ntwo|$$[escape]=a\\nb\\Nc|$$"
                     "[app]=<%appname%> and <%APPNAME%>|$$"
                     "[args]=<%1%> of <%2%>, <%1%>|$$[]=empty key|$$"
                     "[Caf\xe9]=\xe9t\xe9|$$"
                     "[unterminated]=lost");
    // Each case is a key, the arguments for its numbered placeholders and the expected text; keys
    // go in through fromLatin1.
    const struct {
        const char* key;
        QStringList args;
        QString expected;
    } cases[] = {
        {"two words ", {}, "spaced"},
        {"TWO WORDS", {}, "collapsed"},
        {"dup", {}, "first"},
        {"lines", {}, "one  two"},
        {"escape", {}, "a\nb\\Nc"},
        {"app", {}, "Quadrilo and Quadrilo"},
        {"args", {"<%2%>", "b"}, "b of b, b"},
        {"args", {}, "<%1%> of <%2%>, <%1%>"},
        {"", {}, "empty key"},
        {"missing <%1%>", {"3"}, "missing 3"},
        {"unterminated", {}, "unterminated"},
        {"Missing", {}, "Missing"},
    };
    // Traced: "dup" finds the first of the two stored spellings; CR and LF in "lines" each become
    // a blank, giving two; only lower-case \n is an escape, so \N stays; <%appname%> matches in
    // any case; in "args" <%1%> is first replaced by "<%2%>", which the <%2%> pass then turns into
    // b, giving "b of b, b"; without arguments placeholders stay, while a missing key still gets
    // its arguments.
    for (const auto& c : cases)
        EXPECT_EQ(translator.Translate(QString::fromLatin1(c.key), c.args), c.expected) << c.key;
    EXPECT_EQ(translator.Translate(QStringLiteral("CAF\u00e9")), QStringLiteral("\u00e9t\u00e9"))
        << "only A to Z are lower-cased";
    EXPECT_EQ(translator.Translate(QStringLiteral("caf\u00c9")), QStringLiteral("caf\u00c9"));
    // Ten records end in |$$, both spellings of dup among them; [unterminated]=lost has no
    // terminator and is not stored, which is why that key translated to itself.
    EXPECT_EQ(translator.Keys.size(), 10);
}

TEST(LexifonTest, MalformedRecordsStillLoad)
{
    TLexifon2000 translator({});
    // Per the expectations: a record without [ still splits at ]=; one without ]= gets the empty
    // key and its text from the [ on; [a]=[b]=c splits at the first ]=, keeping [b]=c; a NUL
    // before [ is dropped, NULs inside are kept; [[nested]] keeps its inner brackets.
    static const char file[] = "no bracket]=one|$$x[no equals|$$[a]=[b]=c|$$\0[n\0ul]=z\0|$$[[nested]]=deep|$$";
    // sizeof file - 1 drops only the array's own terminator, so the embedded NULs reach the
    // loader; building from a plain char pointer would stop at the first NUL.
    Load(translator, QByteArray(file, sizeof file - 1));
    EXPECT_EQ(translator.Keys.ToList(), (QStringList{"no bracket", "", "a", QString(QStringLiteral("n\0ul").data(), 4), "[nested]"}));
    EXPECT_EQ(translator.Texts.ToList(), (QStringList{"one", "[no equals", "[b]=c", QString(QStringLiteral("z\0").data(), 2), "deep"}));
}

TEST(LexifonTest, MissingKeysAreCollectedOnceAndTheFileLoadsBack)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("quadrilo.itl");
    {
        TLexifon2000 translator({});
        // With a path and AutoCreateItlFile set, missing keys are collected, and the file is
        // expected to exist once the closing brace ends the translator's life.
        translator.ItlFileForExit = file;
        translator.AutoCreateItlFile = true;
        Load(translator, "[Greeting]=Hello\\nthere|$$[Caf\xe9]=\xe9t\xe9|$$");
        // Exit, EXIT and Exit again differ only in case, so one entry is kept, in the first
        // spelling; Greeting is found and adds nothing.
        for (const char* key : {"Exit", "EXIT", "Exit", "Greeting"})
            translator.Translate(QString::fromLatin1(key));
        EXPECT_EQ(translator.MissingEntries, QStringList{"[Exit]=Exit|$$"});
    }
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Missing entries come first, then each loaded record with its key lower-cased, \n already a
    // real line feed and 0xE9 still one byte, every record ending in CRLF.
    EXPECT_EQ(written.readAll(), "[Exit]=Exit|$$\r\n[greeting]=Hello\nthere|$$\r\n[caf\xe9]=\xe9t\xe9|$$\r\n");
    // Rewinds the same QFile so the bytes just checked are the ones loaded again.
    written.seek(0);
    TLexifon2000 again({});
    again.LoadFromStream(written);
    EXPECT_EQ(again.Keys.ToList(), (QStringList{"exit", "greeting", QStringLiteral("caf\u00e9")}));
    EXPECT_EQ(again.Texts.ToList(), (QStringList{"Exit", "Hello there", QStringLiteral("\u00e9t\u00e9")}))
        << "a line feed written from \\n reads back as a blank";
}

// The dictionary file is written by the same rules as a picture: a named pipe
// is refused and left alone, a link's file is replaced and keeps its mode.
TEST(LexifonTest, TheDictionaryFileReplacesOnlyARegularFile)
{
    QTemporaryDir folder;
    TLexifon2000 translator({});
    Load(translator, "[exit]=Beenden|$$");
    const QString pipe = folder.filePath("pipe.itl");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    try {
        // The refusal is a std::runtime_error naming the path and its file type.
        translator.WriteItlFile(pipe);
        ADD_FAILURE() << "a named pipe was taken for the dictionary file";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), "Cannot create file \"" + pipe.toStdString() + "\": it is a named pipe, not a regular file");
    }
    struct stat info {};
    // lstat, not stat, so the check sees the path itself: it must still be a FIFO, not replaced by
    // a regular file.
    EXPECT_TRUE(lstat(QFile::encodeName(pipe).constData(), &info) == 0 && S_ISFIFO(info.st_mode));

    const QString file = folder.filePath("quadrilo.itl");
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    // A mode other than the default makes it visible whether the replaced file keeps its mode.
    chmod(QFile::encodeName(file).constData(), 0600);
    ASSERT_TRUE(QFile::link(file, folder.filePath("link.itl")));
    // Writing through the link must replace the target's contents and leave link.itl a symbolic
    // link rather than a regular file in its place.
    translator.WriteItlFile(folder.filePath("link.itl"));
    EXPECT_TRUE(QFileInfo(folder.filePath("link.itl")).isSymLink());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "[exit]=Beenden|$$\r\n");
    ASSERT_EQ(stat(QFile::encodeName(file).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode_t(0600));
}

TEST(LexifonTest, ObjectsAreTranslatedThroughTheirPublishedProperties)
{
    TLexifon2000 translator({});
    Load(translator, "[exit]=Quit|$$[]=Nothing|$$[one]=1|$$[two]=2|$$");
    QStringList asked;
    // The handler gets each key with the prefix stripped and may change the text; the appended !
    // marks every text that went through it.
    translator.OnTextFound = [&](TLexifon2000*, const QString& key, QString& text) {
        asked << key;
        text += "!";
    };
    TCaptioned root;
    root.setObjectName("LX_exit");
    root.Caption = "LX_exit";
    root.Items = {"LX_one", "plain", "LX_two"};
    auto* child = new TCaptioned(&root);
    // AddComponent registers child as a component of root, which the walk follows; skipped is
    // registered under child, two levels down.
    AddComponent(&root, child, "child");
    child->Caption = "LX_";
    auto* skipped = new TCaptioned(child);
    AddComponent(child, skipped, "skipped");
    skipped->Caption = "LX_exit";
    auto* part = new TCaptioned(&root); // a Qt child that is not a component
    part->Caption = "LX_exit";
    auto* label = new QLabel("LX_exit");
    // The label has no parent and is owned by the unique_ptr, so root holds only a raw pointer to
    // it through Other, and the label is freed at the test's end.
    label->setParent(nullptr);
    std::unique_ptr<QLabel> owner(label);
    root.Other = label; // not an axis description: left alone
    // Clearing allow vetoes one object: skipped keeps its caption although its key exists.
    translator.OnTranslateObject = [&](TLexifon2000*, QObject* object, bool& allow) { allow = object != skipped; };
    translator.TranslateComponent(&root);
    EXPECT_EQ(root.objectName(), "LX_exit") << "a name is never a caption";
    EXPECT_EQ(root.Caption, "Quit!");
    EXPECT_EQ(root.Items, (QStringList{"1!", "plain", "2!"}));
    // Positions 1 and 2 of the asked keys are the Items lines; "plain" lacks the prefix and is
    // never asked.
    EXPECT_EQ(asked.mid(1, 2), (QStringList{"two", "one"})) << "list lines from the last to the first";
    EXPECT_EQ(child->Caption, "Nothing!") << "the prefix alone is the empty key";
    EXPECT_EQ(skipped->Caption, "LX_exit");
    EXPECT_EQ(part->Caption, "LX_exit") << "only owned components are walked";
    EXPECT_EQ(label->text(), "LX_exit");
}

class FailingDevice : public QIODevice {
protected:
    // Every read and write returns -1, the QIODevice sign of a device error.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override { return -1; }
};

TEST(LexifonTest, StreamReadErrorsPropagate)
{
    FailingDevice device;
    device.open(QIODevice::ReadOnly);
    TLexifon2000 translator({});
    // The failure must surface as EReadError, not as an empty or partial dictionary.
    EXPECT_THROW(translator.LoadFromStream(device), EReadError);
}

TEST(LexifonTest, LargeAndOddDictionariesLoad)
{
    QByteArray many;
    for (int i = 0; i < 100000; ++i)
        many += "[key " + QByteArray::number(i) + "]=text " + QByteArray::number(i) + "|$$\r\n";
    TLexifon2000 translator({});
    Load(translator, many);
    EXPECT_EQ(translator.Keys.size(), 100000);
    // Upper-case KEY matches the stored "key 99999", the last of the 100000 records.
    EXPECT_EQ(translator.Translate("KEY 99999"), "text 99999");
    // 10 << 20 is 10485760 bytes of x; finding it at Texts index 0 shows the reload replaced all
    // 100000 earlier records.
    Load(translator, "[big]=" + QByteArray(10 << 20, 'x') + "|$$[after]=ok|$$");
    EXPECT_EQ(translator.Texts.value(0).size(), 10 << 20);
    EXPECT_EQ(translator.Translate("after"), "ok");
    // Escapes and placeholders by the hundred thousand, each replaced once.
    TLexifon2000 named(QStringLiteral("Quadrilo"));
    // Each repeat holds an escape, a mixed-case application-name placeholder and a CRLF; the
    // expected text shows a line feed, Quadrilo and two blanks in every one of the 100000 copies.
    Load(named, "[many]=" + QByteArray("a\\nb<%appName%>\r\n").repeated(100000) + "|$$");
    EXPECT_EQ(named.Translate("many"), QStringLiteral("a\nbQuadrilo  ").repeated(100000));
}

// A dictionary beyond the limit is refused whole, from a file before a byte of
// it is read, and leaves no dictionary behind; one at the limit loads.
TEST(LexifonTest, ADictionaryBeyondTheLimitIsRefused)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("huge.itl"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.write("[a]=b|$$");
    // One byte over MaxDictionarySize, so the size alone must refuse the file.
    ASSERT_TRUE(file.resize(MaxDictionarySize + 1)); // sparse: no disk space taken
    TLexifon2000 translator({});
    // A dictionary loaded first lets the test show that the refusal clears it.
    Load(translator, "[exit]=Quit|$$");
    EXPECT_THROW(translator.LoadFromStream(file), EDictionaryTooLarge);
    EXPECT_EQ(translator.Keys.size(), 0);
    EXPECT_EQ(translator.Translate("exit"), "exit");
    QByteArray limit = "[a]=b|$$";
    // Blanks after the terminator make the bytes exactly MaxDictionarySize long while holding one
    // record.
    limit.resize(MaxDictionarySize, ' ');
    Load(translator, limit);
    EXPECT_EQ(translator.Translate("a"), "b");
    limit += ' ';
    // One byte more fails both through the stream path and through LoadFromBytes, whose message
    // names the limit.
    EXPECT_THROW(Load(translator, limit), EDictionaryTooLarge);
    try {
        translator.LoadFromBytes(limit);
        ADD_FAILURE() << "loaded beyond the limit";
    } catch (const EDictionaryTooLarge& error) {
        EXPECT_STREQ(error.what(), "the dictionary is larger than 64 MiB");
    }
}

TEST(LexifonTest, DictionaryFileNames)
{
    const struct {
        const char* program;
        const char* dictionary;
    } cases[] = {
        {"/usr/bin/quadrilo", "/usr/bin/quadrilo.itl"},
        {"quadrilo.exe", "quadrilo.itl"},
        {"/opt/q/a.bc", "/opt/q/.itl"},
        {"run.sh", "ru.itl"},
        {"x.y", ".itl"},
    };
    // As the cases show, a name with a dot loses its last four characters whatever the extension's
    // length, then gets .itl: run.sh loses n.sh to give ru.itl, x.y has only three and becomes
    // .itl; without a dot, .itl is appended.
    for (const auto& c : cases)
        EXPECT_EQ(DictionaryFileName(QString::fromLatin1(c.program)), QString::fromLatin1(c.dictionary)) << c.program;
}

} // namespace

#include "lexifon2000_test.moc"
