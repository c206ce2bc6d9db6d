/*
 * Builds an ordered list of language folder names from the locale environment variables.
 * DesktopLanguages takes the first non-empty of LC_ALL, LC_MESSAGES and LANG, and returns nothing
 * for C or POSIX. Otherwise it passes each LANGUAGE entry, then that locale, through AddLanguage.
 * AddLanguage matches the locale pattern and appends the territory-qualified name, then the bare
 * language, skipping names already present.
 */
#include "platform/desktoplanguage.h"

#include <QRegularExpression>

namespace {

// language[_territory][.codeset][@modifier]
const QRegularExpression& LocaleName()
{
    // Built once on first use and shared by every call; capture 1 is the language, 2 the
    // underscore with territory, 3 the dot with codeset and 4 the at-sign with modifier.
    static const QRegularExpression name(
        QStringLiteral("^([a-z]{2,3})(_[A-Za-z0-9]{2,3})?(\\.[A-Za-z0-9_-]+)?(@[A-Za-z0-9_-]+)?$"));
    return name;
}

void AddLanguage(const QString& locale, QStringList& languages)
{
    const QRegularExpressionMatch match = LocaleName().match(locale);
    if (!match.hasMatch())
        return;
    const QString language = match.captured(1);
    const QString territory = match.captured(2);
    // The territory capture keeps its underscore, so "de_AT.UTF-8" adds "de_AT" then "de"; with no
    // territory both names are "de" and the duplicate check keeps one.
    for (const QString& folder : {language + territory, language})
        if (!languages.contains(folder))
            languages << folder;
}

bool IsUntranslated(const QString& locale)
{
    return locale == QLatin1String("C") || locale == QLatin1String("POSIX") || locale.startsWith(QLatin1String("C."));
}

} // namespace

QStringList DesktopLanguages(const TEnvironmentLookup& lookup)
{
    QString locale;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = lookup(variable);
        if (!locale.isEmpty())
            break;
    }
    QStringList languages;
    if (locale.isEmpty() || IsUntranslated(locale))
        return languages;
    // With LANGUAGE=fr:de and LANG=en_GB.UTF-8 the result is fr, de, en_GB, en; LANGUAGE is never
    // read when the locale is empty or untranslated.
    for (const QString& wanted : lookup("LANGUAGE").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        AddLanguage(wanted, languages);
    AddLanguage(locale, languages);
    return languages;
}

QStringList DesktopLanguages()
{
    return DesktopLanguages([](const char* name) { return qEnvironmentVariable(name); });
}
