/*
 * Writes sessions and cards into SQLite databases, exports them as CSV and checks the outcome.
 * Three tests have Python parse the CSV and compare its cells; the others look at the file's text,
 * the warnings or what is left in the folder. Two tests share the connection "store" and the
 * folder dir_, set up once in initTestCase, while the rest each open a database in a temporary
 * folder of their own and remove its connection at the end. An export reports failure through the
 * text it returns, which is empty on success.
 */
#include "CapturedWarnings.h"
#include "HistoryFixtures.h"
#include "SkipOutsideCi.h"
#include "engine/Operations.h"
#include "history/HistoryExport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSqlError>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <array>

using namespace numbrook;
using namespace numbrook::testing;

namespace {

// Reads a CSV file with Python's csv module, as UTF-8 after a byte-order mark, and prints its
// rows as JSON, each cell as the
// spreadsheet would take it: a number where float() reads the cell, else the text. A second
// argument names the character the spreadsheet splits on, a comma unless given.
const char kReader[] = R"(
import csv, json, sys
rows = []
delimiter = sys.argv[2] if len(sys.argv) > 2 else ','
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    for row in csv.reader(f, delimiter=delimiter):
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
    void onePupilOnTwoComputersIsOneNameInEitherLayout_data();
    void onePupilOnTwoComputersIsOneNameInEitherLayout();
    void noCellStartsLikeAFormula_data();
    void noCellStartsLikeAFormula();
    // Expects history.csv in the shared folder, which the round-trip test writes, so it has to
    // stay declared after that one: slots run in this order.
    void aFailedExportLeavesTheOldFile();
    void aSessionOfAnUnknownOperationIsLeftOut_data();
    void aSessionOfAnUnknownOperationIsLeftOut();
    void aHistoryDamagedPartWayLeavesTheOldFile();

private:
    // Row 0 is the header, so data rows count from 1. Any failure gives an empty array, and
    // callers notice it by checking the number of rows first.
    QJsonArray readWithPython(const QString& csv, const QString& delimiter = QStringLiteral(","));
    QTemporaryDir dir_;
    QString python_;
};

// Runs once before all tests. A missing python3 is no failure here, because the tests that read
// the CSV themselves can do without it. A database that does not open is one, and QtTest then runs
// none of the tests.
void HistoryExportTest::initTestCase() {
    QVERIFY(dir_.isValid());
    python_ = QStandardPaths::findExecutable(QStringLiteral("python3"));
    QVERIFY(
        openLocalHistory(QStringLiteral("store"), dir_.filePath(QStringLiteral("h.sqlite"))).open);
}

