#include "platform/desktoplanguage.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

TEST(DesktopLanguageTest, TheUsualPrecedenceOfTheLocaleVariables)
{
    struct Case {
        QMap<QString, QString> environment;
        QStringList languages;
    };
    const Case cases[] = {
        {{}, {}},
        {{{"LANG", "fr_FR.UTF-8"}}, {"fr_FR", "fr"}},
        {{{"LANG", "de"}}, {"de"}},
        {{{"LANG", "it_IT@euro"}}, {"it_IT", "it"}},
        {{{"LANG", "es_ES.ISO-8859-15@euro"}}, {"es_ES", "es"}},
        {{{"LC_MESSAGES", "de_AT.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, {"de_AT", "de"}},
        {{{"LC_ALL", "es_ES.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, {"es_ES", "es"}},
        // LANGUAGE comes first, with its list in order, before the locale itself ...
        {{{"LANGUAGE", "it:de"}, {"LANG", "fr_FR.UTF-8"}}, {"it", "de", "fr_FR", "fr"}},
        {{{"LANGUAGE", "::de_CH:"}, {"LANG", "de_DE.UTF-8"}}, {"de_CH", "de", "de_DE"}},
        // ... but the C locale asks for the untranslated program, LANGUAGE or not.
        {{{"LANGUAGE", "de"}, {"LANG", "C.UTF-8"}}, {}},
        {{{"LANGUAGE", "de"}, {"LC_ALL", "POSIX"}, {"LANG", "de_DE.UTF-8"}}, {}},
        {{{"LANGUAGE", "de"}}, {}},
        // An empty variable counts as unset.
        {{{"LC_ALL", ""}, {"LANG", "it_IT.UTF-8"}}, {"it_IT", "it"}},
        // What is no language code never names a folder.
        {{{"LANG", "../../etc"}}, {}},
        {{{"LANGUAGE", "fr/../..:de"}, {"LANG", "en_US.UTF-8"}}, {"de", "en_US", "en"}},
    };
    for (const Case& test : cases) {
        const QStringList languages =
            DesktopLanguages([&](const char* name) { return test.environment.value(QString::fromLatin1(name)); });
        EXPECT_EQ(languages, test.languages) << QStringList(test.environment.keys()).join(' ').toStdString() << " = "
                                             << QStringList(test.environment.values()).join(' ').toStdString();
    }
}

} // namespace
