#include "app/aboutbox.h"
#include "app/mainfrm.h"
#include "charting/graphpane.h"
#include "hostlink/lexifon2000.h"
#include "html/htmlviewer.h"
#include <QLabel>

#include <QBuffer>
#include <QTabBar>
#include <QToolButton>
#include <QFile>
#include <QMetaProperty>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Every text a user can see in a window: text properties of every object, tab
// texts, list items and the charts' axis captions.
QStringList VisibleTexts(QObject* root)
{
    QStringList texts;
    auto walk = [&](auto&& self, QObject* object) -> void {
        const QMetaObject* meta = object->metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (qstrcmp(property.name(), "objectName") == 0)
                continue;
            if (property.metaType().id() == QMetaType::QString)
                texts << property.read(object).toString();
            else if (property.metaType().id() == QMetaType::QStringList)
                texts << property.read(object).toStringList();
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(object))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        if (auto* chart = qobject_cast<TGraphPane*>(object))
            for (int layer = 1; layer <= 4; ++layer)
                texts << chart->ScaleX(layer)->Caption() << chart->ScaleY(layer)->Caption();
        for (QObject* child : object->children())
            self(self, child);
    };
    walk(walk, root);
    return texts;
}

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

// Both shipped dictionaries translate every caption of both windows, and hold
// every key the windows and the start-up ask for: a caption added without its
// entries fails here.
TEST(TranslationTest, TheShippedDictionariesTranslateEveryCaption)
{
    const Dictionary dictionaries[] = {
        {"data/quadrilo.itl", "lgenglish", "Error Function", "% Error", "polynomial"},
        {"data/de/quadrilo.itl", "lggerman", "Fehlerfunktion", "% Fehler", "Polynom"},
    };
    for (const Dictionary& d : dictionaries) {
        QFile file(QStringLiteral(QUADRILO_SOURCE_DIR "/") + QString::fromLatin1(d.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << d.file;
        TLexifon2000 translator({});
        translator.LoadFromStream(file);
        translator.AutoCreateItlFile = true;
        TFrmAbout about;
        TForm1 form(&about);
        translator.TranslateComponent(&form);
        translator.TranslateComponent(&about);
        for (const char* key : {"HomePageURL", "$dlglanguage$", "MMExplain"})
            translator.Translate(QString::fromLatin1(key));
        EXPECT_EQ(translator.MissingEntries, QStringList()) << d.file;
        translator.AutoCreateItlFile = false;
        EXPECT_EQ(WithPrefix(VisibleTexts(&form) + VisibleTexts(&about)), QStringList()) << d.file;
        EXPECT_EQ(translator.Translate("$dlglanguage$"), QString::fromLatin1(d.language));
        EXPECT_EQ(form.PageControl1->tabText(1), QString::fromLatin1(d.errorTab));
        EXPECT_EQ(form.RCErr->Scale1Y()->Caption(), QString::fromLatin1(d.errorAxis));
        EXPECT_EQ(form.RGFuncItems().value(4), QString::fromLatin1(d.lastFunction));

        // The explanation fits the panel: no scrolling, nothing cut off.
        form.HTMLView->LoadFromString(translator.Translate("MMExplain"));
        const QSizeF text = form.HTMLView->document()->size();
        EXPECT_LE(text.height(), form.HTMLView->viewport()->height()) << d.file;
        EXPECT_LE(text.width(), form.HTMLView->viewport()->width()) << d.file;
    }
}

// The translator reaches each caption once, through the components the window
// owns and their published properties: a text that translates to another key
// is not translated again, and what is not published stays as it is.
TEST(TranslationTest, EachCaptionIsTranslatedOnceAndOnlyWhereItIsPublished)
{
    QBuffer dictionary;
    dictionary.setData("[a]=LX_b|$$[b]=c|$$");
    dictionary.open(QIODevice::ReadOnly);
    TLexifon2000 translator({});
    translator.LoadFromStream(dictionary);
    TFrmAbout about;
    TForm1 form(&about);
    TGraphPane& chart = *form.RCErr;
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
    EXPECT_EQ(WithPrefix(VisibleTexts(&form) + VisibleTexts(&about)), QStringList());
    EXPECT_EQ(form.SBExit->text(), "Exit");
    EXPECT_EQ(form.PageControl1->tabText(0), "Quadrilo");
}

} // namespace
