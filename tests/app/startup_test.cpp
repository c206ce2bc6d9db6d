#include "app/aboutbox.h"
#include "app/mainfrm.h"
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
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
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

    // The keyboard order: the slice width, the functions, the tabs, the buttons.
    QStringList order;
    QWidget* w = form.SBarSliceWidth;
    for (int i = 0; i < 40 && order.size() < 4; ++i, w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus))
            continue;
        const QString kind = w == form.SBarSliceWidth ? "slice width"
            : qobject_cast<QRadioButton*>(w)          ? "functions"
            : w == form.PageControl1 || form.PageControl1->isAncestorOf(w) ? "tabs"
            : w == form.SBExit || w == form.SBAbout   ? "buttons"
                                                      : w->metaObject()->className();
        if (order.isEmpty() || order.last() != kind)
            order << kind;
    }
    EXPECT_EQ(order, (QStringList{"slice width", "functions", "tabs", "buttons"}));
}

} // namespace
