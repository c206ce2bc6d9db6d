#pragma once

#include <QString>

class QTextStream;

// `quadrilo --table F`: for function F one line per slice width 1 .. 200 with
// the width, the displayed area and the percent error (4 decimals), tab-separated.
// Returns the exit status: 0, or 2 with a message on `err` for a bad F.
int PrintErrorTable(const QString& functionArgument, QTextStream& out, QTextStream& err);
