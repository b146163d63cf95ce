#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace numbrook {

// Reads a number the way a person types it: first in the user's own locale (the program's
// default locale: the system's, or that of the language chosen with --lang), then in the C
// locale, so "12.7" always works and "12,7" works where the comma is the decimal separator.
// Blanks around the number, a sign, a fraction and an exponent are accepted. A number too large
// for a double comes back as an infinity of its sign so callers clamp it like any big value; one
// too close to zero for a double comes back as zero, as a tiny number rounds. NaN and words
// such as "inf" are not numbers.
std::optional<double> parseNumberText(const QString& text);
std::optional<double> parseNumberText(const QString& text, const QLocale& userLocale);

// A number as the program writes it everywhere: minus sign when negative, no plus sign, no
// separators, no exponent, a point before a fraction when there is one, and zero always "0".
QString plainDecimal(double wholeNumber);

} // namespace numbrook
