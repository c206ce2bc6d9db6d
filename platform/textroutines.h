#pragma once

#include <QString>

class QIODevice;

// Positions are 1-based, as the dictionary code that uses these counts them.

// Where the N-th match at or after Start begins, or 0 if there is none; matches
// do not overlap, and out-of-range Start and N are forgiven, not errors.
int FindNthText(const QString& Pattern, const QString& Text, int Start, bool IgnoreCase, int N);

// Replaces every occurrence of Pattern; the search resumes just after each
// inserted Replacement, so inserted text is never searched again.
QString ReplaceAllText(const QString& Text, const QString& Pattern, const QString& Replacement,
                       bool IgnoreCase);

// One record of a delimited file without reading the whole file: blocks of 256
// bytes (Windows-1252) until Delimiter shows up, compared in lower case. Found
// is 0 with the text through the delimiter and the stream just behind it, -1
// when the stream ended first. A failing read raises EReadError.
QString ReadStreamUntil(QIODevice& Stream, const QString& Delimiter, int& Found);

void SwapInt(int& a, int& b);
void SwapReal(double& a, double& b);
