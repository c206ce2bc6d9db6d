#include "app/aboutbox.h"
#include "app/mainfrm.h"
#include "app/windowpicture.h"
#include "charting/graphpane.h"
#include "hostlink/demonclient.h"
#include "hostlink/lexifon2000.h"
#include "html/htmlviewer.h"
#include "widgets/dotmatrix.h"
#include "widgets/numpanel.h"
#include "support/runtimefolder.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QProcess>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <array>
#include <sys/stat.h>

namespace {

// The program's start-up with a real dictionary file, in a runtime folder of
// the test's own: the window is loaded, shown, and the About box closed by the test.
class StartUpTest : public testing::Test {
protected:
    StartUpTest()
    {
    }
    struct Shown {
        int sumPaintsWhileAboutShows = -1;
        QString aboutTitle;
    };
    // Loads and shows the window; the About box is closed as soon as it shows.
    Shown Start(const QString& dictionary, const std::function<void()>& loaded = {})
    {
        TForm1::TStartOptions options;
        options.Arguments = {QStringLiteral("/opt/quadrilo/quadrilo")};
        options.SingleInstance = false;
        options.DictionaryFile = dictionary;
        form.Load(options);
        form.SetAboutBox(&about);
        if (loaded)
            loaded();
        Shown shown;
        QTimer::singleShot(0, &about, [&] {
            shown.sumPaintsWhileAboutShows = int(form.RC1->Items().Count());
            shown.aboutTitle = about.windowTitle();
            about.accept();
        });
        form.setAttribute(Qt::WA_DontShowOnScreen);
        form.show();
        return shown;
    }
    QString WriteDictionary(const QByteArray& entries)
    {
        QFile file(runtime.filePath("test.itl"));
        file.open(QIODevice::WriteOnly);
        file.write(entries);
        return file.fileName();
    }

