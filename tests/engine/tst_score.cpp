#include "engine/Score.h"

#include <QTest>

using namespace numbrook;

class ScoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bandsGoByTheExactFraction_data();
    void bandsGoByTheExactFraction();
    void elapsedTime_data();
    void elapsedTime();
    void linesReadAsDesigned();
    void dateLineInTheSystemsShortFormat_data();
    void dateLineInTheSystemsShortFormat();
};

void ScoreTest::bandsGoByTheExactFraction_data() {
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("letter");
    const QString goodTry =
        QStringLiteral("GOOD TRY, YOU WILL DO BETTER NEXT TIME. LET TRY ONE MORE SESSION.");
    const QString veryGoodTry =
        QStringLiteral("VERY GOOD TRY, YOU WILL DO BETTER NEXT TIME. LET TRY ONE MORE SESSION.");
    QTest::newRow("7 of 10") << 7 << 10 << "YOU MADE 70%, YOUR GRADE IS:" << 20.0 << "C";
    QTest::newRow("6 of 10") << 6 << 10 << veryGoodTry << 14.0 << "";
    QTest::newRow("5 of 10") << 5 << 10 << goodTry << 14.0 << "";
    QTest::newRow("8 of 10") << 8 << 10 << "YOU MADE 80%, YOUR GRADE IS:" << 20.0 << "B";
    QTest::newRow("9 of 10") << 9 << 10 << "YOU MADE 90%, YOUR GRADE IS:" << 20.0 << "A";
    QTest::newRow("10 of 10") << 10 << 10 << "YOU MADE 100%, YOUR GRADE IS:" << 20.0 << "A";
    // 0.7954…: shows 80% but stays in the C band.
    QTest::newRow("35 of 44") << 35 << 44 << "YOU MADE 80%, YOUR GRADE IS:" << 20.0 << "C";
    QTest::newRow("0 of 1") << 0 << 1 << goodTry << 14.0 << "";
    QTest::newRow("1 of 8") << 1 << 8 << goodTry << 14.0 << "";
    QTest::newRow("2 of 3") << 2 << 3 << veryGoodTry << 14.0 << "";
}

void ScoreTest::bandsGoByTheExactFraction() {
    QFETCH(int, right);
    QFETCH(int, asked);
    QFETCH(QString, banner);
    QFETCH(double, points);
    QFETCH(QString, letter);
    const SessionResult result = scoreSession(right, asked);
    QCOMPARE(result.banner, banner);
    QCOMPARE(result.bannerPoints, points);
    QCOMPARE(result.gradeLetter, letter);
    QCOMPARE(result.score, double(right) / asked);
}

void ScoreTest::elapsedTime_data() {
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QString>("shown");
    QTest::newRow("3 min 7 s") << QTime(9, 0, 0) << QTime(9, 3, 7) << "00:03:07";
    QTest::newRow("none") << QTime(9, 0, 0) << QTime(9, 0, 0) << "00:00:00";
    QTest::newRow("hours") << QTime(8, 15, 0) << QTime(10, 20, 5) << "02:05:05";
    QTest::newRow("across midnight") << QTime(23, 58, 30) << QTime(0, 1, 0) << "00:02:30";
}

void ScoreTest::elapsedTime() {
    QFETCH(QTime, start);
    QFETCH(QTime, now);
    QFETCH(QString, shown);
    QCOMPARE(elapsedText(start, now), shown);
}

void ScoreTest::linesReadAsDesigned() {
    QCOMPARE(percentText(0.125), QStringLiteral("13%"));
    QCOMPARE(percentText(0.0), QStringLiteral("0%"));
    QCOMPARE(percentText(0.845), QStringLiteral("85%"));
    QCOMPARE(timeLine(QTime(9, 0), QTime(9, 3, 7)),
             QStringLiteral("TOTAL TIME ELAPSED : 00:03:07"));
    QCOMPARE(questionLine(50), QStringLiteral("TOTAL NUMBER OF QUESTION : 50"));
}

void ScoreTest::dateLineInTheSystemsShortFormat_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("american");
    QTest::addColumn<QString>("german");
    QTest::newRow("two-digit day and month") << QDate(2026, 12, 22) << "TODAY'S DATE : 12/22/26"
                                             << "TODAY'S DATE : 22.12.26";
    QTest::newRow("one-digit day and month") << QDate(2026, 3, 5) << "TODAY'S DATE : 3/5/26"
                                             << "TODAY'S DATE : 05.03.26";
    QTest::newRow("new year's day") << QDate(2027, 1, 1) << "TODAY'S DATE : 1/1/27"
                                    << "TODAY'S DATE : 01.01.27";
}

// The test command runs this once with LC_ALL=en_US.UTF-8 and once with de_DE.UTF-8.
void ScoreTest::dateLineInTheSystemsShortFormat() {
    QFETCH(QDate, today);
    QFETCH(QString, american);
    QFETCH(QString, german);
    const QString system = qEnvironmentVariable("LC_ALL");
    if (system == QLatin1String("en_US.UTF-8"))
        QCOMPARE(dateLine(today), american);
    else if (system == QLatin1String("de_DE.UTF-8"))
        QCOMPARE(dateLine(today), german);
    else
        QFAIL("run with LC_ALL=en_US.UTF-8 or LC_ALL=de_DE.UTF-8");
}

QTEST_APPLESS_MAIN(ScoreTest)
#include "tst_score.moc"
