/*
 * Tests that the TLexifon2000 translator and the shipped dictionaries together cover both windows.
 * Each test loads a dictionary into a fresh translator, builds a TForm1 with its TFrmAbout and
 * translates both through TranslateComponent before inspecting them. VisibleTexts gathers every
 * string a window exposes, WithPrefix keeps those still marked LX_, and TextWidth measures
 * captions that the program's own controls draw. The Shipped table drives the per-language loops,
 * and a small in-memory dictionary probes what gets translated and how often.
 */
#include "app/aboutbox.h"
#include "app/mainfrm.h"
#include "charting/graphpane.h"
#include "hostlink/lexifon2000.h"
#include "html/htmlviewer.h"
#include "platform/bitmap.h"
#include "widgets/numpanel.h"

#include <QBuffer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QToolButton>
#include <QMetaProperty>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Every text a user can see in a window: text properties of every object, tab
// texts, list items and the charts' axis captions.
QStringList VisibleTexts(QObject* root)
{
    // Filled depth first, each object before its children.
    QStringList texts;
    // A generic lambda cannot name itself, so it receives itself as self in order to recurse
    // through the object tree.
    auto walk = [&](auto&& self, QObject* object) -> void {
        const QMetaObject* meta = object->metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            // objectName is a string property but an identifier rather than a caption, so it is
            // left out.
            if (qstrcmp(property.name(), "objectName") == 0)
                continue;
            // Only QString and QStringList properties count; a string list adds each of its
            // entries.
            if (property.metaType().id() == QMetaType::QString)
                texts << property.read(object).toString();
            else if (property.metaType().id() == QMetaType::QStringList)
                texts << property.read(object).toStringList();
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(object))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        // Axis captions live in the chart's scale objects rather than in Qt properties. Only
        // layers 1 to 4 are read, the layers the translator reaches; layer 5 stays untranslated in
        // a later test.
        if (auto* chart = qobject_cast<TGraphPane*>(object))
            for (int layer = 1; layer <= 4; ++layer)
                texts << chart->ScaleX(layer)->Caption() << chart->ScaleY(layer)->Caption();
        for (QObject* child : object->children())
            self(self, child);
    };
    walk(walk, root);
    return texts;
}

// Keeps the texts that still begin with LX_, the mark of a caption the translator has not
// replaced; an empty result means everything was translated.
QStringList WithPrefix(const QStringList& texts)
{
    QStringList found;
    for (const QString& text : texts)
        if (text.startsWith(QLatin1String("LX_")))
            found << text;
    return found;
}

struct Dictionary {
    const char* file;
    const char* language;
    const char* errorTab;
    const char* errorAxis;
    const char* lastFunction;
};

const Dictionary Shipped[] = {
    {"data/quadrilo.itl", "lgenglish", "Error Function", "% Error", "polynomial"},
    {"data/de/quadrilo.itl", "lggerman", "Fehlerfunktion", "% Fehler", "Polynom"},
    {"data/fr/quadrilo.itl", "lgfrench", "Courbe d'erreur", "Erreur en %", "polyn\u00F4me"},
    {"data/es/quadrilo.itl", "lgspanish", "Curva de error", "% de error", "polinomio"},
    {"data/it/quadrilo.itl", "lgitalian", "Curva dell'errore", "Errore %", "polinomio"},
};

QString SourcePath(const char* file)
{
    return QStringLiteral(QUADRILO_SOURCE_DIR "/") + QString::fromLatin1(file);
}

// On failure, ASSERT_TRUE ends only this function, and the calling test then carries on with an
// empty translator.
void Load(TLexifon2000& translator, const char* file)
{
    QFile stream(SourcePath(file));
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly)) << file;
    translator.LoadFromStream(stream);
}

// Every shipped dictionary translates every caption of both windows, and holds
// every key the windows and the start-up ask for: a caption added without its
// entries fails here.
TEST(TranslationTest, TheShippedDictionariesTranslateEveryCaption)
{
    for (const Dictionary& d : Shipped) {
        TLexifon2000 translator({});
        Load(translator, d.file);
        // This is switched on only around translating both windows and the three start-up keys.
        // MissingEntries must be empty afterwards, so a caption or key that the file lacks fails
        // the test.
        translator.AutoCreateItlFile = true;
        TFrmAbout about;
        TForm1 form(&about);
        translator.TranslateComponent(&form);
        translator.TranslateComponent(&about);
        // These keys are looked up by name rather than reached through a component, so they are
        // asked for explicitly.
        for (const char* key : {"HomePageURL", "$dlglanguage$", "MMExplain"})
            translator.Translate(QString::fromLatin1(key));
        EXPECT_EQ(translator.MissingEntries, QStringList()) << d.file;
        translator.AutoCreateItlFile = false;
        EXPECT_EQ(WithPrefix(VisibleTexts(&form) + VisibleTexts(&about)), QStringList()) << d.file;
        EXPECT_EQ(translator.Translate("$dlglanguage$"), QString::fromLatin1(d.language));
        EXPECT_EQ(form.PageControl1->tabText(1), QString::fromUtf8(d.errorTab));
        EXPECT_EQ(form.RCErr->Scale1Y()->Caption(), QString::fromUtf8(d.errorAxis));
        EXPECT_EQ(form.RGFuncItems().value(4), QString::fromUtf8(d.lastFunction));
    }
}