    TRuntimeFolder runtime;
    TFrmAbout about;
    TForm1 form;
};

TEST_F(StartUpTest, TheGermanDictionaryTranslatesWindowAndAboutBox)
{
    const Shown shown = Start(QStringLiteral(QUADRILO_SOURCE_DIR "/data/de/quadrilo.itl"));
    EXPECT_EQ(shown.sumPaintsWhileAboutShows, 0) << "the charts are drawn after the About box closes";
    EXPECT_EQ(shown.aboutTitle, "Info");
    EXPECT_GT(form.RC1->Items().Count(), 0);
    EXPECT_EQ(form.SBExit->text(), "Beenden");
    EXPECT_EQ(form.RGFuncItems().value(3), "Halbkreis");
    EXPECT_EQ(form.PageControl1->tabText(1), "Fehlerfunktion");
    EXPECT_EQ(form.RCErr->Scale1X()->Caption(), "Streifenbreite");
    EXPECT_TRUE(form.HTMLView->toPlainText().startsWith("Die linke Riemann-Summe"));
    EXPECT_EQ(about.HomePageURL, "https://quadrilo.org/de/");
    EXPECT_TRUE(about.LblWebSite->text().startsWith("Mehr Informationen"));
    EXPECT_EQ(about.LblHomePage->text(), "Homepage");
}

// The first showing fills the About box in before it is translated: name and
// version first, the home page, then the texts of the dialog language last.
TEST_F(StartUpTest, TheAboutBoxIsFilledInBeforeItIsTranslated)
{
    QStringList seen;
    Start(QStringLiteral(QUADRILO_SOURCE_DIR "/data/de/quadrilo.itl"), [&] {
        form.cliDemon->Translator->OnTranslateObject = [&](TLexifon2000*, QObject* object, bool&) {
            if (object == &about)
                seen = {about.LblName->text(), about.LblVersion->text(), about.HomePageURL, about.LblWebSite->text()};
        };
    });
    EXPECT_EQ(seen, (QStringList{"Quadrilo", "Version 1.0", "https://quadrilo.org/de/", ""}));
    EXPECT_TRUE(about.LblWebSite->text().startsWith("Mehr Informationen"));
}

// The picture --snapshot saves is, pixel for pixel, what the started window
// shows, on either page.
TEST_F(StartUpTest, TheSnapshotIsWhatTheWindowShows)
{
    Start(QStringLiteral(QUADRILO_SOURCE_DIR "/data/quadrilo.itl"));
    for (int tab : {1, 2}) {
        const QString file = runtime.filePath(QStringLiteral("window%1.png").arg(tab));
        ASSERT_EQ(QProcess::execute(QStringLiteral(QUADRILO_BINARY),
                                    {"--snapshot", file, "--tab", QString::number(tab), "--language-file",
                                     QStringLiteral(QUADRILO_SOURCE_DIR "/data/quadrilo.itl")}),
                  0);
        form.PageControl1->setCurrentIndex(tab - 1);
        const QImage window = WindowPicture(form).convertToFormat(QImage::Format_RGB32);
        const QImage snapshot = QImage(file).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(snapshot.size(), window.size());
        int differing = 0;
        for (int y = 0; y < window.height(); ++y)
            for (int x = 0; x < window.width(); ++x)
                differing += window.pixel(x, y) != snapshot.pixel(x, y);
        EXPECT_EQ(differing, 0) << "tab " << tab;
    }
}

TEST_F(StartUpTest, TheDialogLanguageIsComparedInLowerCase)
{
    Start(WriteDictionary("[$dlglanguage$]=LgGerman|$$[MMExplain]=<p>Hallo</p>|$$"));
    EXPECT_TRUE(about.LblWebSite->text().startsWith("Mehr Informationen"));
    EXPECT_EQ(form.HTMLView->toPlainText(), "Hallo");
    EXPECT_EQ(form.SBExit->text(), "Exit") << "a key missing from the dictionary loses its prefix";
    // The box keeps its texts for the About button.
    QTimer::singleShot(0, &about, [&] { about.accept(); });
    form.SBAbout->click();
    EXPECT_TRUE(about.LblWebSite->text().startsWith("Mehr Informationen"));
}

TEST_F(StartUpTest, WithoutADictionaryTheKeysShow)
{
    Start(QString());
    EXPECT_EQ(form.SBExit->text(), "Exit");
    EXPECT_EQ(form.RGFuncItems().value(0), "horizontal line");
    EXPECT_EQ(form.HTMLView->toPlainText(), "MMExplain");
    EXPECT_EQ(about.HomePageURL, "HomePageURL");
    EXPECT_TRUE(about.LblWebSite->text().startsWith("More information"));
}

// Two real copies of the program: the second ends before any window of its
// own exists, while a snapshot works beside the running first.
TEST_F(StartUpTest, ASecondCopyEndsAtOnceAndPicturesWorkBesideTheFirst)
{
    QProcess first;
    first.start(QStringLiteral(QUADRILO_BINARY), {});
    ASSERT_TRUE(first.waitForStarted());
    // The first copy holds the lock once it has loaded its window.
    const QString lock = runtime.filePath("talvera/MN_quadrilo.lock");
    for (int wait = 0; wait < 100 && !QFile::exists(lock); ++wait)
        first.waitForFinished(50);
    ASSERT_TRUE(QFile::exists(lock));
    QProcess second;
    second.start(QStringLiteral(QUADRILO_BINARY), {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    const QString picture = runtime.filePath("beside.png");
    EXPECT_EQ(QProcess::execute(QStringLiteral(QUADRILO_BINARY), {"--snapshot", picture}), 0);
    EXPECT_TRUE(QFile::exists(picture));
    EXPECT_EQ(first.state(), QProcess::Running) << "the first copy goes on";
    first.kill();
    first.waitForFinished();
    EXPECT_EQ(QProcess::execute(QStringLiteral(QUADRILO_BINARY), {"--snapshot", picture, "--language-file", "/nonexistent.itl"}),
              2);
}

} // namespace

namespace {

// What a screen reader reads: the displays with their captions and values, the
// label's value, the controls' names and the charts' descriptions, kept up to date.
TEST_F(StartUpTest, AScreenReaderReadsWhatAStudentSees)
{
    Start(QStringLiteral(QUADRILO_SOURCE_DIR "/data/quadrilo.itl"));
    auto text = [](QObject* object, QAccessible::Text kind) {
        return QAccessible::queryAccessibleInterface(object)->text(kind);
    };
    EXPECT_EQ(text(form.RLArea, QAccessible::Name), "Calculated Area 432.5");
    EXPECT_EQ(text(form.RLSoll, QAccessible::Name), "Actual Area 450.0");
    EXPECT_EQ(text(form.NLabSliceWIdth, QAccessible::Name), "Slice Width 50");
    EXPECT_EQ(text(form.SBarSliceWidth, QAccessible::Name), "Slice Width");
    EXPECT_EQ(text(form.RGFunc, QAccessible::Name), "Function");
    EXPECT_EQ(text(form.RC1, QAccessible::Name), "Quadrilo");
    EXPECT_EQ(text(form.RC1, QAccessible::Description), "increasing line, Slice Width 50, Calculated Area 432.5");
    EXPECT_EQ(text(form.RCErr, QAccessible::Description), "increasing line, Slice Width 50, % Error -3.89");
    form.SBarSliceWidth->setValue(7);
    form.RGFunc->findChildren<QRadioButton*>().value(3)->click();
    EXPECT_EQ(text(form.RC1, QAccessible::Description).left(29), "semicircle, Slice Width 7, Ca");
    EXPECT_EQ(text(form.NLabSliceWIdth, QAccessible::Name), "Slice Width 7");
    EXPECT_TRUE(text(form.RLArea, QAccessible::Name).startsWith("Calculated Area 25"));
}

} // namespace

namespace {

// Every text of a window that a user can see or hear: the names, descriptions,
// values and help texts of its visible accessible elements, and the texts,
// titles and tooltips of its visible widgets, each with where it was found.
using TTexts = std::vector<std::pair<std::string, QString>>;

void AccessibleTexts(QAccessibleInterface* element, const std::string& where, TTexts& texts)
{
    if (!element || element->state().invisible)
        return;
    const std::pair<QAccessible::Text, const char*> kinds[] = {
        {QAccessible::Name, "name"}, {QAccessible::Description, "description"},
        {QAccessible::Value, "value"}, {QAccessible::Help, "help"}};
    for (const auto& [kind, name] : kinds)
        texts.emplace_back(where + " " + name, element->text(kind));
    for (int i = 0; i < element->childCount(); ++i)
        AccessibleTexts(element->child(i), where + "/" + std::to_string(i), texts);
}

TTexts TextsOf(QWidget* window)
{
    TTexts texts;
    AccessibleTexts(QAccessible::queryAccessibleInterface(window), window->objectName().toStdString(), texts);
    const char* properties[] = {"windowTitle", "text", "title", "toolTip", "statusTip", "whatsThis", "placeholderText"};
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        if (!widget->isVisibleTo(window) && widget != window)
            continue;
        const std::string where = widget->metaObject()->className() + std::string(" ") + widget->objectName().toStdString();
        for (const char* property : properties)
            if (widget->metaObject()->indexOfProperty(property) >= 0)
                texts.emplace_back(where + " " + property, widget->property(property).toString());
        if (auto* tabs = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                texts.emplace_back(where + " tab " + std::to_string(i), tabs->tabText(i) + tabs->tabToolTip(i));
    }
    return texts;
}

// Names and numbers read the same in every language: the program's name and
// version, web addresses, the axes' variables, numbers and empty texts.
bool NameOrNumber(const QString& text)
{
    static const QStringList names = {"Quadrilo", "Version 1.0", "x", "y"};
    const QString trimmed = text.trimmed();
    bool number = false;
    QString(trimmed).remove(QLatin1Char('%')).toDouble(&number);
    return trimmed.isEmpty() || number || names.contains(trimmed) || trimmed.contains(QLatin1String("://"));
}

// The entries whose German text is the English one, as the translator of the
// dictionary chose ("OK" is German too).
QStringList SameInBothDictionaries()
{
    TLexifon2000 english({}), german({});
    for (auto [translator, file] : {std::pair{&english, "data/quadrilo.itl"}, std::pair{&german, "data/de/quadrilo.itl"}}) {
        QFile dictionary(QStringLiteral(QUADRILO_SOURCE_DIR "/") + QLatin1String(file));
        dictionary.open(QIODevice::ReadOnly);
        translator->LoadFromStream(dictionary);
    }
    QStringList same;
    for (qsizetype i = 0; i < english.Keys.size(); ++i)
        if (german.Translate(english.Keys[i]) == english.Texts[i])
            same << english.Texts[i];
    return same;
}

// The texts of both windows as the program starts with a dictionary, the
// About box shown beside the main window.
std::array<TTexts, 2> StartedTexts(const QString& dictionary)
{
    TFrmAbout about;
    TForm1 form(&about);
    TForm1::TStartOptions options;
    options.Arguments = {QStringLiteral("/opt/quadrilo/quadrilo")};
    options.SingleInstance = false;
    options.ShowAbout = false;
    options.DictionaryFile = dictionary;
    form.Load(options);
    form.setAttribute(Qt::WA_DontShowOnScreen);
    form.show();
    about.setAttribute(Qt::WA_DontShowOnScreen);
    about.show();
    TTexts window = TextsOf(&form);
    form.PageControl1->setCurrentIndex(1);
    for (auto& text : TextsOf(&form))
        window.push_back(std::move(text));
    return {window, TextsOf(&about)};
}

// In German, nothing a user sees or hears in either window (both pages of the
// main window) is left in English, apart from names, numbers and the words the
// German dictionary itself keeps.
TEST(GermanTextsTest, NothingSeenOrHeardStaysEnglish)
{
    TRuntimeFolder runtime;
    const std::array<TTexts, 2> english = StartedTexts(QStringLiteral(QUADRILO_SOURCE_DIR "/data/quadrilo.itl"));
    const std::array<TTexts, 2> german = StartedTexts(QStringLiteral(QUADRILO_SOURCE_DIR "/data/de/quadrilo.itl"));
    const QStringList same = SameInBothDictionaries();
    EXPECT_EQ(same, (QStringList{"Quadrilo", "OK"}));
    QStringList untranslated;
    for (size_t window = 0; window < 2; ++window) {
        ASSERT_EQ(english[window].size(), german[window].size());
        for (size_t i = 0; i < english[window].size(); ++i) {
            const auto& [where, text] = german[window][i];
            ASSERT_EQ(english[window][i].first, where);
            if (english[window][i].second == text && !NameOrNumber(text) && !same.contains(text))
                untranslated << QString::fromStdString(where) + ": " + text;
        }
    }
    EXPECT_EQ(untranslated, QStringList()) << untranslated.join("\n").toStdString();
}

} // namespace
