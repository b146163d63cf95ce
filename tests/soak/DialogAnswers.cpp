#include "DialogAnswers.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace numbrook::testing {

namespace {

using Kind = DialogAnswer::Kind;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

int between(std::mt19937& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

template <typename T> const T& oneOf(std::mt19937& random, const std::vector<T>& items) {
    return items[static_cast<std::size_t>(between(random, 0, int(items.size()) - 1))];
}

DialogAnswer number(const QString& text, double floored) {
    return {text, Kind::Number, floored};
}

// "-3.5" and its floor -4, from a whole part and one or two fraction digits.
DialogAnswer fraction(std::mt19937& random, int whole, bool negative) {
    const int digits = between(random, 1, 2);
    const int fractionPart = digits == 1 ? between(random, 1, 9) : between(random, 1, 99);
    const QString text = QStringLiteral("%1%2.%3")
                             .arg(negative ? QStringLiteral("-") : QString())
                             .arg(whole)
                             .arg(fractionPart, digits, 10, QLatin1Char('0'));
    return number(text, negative ? -whole - 1 : whole);
}

// Not numbers in any locale: asked again.
const std::vector<QString> kGarbage{
    QStringLiteral("abc"),       QStringLiteral("twelve"),   QStringLiteral("12abc"),
    QStringLiteral("--3"),       QStringLiteral("inf"),      QStringLiteral("-inf"),
    QStringLiteral("nan"),       QStringLiteral("NaN"),      QStringLiteral("0x1F"),
    QStringLiteral("1e"),        QStringLiteral("e5"),       QStringLiteral("."),
    QStringLiteral("-"),         QStringLiteral("+"),        QStringLiteral("$5"),
    QStringLiteral("5%"),        QStringLiteral("Infinity"), QStringLiteral("x7"),
    QString::fromUtf8("\u00BD"), QStringLiteral("1.2.3")};

const std::vector<QString> kCancels{QString(), QStringLiteral("   "), QStringLiteral("\t")};

DialogAnswer rangeAnswer(std::mt19937& random) {
    const int pick = between(random, 0, 99);
    if (pick < 30) {
        const int v = between(random, -999, 999);
        return number(QString::number(v), v);
    }
    if (pick < 40) {
        // One draw per statement: the order of draws, and so a replay, must not depend on the
        // compiler's order of evaluation.
        const int size = between(random, 1000, 50000);
        const int v = between(random, 0, 1) ? size : -size;
        return number(QString::number(v), v);
    }
    if (pick < 50)
        return oneOf(random, std::vector<DialogAnswer>{
                                 number(QStringLiteral("1e999"), kInfinity),
                                 number(QStringLiteral("-1e999"), -kInfinity),
                                 number(QStringLiteral("123456789012345678901234567890"), 1.2e29),
                                 number(QStringLiteral("-98765432109876543210"), -9.8e19),
                                 number(QStringLiteral("1e308"), 1e308)});
    if (pick < 62) {
        const int whole = between(random, 0, 60);
        return fraction(random, whole, between(random, 0, 1) == 1);
    }
    if (pick < 70)
        return oneOf(random,
                     std::vector<DialogAnswer>{
                         number(QStringLiteral("2e2"), 200), number(QStringLiteral("-15e-1"), -2),
                         number(QStringLiteral("7E1"), 70), number(QStringLiteral("5e-1"), 0),
                         number(QStringLiteral("+17"), 17), number(QStringLiteral("  42 "), 42),
                         number(QStringLiteral("\t-8"), -8)});
    if (pick < 88)
        return {oneOf(random, kGarbage), Kind::NotANumber, 0};
    return {oneOf(random, kCancels), Kind::Cancel, 0};
}

DialogAnswer shortCountAnswer(std::mt19937& random) {
    const int n = between(random, 1, 5);
    switch (between(random, 0, 5)) {
    case 0:
    case 1:
        return number(QString::number(n), n);
    case 2:
        return fraction(random, n, false);
    case 3:
        return number(QStringLiteral("%1e0").arg(n), n);
    case 4:
        return number(QStringLiteral(" +%1 ").arg(n), n);
    default:
        return number(QStringLiteral("%1e-1").arg(n * 10 + between(random, 0, 9)), n);
    }
}

DialogAnswer countAnswer(std::mt19937& random) {
    const int pick = between(random, 0, 99);
    if (pick < 55)
        return shortCountAnswer(random);
    if (pick < 70)
        return oneOf(random, std::vector<DialogAnswer>{
                                 number(QStringLiteral("0"), 0), number(QStringLiteral("51"), 51),
                                 number(QStringLiteral("-7"), -7), number(QStringLiteral("0.5"), 0),
                                 number(QStringLiteral("50.9"), 50),
                                 number(QStringLiteral("1e999"), kInfinity),
                                 number(QStringLiteral("-1e999"), -kInfinity),
                                 number(QStringLiteral("99999999999999999999"), 1e20)});
    if (pick < 88)
        return {oneOf(random, kGarbage), Kind::NotANumber, 0};
    return {oneOf(random, kCancels), Kind::Cancel, 0};
}

} // namespace

DialogAnswer randomDialogAnswer(std::mt19937& random, AnswerMix mix) {
    switch (mix) {
    case AnswerMix::Range:
        return rangeAnswer(random);
    case AnswerMix::Count:
        return countAnswer(random);
    case AnswerMix::ShortCount:
        return shortCountAnswer(random);
    }
    return {};
}

} // namespace numbrook::testing
