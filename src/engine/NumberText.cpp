#include "engine/NumberText.h"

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

bool containsNonZeroDigit(const QString& text) {
    for (const QChar c : text) {
        if (c.isDigit() && c.digitValue() != 0)
            return true;
    }
    return false;
}

// Every digit turned into the zero of its own script, so the text keeps its form.
QString withDigitsZeroed(QString text) {
    for (QChar& c : text) {
        if (c.isDigit())
            c = QChar(c.unicode() - c.digitValue());
    }
    return text;
}

// QLocale reports an overflow as a failure that still carries the signed infinity; that is a
// number, only too large. Spelled-out infinities and NaN are no answer a pupil means.
//
// A number too close to zero for a double ("1e-999") fails with 0, exactly like text that is
// no number at all. The same text with all its digits zeroed is read only when its form is
// right; then the tiny number is a zero like it, as any number that small would round to.
std::optional<double> convert(const QLocale& locale, const QString& text) {
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    if (std::isnan(value))
        return std::nullopt;
    if (std::isinf(value))
        return containsDigit(text) ? std::optional<double>(value) : std::nullopt;
    if (ok)
        return value;
    if (value == 0 && containsNonZeroDigit(text)) {
        bool zeroRead = false;
        const double zero = locale.toDouble(withDigitsZeroed(text), &zeroRead);
        if (zeroRead && zero == 0)
            return zero;
    }
    return std::nullopt;
}

} // namespace

std::optional<double> parseNumberText(const QString& text) {
    return parseNumberText(text, QLocale());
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