QJsonArray HistoryExportTest::readWithPython(const QString& csv, const QString& delimiter) {
    QProcess python;
    python.start(python_, {QStringLiteral("-c"), QString::fromUtf8(kReader), csv, delimiter});
    // waitForFinished also returns false when the program did not start or takes longer than 20
    // seconds. The exit code catches a script that raised, for example on bytes that are not
    // UTF-8, and the warning carries Python's message into the log.
    if (!python.waitForFinished(20000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

// Each name is awkward for CSV in its own way: a comma, quotes, a line break, letters outside
// Latin, a leading equals sign. The parsed cells must give back the same text, except that a text
// starting like a formula gains an apostrophe in front.
void HistoryExportTest::namesAndAnswersSurviveARoundTripThroughPython() {
    NUMBROOK_REQUIRE_OUTSIDE_CI(!python_.isEmpty(), QStringLiteral("python3 is not installed"));
    // The false asks for the connection as it is, without trying to open it: initTestCase has done
    // that, and it stays open for later tests.
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("store"), false);
    const QStringList names = {
        QStringLiteral("Lovelace, Ada"),
        QStringLiteral("Ada \"the first\""),
        QStringLiteral("Ada\nByron"),
        QStringLiteral("Зоя Ли 李娜"),
        QStringLiteral("=HYPERLINK(\"http://x\")"),
    };
    // Each session finishes a minute after the one before, from 0 seconds for s-0 to 240 for s-4,
    // which gives the rows a definite order.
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
    // A line per card is the default layout, with columns 0 to 20. The positions below depend on
    // it, so a column added in the middle shifts them.
    QCOMPARE(header.size(), 21);
    QCOMPARE(header.at(2).toString(), QStringLiteral("pupil"));
    QCOMPARE(header.at(3).toString(), QStringLiteral("pupil key"));
    QCOMPARE(header.at(19).toString(), QStringLiteral("first answer"));

    const QJsonArray first = rows.at(1).toArray();
    QCOMPARE(first.at(0).toString(), QStringLiteral("s-0"));
    QCOMPARE(first.at(1).toString(), QStringLiteral("classroom-3"));
    QCOMPARE(first.at(2).toString(), QStringLiteral("Lovelace, Ada"));
    QCOMPARE(first.at(4).toString(), QStringLiteral("2026-12-22T09:04:30Z"));
    QCOMPARE(first.at(6).toString(), QStringLiteral("addition, division"));
    QCOMPARE(first.at(7).toDouble(), -5.0); // the smallest number, a number
    QCOMPARE(first.at(11).toDouble(), 75.0);
    QCOMPARE(first.at(12).toString(), QStringLiteral("C"));
    QCOMPARE(first.at(14).toString(), QStringLiteral("yes"));
    QCOMPARE(first.at(16).toDouble(), 1.0);
    QCOMPARE(first.at(17).toString(), QStringLiteral("3 - 15"));
    // A minus sign can start a formula too, yet a negative number must not get the apostrophe:
    // float() could not read it then, and the cell would arrive as text.
    QVERIFY(first.at(18).isDouble());
    QCOMPARE(first.at(18).toDouble(), -12.0);
    QVERIFY(first.at(19).isDouble());
    QCOMPARE(first.at(19).toDouble(), -12.0);
    QCOMPARE(first.at(20).toString(), QStringLiteral("yes"));

    const QJsonArray second = rows.at(2).toArray();
    QCOMPARE(second.at(17).toString(), QStringLiteral("'-4 + 1"));
    QVERIFY(second.at(19).isDouble());
    QCOMPARE(second.at(19).toDouble(), -5.0);
    QCOMPARE(second.at(20).toString(), QStringLiteral("no"));
    const QJsonArray unanswered = rows.at(3).toArray();
    QCOMPARE(unanswered.at(19).toString(), QString());

    // Rows 1 to 3 belong to s-0, so session s-1 stands in row 4 and s-4 in row 7.
    QCOMPARE(rows.at(4).toArray().at(2).toString(), QStringLiteral("Ada \"the first\""));
    QCOMPARE(rows.at(5).toArray().at(2).toString(), QStringLiteral("Ada\nByron"));
    QCOMPARE(rows.at(6).toArray().at(2).toString(), QStringLiteral("Зоя Ли 李娜"));
    QCOMPARE(rows.at(7).toArray().at(2).toString(), QStringLiteral("'=HYPERLINK(\"http://x\")"));
    QCOMPARE(rows.at(7).toArray().at(17).toString(), QString()); // a session without cards
    QCOMPARE(rows.at(7).toArray().size(), 21);

    // Lines end in CR LF, the number cells are written bare.
    QFile raw(csv);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // Python drops the byte-order mark and undoes the quoting, so neither shows in the parsed rows
    // and both are checked on the bytes. The escape \xBF ends at the s of session; a header
    // starting with a letter from a to f would be read as part of it.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBFsession,computer,pupil,pupil key,"));
    QVERIFY(bytes.contains(",3 - 15,-12,-12,yes\r\n"));
}

// Both rows describe the same three sessions. With a line per card, b-1 takes two lines for its
// two cards, b-2 one, and b-3, which has none, still gets one with an empty number: four lines
// against three.
void HistoryExportTest::onePupilOnTwoComputersIsOneNameInEitherLayout_data() {
    QTest::addColumn<ExportLines>("lines");
    QTest::addColumn<QString>("lastHeader");
    // Each line's session, computer, pupil, pupil key and, per card, the card's number.
    QTest::addColumn<QList<QStringList>>("expected");
    QTest::newRow("a line per session") << ExportLines::PerSession << "practice"
                                        << QList<QStringList>{{"b-1", "PC-1", "Ben", "ben"},
                                                              {"b-2", "PC-2", "Ben", "ben"},
                                                              {"b-3", "PC-1", "Ben", "ben"}};
    QTest::newRow("a line per card") << ExportLines::PerCard << "right"
                                     << QList<QStringList>{{"b-1", "PC-1", "Ben", "ben", "1"},
                                                           {"b-1", "PC-1", "Ben", "ben", "2"},
                                                           {"b-2", "PC-2", "Ben", "ben", "1"},
                                                           {"b-3", "PC-1", "Ben", "ben", ""}};
}

// A child typed "ben " on one computer, "BEN" on another and "Ben" last: a spreadsheet sees
// one pupil, named as the progress window names them.
void HistoryExportTest::onePupilOnTwoComputersIsOneNameInEitherLayout() {
    NUMBROOK_REQUIRE_OUTSIDE_CI(!python_.isEmpty(), QStringLiteral("python3 is not installed"));
    QFETCH(ExportLines, lines);
    QFETCH(QString, lastHeader);
    QFETCH(QList<QStringList>, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString connection = QStringLiteral("two computers");
    {
        QVERIFY(openLocalHistory(connection, dir.filePath(QStringLiteral("h.sqlite"))).open);
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        const std::array<std::pair<const char*, const char*>, 3> typed{
            {{"PC-1", "ben "}, {"PC-2", "BEN"}, {"PC-1", "Ben"}}};
        for (int i = 0; i < 3; ++i) {
            SessionRecord s = sampleSession(QStringLiteral("b-%1").arg(i + 1));
            s.host = QString::fromLatin1(typed.at(i).first);
            s.pupil = QString::fromLatin1(typed.at(i).second);
            // The sessions lie an hour apart, so b-3 is the latest and its spelling, Ben, is the
            // name shown for b-1 and b-2 too. The key ben ignores case and the space at the end.
            s.finishedUtc = s.finishedUtc.addSecs(3600 * i);
            QVERIFY(!writeSession(db, s).isValid());
        }
        for (const auto& [session, number] :
             std::array<std::pair<const char*, int>, 3>{{{"b-1", 1}, {"b-1", 2}, {"b-2", 1}}})
            QVERIFY(!writeCard(db, QString::fromLatin1(session),
                               sampleCard(number, QStringLiteral("3 - 15"), -12, -12))
                         .isValid());

        const QString csv = dir.filePath(QStringLiteral("history.csv"));
        QCOMPARE(exportHistoryCsv(db, csv, lines), QString());
        QFile raw(csv);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QVERIFY(raw.readAll().startsWith("\xEF\xBB\xBFsession,computer,pupil,pupil key,"));

        const QJsonArray rows = readWithPython(csv);
        QCOMPARE(rows.size(), 1 + expected.size());
        const QJsonArray header = rows.at(0).toArray();
        QCOMPARE(header.last().toString(), lastHeader);
        QList<QStringList> shown;
        for (qsizetype i = 1; i < rows.size(); ++i) {
            const QJsonArray row = rows.at(i).toArray();
            QCOMPARE(row.size(), header.size());
            QStringList cells;
            // The first four columns are the same in both layouts. Column 16 is read only for a
            // line per card, where the number comes from Python as 1.0 and is turned back into 1,
            // or is empty text for b-3.
            for (int column = 0; column < 4; ++column)
                cells << row.at(column).toString();
            if (lines == ExportLines::PerCard)
                cells << (row.at(16).isDouble() ? QString::number(row.at(16).toInt())
                                                : row.at(16).toString());
            shown << cells;
        }
        QCOMPARE(shown, expected);
        db.close();
    }
    // Qt wants no handle left when a connection is removed, hence the inner block: db has gone out
    // of scope by now. New handles and queries belong inside it too.
    QSqlDatabase::removeDatabase(connection);
}

void HistoryExportTest::aSessionOfAnUnknownOperationIsLeftOut_data() {
    QTest::addColumn<QString>("damage"); // plain SQL, on the session "odd"
    QTest::addColumn<QString>("code");
    QTest::newRow("a sign of no operation among the session's")
        << "UPDATE sessions SET operations = '+%/' WHERE id = 'odd'"
        << "%";
    // Card 1 of the session stays good and comes before the damaged one, yet its line must not
    // appear either, so the export cannot let a session's lines out before all its cards are
    // known.
    QTest::newRow("a card's code of no operation")
        << "UPDATE cards SET operation = 9 WHERE session_id = 'odd' AND number = 2"
        << "9";
    QTest::newRow("a card's code of zero")
        << "UPDATE cards SET operation = 0 WHERE session_id = 'odd' AND number = 1"
        << "0";
}

// A code this program does not know must not come out as another operation (nor as none): the
// session is left out, the others are written whole, and one line says which and why.
void HistoryExportTest::aSessionOfAnUnknownOperationIsLeftOut() {
    QFETCH(QString, damage);
    QFETCH(QString, code);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString connection = QStringLiteral("unknown operation");
    {
        QVERIFY(openLocalHistory(connection, dir.filePath(QStringLiteral("h.sqlite"))).open);
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        OperationSet every;
        for (const OperationFacts& op : kAllOperations)
            every.add(op.operation);
        // "odd" sorts between the two others, so that rows of the export follow it too.
        for (const char* id : {"early", "odd", "late"}) {
            SessionRecord s = sampleSession(QString::fromLatin1(id));
            s.operations = every;
            if (s.id == QLatin1String("odd"))
                s.finishedUtc = s.finishedUtc.addSecs(60);
            if (s.id == QLatin1String("late"))
                s.finishedUtc = s.finishedUtc.addSecs(120);
            QVERIFY(!writeSession(db, s).isValid());
            for (int number = 1; number <= 2; ++number)
                QVERIFY(!writeCard(db, s.id, sampleCard(number, QStringLiteral("3 - 15"), -12, -12))
                             .isValid());
        }
        QSqlQuery plain(db);
        QVERIFY2(plain.exec(damage), qPrintable(plain.lastError().text()));

        const QString csv = dir.filePath(QStringLiteral("history.csv"));
        QString problem;
        QStringList warned;
        {
            // Warnings are gathered around the export alone, so messages from opening or filling
            // the database do not count. They are copied out before the collector goes.
            testing::CapturedWarnings warnings;
            problem = exportHistoryCsv(db, csv);
            warned = warnings.lines();
        }
        db.close();
        QCOMPARE(problem, QString());
        const QStringList named = warned.filter(QStringLiteral("odd"));
        // One line for the session, not one per card. The code is looked for with its quotation
        // marks, so a 9 or 0 elsewhere in the line does not pass for it.
        QCOMPARE(named.size(), 1);
        QVERIFY2(named.first().contains(QLatin1Char('"') + code + QLatin1Char('"')),
                 qPrintable(named.first()));

        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList sessions;
        // The session id runs up to the first comma, so Python is not needed. The split leaves an
        // empty piece after the last line break, which is skipped.
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray& line : lines.mid(1))
            if (!line.isEmpty())
                sessions << QString::fromUtf8(line.left(line.indexOf(',')));
        QCOMPARE(sessions, (QStringList{"early", "early", "late", "late"}));
        // The operations of the sessions written, in words, in the order of the screen.
        QVERIFY(lines.at(1).contains(",\"addition, subtraction, multiplication, division\","));
    }
    QSqlDatabase::removeDatabase(connection);
}

void HistoryExportTest::noCellStartsLikeAFormula_data() {
    QTest::addColumn<QString>("delimiter");
    QTest::newRow("split on commas") << QStringLiteral(",");
    // As spreadsheets in German and French locales open a CSV file.
    QTest::newRow("split on semicolons") << QStringLiteral(";");
}

// A name can open a new cell in the middle of what was written as one. Taking ;=1+1 and splitting
// on semicolons, the second part would begin with the equals sign unless an apostrophe stands
// between them, as in ;'=1+1.
void HistoryExportTest::noCellStartsLikeAFormula() {
    QFETCH(QString, delimiter);
    NUMBROOK_REQUIRE_OUTSIDE_CI(!python_.isEmpty(), QStringLiteral("python3 is not installed"));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString connection = QStringLiteral("hostile names");
    {
        QVERIFY(openLocalHistory(connection, dir.filePath(QStringLiteral("h.sqlite"))).open);
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        // Read with semicolons, the quotes around a name no longer stand at the start of a cell
        // and hold nothing together: the line break in the fourth name ends the row, and =1+1
        // would open the next one.
        const QStringList names = {
            QStringLiteral(";=1+1"),          QStringLiteral("Ada;=HYPERLINK(\"x\");"),
            QStringLiteral("=1;+2;-3;@4"),    QStringLiteral("Ada\n=1+1"),
            QStringLiteral("Ada\r\n-1;\t=2"), QStringLiteral("\"Ada\";@SUM(A1)"),
        };
        // The sessions share one finishing time and have one card each, so the comparison of names
        // further down counts on one line per session, in the order s-0 to s-5.
        for (int i = 0; i < names.size(); ++i) {
            SessionRecord s = sampleSession(QStringLiteral("s-%1").arg(i));
            s.pupil = names.at(i);
            QVERIFY(!writeSession(db, s).isValid());
            QVERIFY(
                !writeCard(db, s.id, sampleCard(1, QStringLiteral("3 - 15"), -12, -11)).isValid());
        }
        const QString csv = dir.filePath(QStringLiteral("history.csv"));
        QCOMPARE(exportHistoryCsv(db, csv), QString());
        db.close();

        const QJsonArray rows = readWithPython(csv, delimiter);
        // Only a lower bound, since with semicolons the line breaks inside names add rows. With
        // commas there are 7 rows for 6 names.
        QVERIFY(rows.size() > names.size());
        for (const QJsonValue& row : rows) {
            for (const QJsonValue& cell : row.toArray()) {
                // A number is a number, not a formula: "-12" is the right answer.
                const QString text = cell.toString();
                QVERIFY2(cell.isDouble() || text.isEmpty() ||
                             !QStringLiteral("=+-@\t\r").contains(text.front()),
                         qPrintable(text));
            }
        }
        // No name in the list has an apostrophe of its own, so taking them all out gives back the
        // stored name. A name with one would break this comparison.
        if (delimiter == QLatin1String(",")) {
            // Split as written, every name comes back whole.
            for (int i = 0; i < names.size(); ++i)
                QVERIFY2(rows.at(1 + i).toArray().at(2).toString().remove(QLatin1Char('\'')) ==
                             names.at(i),
                         qPrintable(rows.at(1 + i).toArray().at(2).toString()));
        }
    }
    QSqlDatabase::removeDatabase(connection);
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
    // history.csv is the export of the round-trip test. Only files are listed, so the folder
    // taken.csv does not show, while a temporary file left by a failed attempt would.
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files),
             (QStringList{QStringLiteral("h.sqlite"), QStringLiteral("history.csv")}));
}

