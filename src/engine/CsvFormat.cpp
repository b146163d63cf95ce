#include "engine/CsvFormat.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace numbrook {

namespace {

bool startsLikeFormula(QStringView text) {
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return true;
    default:
        return false;
    }
}

QString numberText(double value) {
    if (!std::isfinite(value))
        return {};
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    // Fifteen significant digits hold every number the drill makes without the binary noise
    // (0.1 stays 0.1); the C locale keeps the point whatever the user's locale.
    const int wholeDigits = static_cast<int>(std::ceil(std::log10(std::fabs(value))));
    QString text = QLocale::c().toString(value, 'f', std::clamp(15 - wholeDigits, 0, 20));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

} // namespace

QString csvCell(const CsvCell& cell) {
    if (const double* number = std::get_if<double>(&cell))
        return numberText(*number);
    // A spreadsheet that splits on semicolons starts a cell after each one and a row after each
    // line break, whatever the quotes around them (it reads quotes only at the start of one of
    // its own cells): those starts get the apostrophe too.
    const QString& given = std::get<QString>(cell);
    QString text;
    text.reserve(given.size() + 1);
    for (qsizetype i = 0; i < given.size(); ++i) {
        const bool cellStart = i == 0 || given.at(i - 1) == QLatin1Char(';') ||
                               given.at(i - 1) == QLatin1Char('\n') ||
                               given.at(i - 1) == QLatin1Char('\r');
        if (cellStart && startsLikeFormula(QStringView(given).mid(i)))
            text += QLatin1Char('\'');
        text += given.at(i);
    }
    // The semicolon too: spreadsheets in German and French locales split on it, and the part
    // after one would be a cell of its own, run as a formula when it starts like one.
    const bool needsQuotes = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('"') ||
               c == QLatin1Char('\n') || c == QLatin1Char('\r');
    });
    if (!needsQuotes)
        return text;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString csvRow(const QList<CsvCell>& cells) {
    QString line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(',');
        line += csvCell(cells.at(i));
    }
    return line + QStringLiteral("\r\n");
}

} // namespace numbrook
