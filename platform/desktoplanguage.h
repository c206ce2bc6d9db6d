#pragma once

#include <QStringList>
#include <functional>

// Reads an environment variable; empty when it is unset.
using TEnvironmentLookup = std::function<QString(const char* name)>;

// The languages the desktop asks for, most wanted first, as names of language
// folders: "fr_FR" then "fr" for fr_FR.UTF-8@euro. The usual precedence: the
// messages locale is the first set of LC_ALL, LC_MESSAGES and LANG; the list in
// LANGUAGE comes before it, unless that locale is C or POSIX, which asks for the
// untranslated program (an empty list, as when nothing is set). Names that are
// no language code (a path, say) are left out.
QStringList DesktopLanguages(const TEnvironmentLookup& lookup);
QStringList DesktopLanguages(); // from this process's environment
