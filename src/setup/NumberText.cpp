#include "setup/NumberText.h"

#include <cmath>

namespace numbrook {

namespace {

bool containsDigit(const QString& text) {
    for (const QChar c : text) {
        if (c.isDigit())
            return true;
    }
    return false;
}

// QLocale reports an overflow as a failure that still carries the signed infinity; that is a
// number, only too large. Spelled-out infinities and NaN are no answer a pupil means.
std::optional<double> convert(const QLocale& locale, const QString& text) {
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    if (std::isnan(value))
        return std::nullopt;
    if (std::isinf(value))
        return containsDigit(text) ? std::optional<double>(value) : std::nullopt;
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> parseNumberText(const QString& text) {
    return parseNumberText(text, QLocale::system());
}

std::optional<double> parseNumberText(const QString& text, const QLocale& userLocale) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (const auto value = convert(userLocale, trimmed))
        return value;
    return convert(QLocale::c(), trimmed);
}

QString plainDecimal(double wholeNumber) {
    if (wholeNumber == 0) // also -0, which would otherwise read "-0"
        return QStringLiteral("0");
    return QString::number(wholeNumber, 'f', QLocale::FloatingPointShortest);
}

} // namespace numbrook
