#include "SessionOracle.h"

#include "SessionCountOracle.h"
#include "engine/SettingsCodec.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace numbrook::testing {

namespace {

struct SignText {
    const char16_t* text;
    Sum operation;
};

constexpr SignText kSigns[] = {{u" + ", Sum::Addition},
                               {u" - ", Sum::Subtraction},
                               {u" X ", Sum::Multiplication},
                               {u" \u00F7 ", Sum::Division}};

const QString kGoodTry =
    QStringLiteral("GOOD TRY, YOU WILL DO BETTER NEXT TIME. LET TRY ONE MORE SESSION.");
const QString kVeryGoodTry =
    QStringLiteral("VERY GOOD TRY, YOU WILL DO BETTER NEXT TIME. LET TRY ONE MORE SESSION.");

} // namespace

std::optional<double> readPlainWholeNumber(const QString& text) {
    static const QRegularExpression plain(QStringLiteral("^(0|-?[1-9][0-9]*)$"));
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    return text.toDouble();
}

std::optional<QuestionReading> readQuestion(const QString& question) {
    std::optional<QuestionReading> found;
    for (const SignText& sign : kSigns) {
        const QString signText = QString::fromUtf16(sign.text);
        const QStringList parts = question.split(signText);
        if (parts.size() == 1)
            continue;
        if (found || parts.size() != 2)
            return std::nullopt; // two signs, or one sign twice
        const auto left = readPlainWholeNumber(parts[0]);
        const auto right = readPlainWholeNumber(parts[1]);
        if (!left || !right)
            return std::nullopt;
        QuestionReading reading{sign.operation, *left, *right, 0};
        switch (sign.operation) {
        case Sum::Addition:
            reading.answer = *left + *right;
            break;
        case Sum::Subtraction:
            reading.answer = *left - *right;
            break;
        case Sum::Multiplication:
            reading.answer = *left * *right;
            break;
        case Sum::Division:
            if (*right == 0 || std::fmod(*left, *right) != 0)
                return std::nullopt;
            reading.answer = *left / *right;
            break;
        }
        found = reading;
    }
    return found;
}

ExpectedResults expectedResults(int right, int asked) {
    // right / asked compared with 0.6, 0.7, ... exactly: 10 × right against 6 × asked.
    if (10 * right < 6 * asked)
        return {kGoodTry, {}};
    if (10 * right < 7 * asked)
        return {kVeryGoodTry, {}};
    // Whole percentage, halves up: floor(100 r / n + 1/2).
    const int percent = (200 * right + asked) / (2 * asked);
    const QString letter = 10 * right >= 9 * asked   ? QStringLiteral("A")
                           : 10 * right >= 8 * asked ? QStringLiteral("B")
                                                     : QStringLiteral("C");
    return {QStringLiteral("YOU MADE %1%, YOUR GRADE IS:").arg(percent), letter};
}

QString expectedTimeLine(int elapsedSeconds) {
    const int s = ((elapsedSeconds % 86400) + 86400) % 86400;
    return QStringLiteral("TOTAL TIME ELAPSED : %1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString settingsFileFault(const QByteArray& content) {
    static const QRegularExpression oneLine(
        QStringLiteral("^(0|-?[1-9][0-9]*),(0|-?[1-9][0-9]*),([1-9][0-9]?)\r\n$"));
    const auto match = oneLine.match(QString::fromLatin1(content));
    if (!match.hasMatch())
        return QStringLiteral("not one line of three plain numbers ended by CR LF");
    const int count = match.captured(3).toInt();
    if (!servableCount(count))
        return QStringLiteral("a count the session cannot serve");
    const auto decoded = decodeSettings(content);
    if (!decoded)
        return QStringLiteral("the settings reader refuses it");
    if (decoded->smallest != match.captured(1).toDouble() ||
        decoded->largest != match.captured(2).toDouble() || decoded->count != count)
        return QStringLiteral("the settings reader reads other values");
    return {};
}

} // namespace numbrook::testing
