#include "HistoryFixtures.h"
#include "SkipOutsideCi.h"
#include "history/HistoryExport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;

namespace {

// Reads a CSV file with Python's csv module and prints its rows as JSON, each cell as the
// spreadsheet would take it: a number where float() reads the cell, else the text.
const char kReader[] = R"(
import csv, json, sys
rows = []
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    for row in csv.reader(f):
        cells = []
        for cell in row:
            try:
                cells.append(float(cell))
            except ValueError:
                cells.append(cell)
        rows.append(cells)
json.dump(rows, sys.stdout, ensure_ascii=True)
)";

} // namespace

class HistoryExportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void namesAndAnswersSurviveARoundTripThroughPython();
    void aFailedExportLeavesTheOldFile();

private:
    QJsonArray readWithPython(const QString& csv);
    QTemporaryDir dir_;
    QString python_;
};

void HistoryExportTest::initTestCase() {
    QVERIFY(dir_.isValid());
    python_ = QStandardPaths::findExecutable(QStringLiteral("python3"));
    QVERIFY(
        openLocalHistory(QStringLiteral("store"), dir_.filePath(QStringLiteral("h.sqlite"))).open);
}

QJsonArray HistoryExportTest::readWithPython(const QString& csv) {
    QProcess python;
    python.start(python_, {QStringLiteral("-c"), QString::fromUtf8(kReader), csv});
    if (!python.waitForFinished(20000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

void HistoryExportTest::namesAndAnswersSurviveARoundTripThroughPython() {
    NUMBROOK_REQUIRE_OUTSIDE_CI(!python_.isEmpty(), QStringLiteral("python3 is not installed"));
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("store"), false);
    const QStringList names = {
        QStringLiteral("Lovelace, Ada"),
        QStringLiteral("Ada \"the first\""),
        QStringLiteral("Ada\nByron"),
        QStringLiteral("Зоя Ли 李娜"),
        QStringLiteral("=HYPERLINK(\"http://x\")"),
    };
    for (int i = 0; i < names.size(); ++i) {
        SessionRecord s = sampleSession(QStringLiteral("s-%1").arg(i));
        s.pupil = names.at(i);
        s.finishedUtc = s.finishedUtc.addSecs(60 * i);
        QVERIFY(!writeSession(db, s).isValid());
    }
    QVERIFY(!writeCard(db, QStringLiteral("s-0"), sampleCard(1, QStringLiteral("3 - 15"), -12, -12))
                 .isValid());
    QVERIFY(!writeCard(db, QStringLiteral("s-0"), sampleCard(2, QStringLiteral("-4 + 1"), -3, -5))
                 .isValid());
    QVERIFY(!writeCard(db, QStringLiteral("s-0"),
                       sampleCard(3, QStringLiteral("9 x 9"), 81, std::nullopt))
                 .isValid());

    const QString csv = dir_.filePath(QStringLiteral("history.csv"));
    QCOMPARE(exportHistoryCsv(db, csv), QString());
    const QJsonArray rows = readWithPython(csv);
    QCOMPARE(rows.size(), 1 + 3 + 4); // header, three cards of s-0, one line each for the rest

    const QJsonArray header = rows.at(0).toArray();
    QCOMPARE(header.size(), 20);
    QCOMPARE(header.at(2).toString(), QStringLiteral("pupil"));
    QCOMPARE(header.at(18).toString(), QStringLiteral("first answer"));

    const QJsonArray first = rows.at(1).toArray();
    QCOMPARE(first.at(0).toString(), QStringLiteral("s-0"));
    QCOMPARE(first.at(1).toString(), QStringLiteral("classroom-3"));
    QCOMPARE(first.at(2).toString(), QStringLiteral("Lovelace, Ada"));
    QCOMPARE(first.at(3).toString(), QStringLiteral("2026-12-22T09:04:30Z"));
    QCOMPARE(first.at(5).toString(), QStringLiteral("addition, division"));
    QCOMPARE(first.at(6).toDouble(), -5.0); // the smallest number, a number
    QCOMPARE(first.at(10).toDouble(), 75.0);
    QCOMPARE(first.at(11).toString(), QStringLiteral("C"));
    QCOMPARE(first.at(13).toString(), QStringLiteral("yes"));
    QCOMPARE(first.at(15).toDouble(), 1.0);
    QCOMPARE(first.at(16).toString(), QStringLiteral("3 - 15"));
    QVERIFY(first.at(17).isDouble());
    QCOMPARE(first.at(17).toDouble(), -12.0);
    QVERIFY(first.at(18).isDouble());
    QCOMPARE(first.at(18).toDouble(), -12.0);
    QCOMPARE(first.at(19).toString(), QStringLiteral("yes"));

    const QJsonArray second = rows.at(2).toArray();
    QCOMPARE(second.at(16).toString(), QStringLiteral("'-4 + 1"));
    QVERIFY(second.at(18).isDouble());
    QCOMPARE(second.at(18).toDouble(), -5.0);
    QCOMPARE(second.at(19).toString(), QStringLiteral("no"));
    const QJsonArray unanswered = rows.at(3).toArray();
    QCOMPARE(unanswered.at(18).toString(), QString());

    QCOMPARE(rows.at(4).toArray().at(2).toString(), QStringLiteral("Ada \"the first\""));
    QCOMPARE(rows.at(5).toArray().at(2).toString(), QStringLiteral("Ada\nByron"));
    QCOMPARE(rows.at(6).toArray().at(2).toString(), QStringLiteral("Зоя Ли 李娜"));
    QCOMPARE(rows.at(7).toArray().at(2).toString(), QStringLiteral("'=HYPERLINK(\"http://x\")"));
    QCOMPARE(rows.at(7).toArray().at(16).toString(), QString()); // a session without cards
    QCOMPARE(rows.at(7).toArray().size(), 20);

    // Lines end in CR LF, the number cells are written bare.
    QFile raw(csv);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    QVERIFY(bytes.startsWith("session,computer,pupil,"));
    QVERIFY(bytes.contains(",3 - 15,-12,-12,yes\r\n"));
}

void HistoryExportTest::aFailedExportLeavesTheOldFile() {
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("store"), false);
    const QString folder = dir_.filePath(QStringLiteral("gone"));
    QCOMPARE(exportHistoryCsv(db, folder + QStringLiteral("/history.csv")),
             QStringLiteral("cannot write %1/history.csv: No such file or directory").arg(folder));
    QVERIFY(!QFileInfo::exists(folder));

    // A path that is a folder cannot be replaced: what stands there stays.
    const QString taken = dir_.filePath(QStringLiteral("taken.csv"));
    QVERIFY(QDir().mkpath(taken));
    QVERIFY(!exportHistoryCsv(db, taken).isEmpty());
    QVERIFY(QFileInfo(taken).isDir());
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files),
             (QStringList{QStringLiteral("h.sqlite"), QStringLiteral("history.csv")}));
}

QTEST_GUILESS_MAIN(HistoryExportTest)
#include "tst_historyexport.moc"