// Spoils the end of a database large enough that many rows can be read before the error, then
// exports over an earlier file. The new lines must therefore stay out of history.csv until the
// whole history has been read.
void HistoryExportTest::aHistoryDamagedPartWayLeavesTheOldFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("h.sqlite"));
    const QString connection = QStringLiteral("damaged");
    {
        QVERIFY(openLocalHistory(connection, file).open);
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        // One transaction around 400 sessions and 4000 cards; otherwise SQLite would commit each
        // write on its own, which takes far longer.
        QVERIFY(db.transaction());
        for (int i = 0; i < 400; ++i) {
            SessionRecord s = sampleSession(QStringLiteral("s-%1").arg(i, 3, 10, QLatin1Char('0')));
            s.finishedUtc = s.finishedUtc.addSecs(60 * i);
            QVERIFY(!writeSession(db, s).isValid());
            for (int card = 1; card <= 10; ++card)
                QVERIFY(!writeCard(db, s.id, sampleCard(card, QStringLiteral("3 - 15"), -12, -11))
                             .isValid());
        }
        QVERIFY(db.commit());
        db.close();
    }
    // Closed and removed before the file is changed from outside, so that no pages cached by this
    // connection hide the damage.
    QSqlDatabase::removeDatabase(connection);
    // The last page holds the cards written last, which the export reaches last.
    {
        QFile damage(file);
        QVERIFY(damage.open(QIODevice::ReadWrite));
        QVERIFY(damage.seek(damage.size() - 4096));
        QCOMPARE(damage.write(QByteArray(4096, '\xA5')), qint64(4096));
    }

    const QString csv = dir.filePath(QStringLiteral("history.csv"));
    {
        QFile earlier(csv);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("last week's export\r\n");
    }
    QString problem;
    {
        // Opened with Qt directly and not through openLocalHistory, so that the export itself is
        // the first to meet the damage.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        QVERIFY(db.open());
        problem = exportHistoryCsv(db, csv);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    QVERIFY2(problem.startsWith(QStringLiteral("the history cannot be read: ")),
             qPrintable(problem));
    QFile kept(csv);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("last week's export\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             (QStringList{QStringLiteral("h.sqlite"), QStringLiteral("history.csv")}));
}

QTEST_GUILESS_MAIN(HistoryExportTest)
#include "tst_historyexport.moc"
