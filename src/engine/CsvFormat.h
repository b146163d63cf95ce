#pragma once

#include <QList>
#include <QString>
#include <variant>

namespace numbrook {

// One cell of a spreadsheet row: a number stays a number, anything else is text. An empty
// cell is empty text.
using CsvCell = std::variant<QString, double>;

// A cell as RFC 4180 writes it. Text that a spreadsheet would run as a formula (it begins with
// =, +, -, @, a tab or a carriage return) gets a leading apostrophe, so it is shown as text, and
// so does such a part after a semicolon or a line break, where spreadsheets that split on
// semicolons begin a cell;
// text holding a comma, a semicolon, a double quote, a line feed or a carriage return is
// quoted, its quotes doubled. Numbers are written with a point and without separators or exponent.
QString csvCell(const CsvCell& cell);

// A whole line: the cells separated by commas and ended by CR LF.
QString csvRow(const QList<CsvCell>& cells);

} // namespace numbrook
