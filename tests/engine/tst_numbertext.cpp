#include "engine/NumberText.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace numbrook;

namespace {
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
} // namespace

class TestNumberText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<double>("expected"); // NaN: not a number

        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QLocale german(QLocale::German, QLocale::Germany);

        QTest::newRow("whole") << "20" << english << 20.0;
        QTest::newRow("blanks around") << "  7  " << english << 7.0;
        QTest::newRow("plus sign") << "+7" << english << 7.0;
        QTest::newRow("negative fraction") << "-3.5" << english << -3.5;
        QTest::newRow("exponent") << "1.5e2" << english << 150.0;
        QTest::newRow("point in a point locale") << "12.7" << english << 12.7;
        QTest::newRow("comma in a comma locale") << "12,7" << german << 12.7;
        QTest::newRow("point in a comma locale falls back to C") << "12.7" << german << 12.7;
        QTest::newRow("comma is no decimal in a point locale") << "12,7" << english << kNotANumber;
        QTest::newRow("overflow is a large number") << "1e999" << english << kInfinity;
        QTest::newRow("negative overflow") << "-1e999" << german << -kInfinity;
        QTest::newRow("overlong digits overflow")
            << QString(400, QLatin1Char('9')) << english << kInfinity;
        QTest::newRow("underflow is zero") << "1e-999" << english << 0.0;
        QTest::newRow("negative underflow in a comma locale") << "-1,5E-999" << german << 0.0;
        QTest::newRow("underflow in a point locale's form in a comma locale")
            << "2.5e-999" << german << 0.0;
        QTest::newRow("underflow without an exponent")
            << QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QStringLiteral("1")
            << english << 0.0;
        QTest::newRow("tiny but held by a double") << "1e-320" << english << 1e-320;
        QTest::newRow("underflow with a tail") << "1e-999abc" << english << kNotANumber;
        QTest::newRow("underflow with a doubled sign") << "1e--999" << english << kNotANumber;
        QTest::newRow("underflow with a broken exponent") << "1e-9.99" << english << kNotANumber;
        QTest::newRow("underflow after a comma in a point locale")
            << "1,5e-999" << english << kNotANumber;
        QTest::newRow("empty") << "" << english << kNotANumber;
        QTest::newRow("only blanks") << "   " << english << kNotANumber;
        QTest::newRow("word") << "abc" << english << kNotANumber;
        QTest::newRow("number with a tail") << "12abc" << english << kNotANumber;
        QTest::newRow("unfinished exponent") << "1.5e" << english << kNotANumber;
        QTest::newRow("spelled infinity") << "inf" << english << kNotANumber;
        QTest::newRow("nan") << "nan" << german << kNotANumber;
        QTest::newRow("hex") << "0x10" << english << kNotANumber;
    }

    void parse() {
        QFETCH(QString, text);
        QFETCH(QLocale, locale);
        QFETCH(double, expected);

        const auto value = parseNumberText(text, locale);
        if (std::isnan(expected)) {
            QVERIFY2(!value, qPrintable(QString::number(value.value_or(0))));
            return;
        }
        QVERIFY2(value, qPrintable(text.left(40)));
        // Exact: QCOMPARE would take any tiny value for zero.
        QVERIFY2(*value == expected, qPrintable(QString::number(*value, 'g', 17)));
    }

    // The one-argument form reads the user's locale first; the test runs in a German locale.
    void userLocaleComesFirst() {
        QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
        QCOMPARE(parseNumberText(QStringLiteral("12,7")), std::optional<double>(12.7));
        QCOMPARE(parseNumberText(QStringLiteral("12.7")), std::optional<double>(12.7));
    }

    void plain_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");

        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("negative") << -20.0 << "-20";
        QTest::newRow("largest dialog value") << 999.0 << "999";
        QTest::newRow("no exponent for big values") << 1e14 << "100000000000000";
        QTest::newRow("no grouping") << 1234567.0 << "1234567";
        QTest::newRow("fraction with a point") << 12.5 << "12.5";
        QTest::newRow("small fraction without exponent") << 0.0001 << "0.0001";
    }

    void plain() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(plainDecimal(value), text);
    }
};

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
