#pragma once

#include <QString>

// Number to text with a field width and a number of decimals, independent of the
// locale (the decimal separator is always ".").
// - Decimals >= 0: fixed notation with exactly that many decimals (at most 216),
//   right-aligned in |Width| characters; magnitudes from 1e36 on use the
//   exponent form below with field width |Width| + 2.
// - Decimals == -2: " d.dddE+0003" with |Width| + 2 characters and |Width| - 6
//   significant digits (2 .. 18), the exponent then shortened to two digits; an
//   exponent of 100 or more turns every character into "*".
// - Other negative Decimals: the exponent form in |Width| characters, exponent unshortened.
// - Width < 0 pads with zeros instead of spaces ("-00012.5").
// Digits come from an 18-digit decimal expansion rounded with ties away from zero.
// Infinity and NaN give "+Inf", "-Inf" and "Nan", right-aligned with spaces.
QString FormatFixed(int Width, int Decimals, long double Value);
