#pragma once

#include <QString>

class QIODevice;

// Positions are 1-based, as the dictionary code that uses these counts them.

// The position of the N-th occurrence of Pattern in Text at or after Start
// (Start below 1 counts as 1), occurrences counted without overlap; 0 when there
// are fewer than N or N < 1. IgnoreCase compares both in lower case.
int FindNthText(const QString& Pattern, const QString& Text, int Start, bool IgnoreCase, int N);

// Replaces every occurrence of Pattern; the search resumes just after each
// inserted Replacement, so inserted text is never searched again.
QString ReplaceAllText(const QString& Text, const QString& Pattern, const QString& Replacement,
                       bool IgnoreCase);

// Reads blocks of 256 bytes (as Windows-1252 characters) from the stream's position
// until the buffer contains Delimiter (compared in lower case) or the stream
// ends. Found: 0 and the text up to and including the delimiter, with the stream
// on the first byte after it; -1 when the delimiter never came. A read that
// fails raises EReadError.
QString ReadStreamUntil(QIODevice& Stream, const QString& Delimiter, int& Found);

void SwapInt(int& a, int& b);
void SwapReal(double& a, double& b);
