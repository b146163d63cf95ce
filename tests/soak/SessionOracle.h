#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace numbrook::testing {

// What the screens must show, worked out from what the pupil saw and did, in whole-number
// arithmetic of its own: the soak compares the program against this, not against itself.

enum class Sum { Addition, Subtraction, Multiplication, Division };

struct QuestionReading {
    Sum operation = Sum::Addition;
    double left = 0;
    double right = 0;
    double answer = 0;
};

// "-3 X 7" → multiplication, -21. Nullopt when the text is not one plain sum of two whole
// numbers, or a division that does not come out whole.
std::optional<QuestionReading> readQuestion(const QString& question);

// A label's text as the number it shows, when it is a plain decimal whole number.
std::optional<double> readPlainWholeNumber(const QString& text);

struct ExpectedResults {
    QString banner;
    QString gradeLetter;
};

// The banner and grade of `right` first answers right out of `asked` cards.
ExpectedResults expectedResults(int right, int asked);

// "TOTAL TIME ELAPSED : hh:mm:ss"; a session that passes midnight counts on.
QString expectedTimeLine(int elapsedSeconds);

// The settings file as the program must leave it: exactly one line of three plain decimals
// (a count of 1 to 50), ended by CR LF, that the reader accepts. The reason it is not, or an
// empty text.
QString settingsFileFault(const QByteArray& content);

} // namespace numbrook::testing