// Every dictionary holds exactly the keys of the English one, none of its
// texts is a caption left untranslated, and the file is Windows-1252 text with
// CR LF line ends, like the others.
TEST(TranslationTest, EveryDictionaryHoldsTheKeysOfTheEnglishOne)
{
    TLexifon2000 english({});
    Load(english, Shipped[0].file);
    // The set drops repeats: English keys a, b, a give a set of 2 against 3 keys, and the
    // assertion stops the test.
    const QSet<QString> keys(english.Keys.begin(), english.Keys.end());
    ASSERT_EQ(keys.size(), english.Keys.size()) << "a key given twice";
    for (const Dictionary& d : Shipped) {
        TLexifon2000 translator({});
        Load(translator, d.file);
        EXPECT_EQ(QSet<QString>(translator.Keys.begin(), translator.Keys.end()), keys) << d.file;
        // Set equality alone would accept a repeated key, so the raw count must match as well.
        EXPECT_EQ(translator.Keys.size(), keys.size()) << d.file << ": a key given twice";
        // A text holding LX_ would be a caption reference left in place; a blank one would show
        // nothing.
        for (const QString& text : translator.Texts) {
            EXPECT_FALSE(text.contains(QLatin1String("LX_"))) << d.file << ": " << text.toStdString();
            EXPECT_FALSE(text.trimmed().isEmpty()) << d.file;
        }
        QFile file(SourcePath(d.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Every LF must belong to a CR LF pair, and on the next line every CR must too. A file
        // ending in a lone LF counts two LFs against one pair and fails here; one ending in a lone
        // CR fails below.
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << d.file << ": a line end without CR";
        EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n")) << d.file << ": a CR without LF";
        for (const char undefined : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'})
            EXPECT_FALSE(bytes.contains(undefined)) << d.file << ": a byte that Windows-1252 leaves undefined";
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << d.file << ": UTF-8, not Windows-1252";
    }
}

// Measures text on a bitmap canvas set to the given font, for captions that the program's own
// controls draw rather than Qt's layouts; the 1 by 1 bitmap only carries that canvas.
int TextWidth(const TFont& font, const QString& text)
{
    TBitmap measure;
    measure.SetSize(1, 1);
    measure.Canvas().Font() = font;
    return measure.Canvas().TextWidth(text);
}

// In every language each caption fits its control, as the window and the
// About box lay them out: nothing is cut off, nothing runs into its neighbour.
TEST(TranslationTest, TheTextsFitTheirControls)
{
    for (const Dictionary& d : Shipped) {
        TLexifon2000 translator({});
        Load(translator, d.file);
        TFrmAbout about;
        TForm1 form(&about);
        translator.TranslateComponent(&form);
        translator.TranslateComponent(&about);
        // The explanation comes from a key rather than a caption, so it is loaded by hand before
        // its fit in the panel is measured below.
        form.HTMLView->LoadFromString(translator.Translate("MMExplain"));
        // The window is shown without appearing on screen, so the sizes and layouts measured below
        // are the real ones.
        form.setAttribute(Qt::WA_DontShowOnScreen);
        form.show();
        about.setAttribute(Qt::WA_DontShowOnScreen);
        about.show();
        const std::string in = d.file;

        for (QWidget* button : {static_cast<QWidget*>(form.SBExit), static_cast<QWidget*>(form.SBAbout),
                                static_cast<QWidget*>(about.BButOK)})
            EXPECT_LE(button->sizeHint().width(), button->width()) << in << ": " << button->objectName().toStdString();
        for (QRadioButton* item : form.RGFunc->findChildren<QRadioButton*>())
            EXPECT_LE(item->sizeHint().width(), item->width()) << in << ": " << item->text().toStdString();
        // The title must fit with 16 pixels to spare: a 150-pixel title needs a box at least 166
        // wide.
        EXPECT_LE(form.RGFunc->fontMetrics().horizontalAdvance(form.RGFunc->title()) + 16, form.RGFunc->width()) << in;
        for (QLabel* label : {form.Label2, form.Label3})
            EXPECT_LE(label->x() + label->sizeHint().width(), form.Panel2->width() - 6) << in << ": " << label->text().toStdString();
        // The caption stands right-justified before the value field, 5 pixels off it.
        const TNumPanel& width = *form.NLabSliceWIdth;
        // A caption 90 pixels wide needs a LeftSpace of at least 95.
        EXPECT_LE(TextWidth(width.Font(), width.LeftText()) + 5, width.LeftSpace()) << in;
        EXPECT_LE(form.PageControl1->findChild<QTabBar*>()->sizeHint().width(), form.PageControl1->width()) << in;
        for (DIdivaProps* axis : {static_cast<DIdivaProps*>(form.RCErr->Scale1X()), static_cast<DIdivaProps*>(form.RCErr->Scale1Y())})
            EXPECT_LE(TextWidth(axis->Font(), axis->Caption()), form.RCErr->width() / 2) << in;
        EXPECT_LE(about.LblHomePage->sizeHint().width(), about.LblHomePage->width()) << in;

        // The explanation fits the panel: no scrolling, nothing cut off.
        const QSizeF text = form.HTMLView->document()->size();
        EXPECT_LE(text.height(), form.HTMLView->viewport()->height()) << in;
        EXPECT_LE(text.width(), form.HTMLView->viewport()->width()) << in;
    }
}

// The translator reaches each caption once, through the components the window
// owns and their published properties: a text that translates to another key
// is not translated again, and what is not published stays as it is.
TEST(TranslationTest, EachCaptionIsTranslatedOnceAndOnlyWhereItIsPublished)
{
    QBuffer dictionary;
    // Key a translates to LX_b and key b to c. A caption LX_a translated twice would end as c, so
    // finding LX_b proves a single pass.
    dictionary.setData("[a]=LX_b|$$[b]=c|$$");
    dictionary.open(QIODevice::ReadOnly);
    TLexifon2000 translator({});
    translator.LoadFromStream(dictionary);
    TFrmAbout about;
    TForm1 form(&about);
    TGraphPane& chart = *form.RCErr;
    // The same caption goes into places the translator should reach and places it should not, and
    // the two lists below check each.
    chart.Scale1X()->SetCaption("LX_a");
    chart.Scale4Y()->SetCaption("LX_a");
    chart.ScaleX(5)->SetCaption("LX_a");
    chart.TextLabel(1)->SetCaption("LX_a");
    chart.BackGroundImg()->SetName("LX_a");
    form.Label2->setText("LX_a");
    form.PageControl1->setTabText(1, "LX_a");
    form.PageControl1->tabBar()->setToolTip("LX_a");
    form.SetRGFuncItems({"LX_a"});
    about.LblAuthor->setText("LX_a");
    translator.TranslateComponent(&form);
    translator.TranslateComponent(&about);

    const std::pair<const char*, QString> published[] = {
        {"x axis caption", chart.Scale1X()->Caption()}, {"layer 4 y axis caption", chart.Scale4Y()->Caption()},
        {"label", form.Label2->text()},                {"tab", form.PageControl1->tabText(1)},
        {"radio item", form.RGFuncItems().value(0)},   {"About box label", about.LblAuthor->text()},
    };
    for (const auto& [what, text] : published)
        EXPECT_EQ(text.toStdString(), "LX_b") << what;
    const std::pair<const char*, QString> unpublished[] = {
        {"layer 5 x axis caption", chart.ScaleX(5)->Caption()},
        {"layer 5 x ruler", chart.RulerX(5)->Caption()},
        {"text label", chart.TextLabel(1)->Caption()},
        {"background image name", chart.BackGroundImg()->Name()},
        {"a part Qt builds inside the tab control", form.PageControl1->tabBar()->toolTip()},
    };
    for (const auto& [what, text] : unpublished)
        EXPECT_EQ(text.toStdString(), "LX_a") << what;
    EXPECT_EQ(chart.RulerX(1)->Caption(), "LX_b") << "the ruler draws the translated caption";
}

TEST(TranslationTest, WithoutADictionaryCaptionsLoseTheirPrefix)
{
    TLexifon2000 translator({});
    TFrmAbout about;
    TForm1 form(&about);
    translator.TranslateComponent(&form);
    translator.TranslateComponent(&about);
    // Even with nothing loaded, each caption comes out without its LX_ prefix, and the two checks
    // below show this by example.
    EXPECT_EQ(WithPrefix(VisibleTexts(&form) + VisibleTexts(&about)), QStringList());
    EXPECT_EQ(form.SBExit->text(), "Exit");
    EXPECT_EQ(form.PageControl1->tabText(0), "Quadrilo");
}

} // namespace
