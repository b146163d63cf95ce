// The class view over a real SQLite history of three pupils and one session without a name,
// with figures worked out by hand: sessions this week and in all, the latest and average
// percentage, the trend of the last five, "needs help" both ways, and the families' grid of the
// last 30 days. Local times are Central European (the test runs with TZ=Europe/Berlin).
//
// The history, "now" being Wednesday 2026-12-02 12:00 UTC (five cards a session unless said):
//   Anna  a1 10-20 (one card, 0%), a2 11-10 40%, a3 11-20 60%, a4 11-29 22:59:59 40%,
//         a5 11-29 23:00:00 80% (Monday 00:00 in Berlin), a6 12-01 100%
//   Ben   b1..b4 11-25..11-28: 80%, 40%, 40%, 40%
//   Cara  c1 11-02 12:00:00 100% (30 days before now), c2 11-15 80%, c3 11-30 40%,
//         c4 12-01 40%, c5 12-02 60%
//   (no name) one session on 12-01, every card missed.

#include "DisplaylessRun.h"
#include "HistoryFixture.h"
#include "PrivatePostgres.h"
#include "SkipOutsideCi.h"
#include "engine/ProblemFamilies.h"
#include "history/HistorySchema.h"
#include "progress/ClassQueries.h"
#include "progress/ClassReport.h"
#include "progress/ClassView.h"
#include "progress/ProgressWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace numbrook;
using namespace numbrook::testing;

Q_DECLARE_METATYPE(numbrook::BoxCounts)

namespace {

constexpr int kAnswerWaitMs = 10000;

const QDateTime kNow = QDateTime::fromString(QStringLiteral("2026-12-02T12:00:00Z"), Qt::ISODate);
// Monday 2026-11-30, 00:00 in Berlin.
const QDateTime kWeekStart =
    QDateTime::fromString(QStringLiteral("2026-11-29T23:00:00Z"), Qt::ISODate);
const QDateTime kThirtyDaysAgo =
    QDateTime::fromString(QStringLiteral("2026-11-02T12:00:00Z"), Qt::ISODate);

// "3x7": a card of the problem, right or wrong at the first answer.
FixtureCard card(const char* problem, bool correct) {
    const QString text = QString::fromUtf8(problem);
    for (const OperationFacts& facts : kAllOperations) {
        const QString sign = QString::fromUtf16(facts.cardSign).trimmed().toLower();
        const int at = text.indexOf(sign == QLatin1String("x") ? QStringLiteral("x") : sign, 1);
        if (at < 0)
            continue;
        const double left = text.left(at).toDouble();
        const double right = text.mid(at + sign.size()).toDouble();
        return {QString::number(left) + QString::fromUtf16(facts.cardSign) + QString::number(right),
                facts.operation,
                left,
                right,
                facts.answer(left, right),
                correct};
    }
    qFatal("no operation in %s", problem);
}

// Cards of the problems in order, the ones listed in `wrong` missed.
QList<FixtureCard> cards(const QList<const char*>& problems, const QList<const char*>& wrong) {
    QList<FixtureCard> made;
    for (const char* problem : problems)
        made << card(problem, !std::any_of(wrong.begin(), wrong.end(), [&](const char* missed) {
                         return qstrcmp(missed, problem) == 0;
                     }));
    return made;
}

FixtureSession session(const char* id, const char* pupil, const char* finishedUtc,
                       QList<FixtureCard> cards, qint64 shift) {
    FixtureSession s;
    s.id = QString::fromLatin1(id);
    s.host = QStringLiteral("PC-1");
    s.pupil = pupil ? QString::fromUtf8(pupil) : QString();
    s.finishedUtc =
        QDateTime::fromString(QString::fromLatin1(finishedUtc), Qt::ISODate).addSecs(shift);
    s.right = static_cast<int>(
        std::count_if(cards.begin(), cards.end(), [](const FixtureCard& c) { return c.correct; }));
    s.grade = QStringLiteral("C");
    s.elapsedSeconds = 60;
    s.cards = std::move(cards);
    return s;
}

// The history above, every time moved by `shift` seconds.
QList<FixtureSession> threePupils(qint64 shift = 0) {
    const QList<const char*> anna{"3x7", "8+7", "14-3", "7÷1", "56÷7"};
    const QList<const char*> annaLater{"3x7", "8+7", "14-3", "7÷1", "18+5"};
    const QList<const char*> ben{"13x5", "1x7", "3-5", "2+2", "10+10"};
    const QList<const char*> cara{"8+7", "12x12", "144÷12", "26÷2", "20-5"};
    return {
        session("a1", "Anna", "2026-10-20T09:00:00Z", cards({"3x7"}, {"3x7"}), shift),
        session("a2", "Anna", "2026-11-10T09:00:00Z", cards(anna, {"3x7", "14-3", "56÷7"}), shift),
        session("a3", "Anna", "2026-11-20T09:00:00Z", cards(anna, {"3x7", "56÷7"}), shift),
        session("a4", "anna ", "2026-11-29T22:59:59Z", cards(annaLater, {"8+7", "14-3", "18+5"}),
                shift),
        session("a5", "Anna", "2026-11-29T23:00:00Z", cards(annaLater, {"18+5"}), shift),
        session("a6", "Anna", "2026-12-01T10:00:00Z", cards(annaLater, {}), shift),
        session("b1", "Ben", "2026-11-25T16:00:00Z", cards(ben, {"10+10"}), shift),
        session("b2", "Ben", "2026-11-26T16:00:00Z", cards(ben, {"13x5", "3-5", "10+10"}), shift),
        session("b3", "Ben", "2026-11-27T16:00:00Z", cards(ben, {"1x7", "2+2", "10+10"}), shift),
        session("b4", "Ben", "2026-11-28T16:00:00Z", cards(ben, {"13x5", "3-5", "1x7"}), shift),
        session("c1", "Cara", "2026-11-02T12:00:00Z", cards(cara, {}), shift),
        session("c2", "Cara", "2026-11-15T09:00:00Z", cards(cara, {"26÷2"}), shift),
        session("c3", "Cara", "2026-11-30T08:00:00Z", cards(cara, {"8+7", "12x12", "20-5"}), shift),
        session("c4", "Cara", "2026-12-01T08:00:00Z", cards(cara, {"8+7", "144÷12", "26÷2"}),
                shift),
        session("c5", "Cara", "2026-12-02T08:00:00Z", cards(cara, {"8+7", "20-5"}), shift),
        session("n1", nullptr, "2026-12-01T09:00:00Z", cards(cara, cara), shift),
    };
}

// The grid's row of a pupil as "family: right of asked", for the families asked.
QStringList cellsOf(const ClassFigures& figures, int pupil) {
    QStringList cells;
    const auto families = problemFamilies();
    for (std::size_t family = 0; family < families.size(); ++family) {
        const FamilyCell& cell = figures.cells.at(pupil).at(static_cast<qsizetype>(family));
        if (cell.asked > 0)
            cells << QStringLiteral("%1: %2 of %3")
                         .arg(familyName(families[family]))
                         .arg(cell.right)
                         .arg(cell.asked);
    }
    return cells;
}

// Each box as "problem: box", by the problem's text.
QStringList boxesOf(const QList<ProblemBox>& boxes) {
    QStringList each;
    for (const ProblemBox& box : boxes)
        each << QStringLiteral("%1: %2").arg(box.problem).arg(box.box);
    each.sort();
    return each;
}

QStringList problemsOf(const QList<ProblemBox>& boxes) {
    QStringList each;
    for (const ProblemBox& box : boxes)
        each << box.problem;
    return each;
}

// Dana missed 3x7 once and then got it right on four later days, twice on one of them; 2+3 she
// missed at her last session but one. 9-4, missed at first, she got right on 11-21, then four
// times in one session on 11-22: two days, two steps.
QList<FixtureSession> danaLearns() {
    return {
        session("d1", "Dana", "2026-11-20T09:00:00Z", cards({"3x7", "2+3", "9-4"}, {"3x7", "9-4"}),
                0),
        session("d2", "Dana", "2026-11-21T09:00:00Z", cards({"3x7", "2+3", "9-4"}, {}), 0),
        session("d3", "Dana", "2026-11-22T09:00:00Z",
                cards({"3x7", "2+3", "9-4", "9-4", "9-4", "9-4"}, {}), 0),
        session("d4", "Dana", "2026-11-22T15:00:00Z", cards({"3x7", "2+3"}, {}), 0),
        session("d5", "Dana", "2026-11-23T09:00:00Z", cards({"3x7", "2+3"}, {}), 0),
        session("d6", "Dana", "2026-11-24T09:00:00Z", cards({"3x7", "2+3"}, {"2+3"}), 0),
        session("d7", "Dana", "2026-11-25T09:00:00Z", cards({"3x7"}, {}), 0),
    };
}

} // namespace

class ClassViewTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    QSqlDatabase db_;
    int history_ = 0;

    void openHistory(const QList<FixtureSession>& sessions) {
        const QString name = QStringLiteral("classview-%1").arg(++history_);
        db_ = openHistoryFile(folder_.filePath(name + QStringLiteral(".sqlite")), name);
        insertSessions(db_, sessions);
    }

    // The class server's tables holding `sessions` alone.
    static QSqlDatabase serverHolding(const QList<FixtureSession>& sessions) {
        QSqlDatabase server = PrivatePostgres::connection(QStringLiteral("classview-server"));
        if (!server.isOpen())
            qFatal("the private server cannot be opened");
        const QString problem = prepareHistorySchema(server);
        if (!problem.isEmpty())
            qFatal("cannot prepare the server's tables: %s", qPrintable(problem));
        QSqlQuery clear(server);
        if (!clear.exec(QStringLiteral("DELETE FROM cards")) ||
            !clear.exec(QStringLiteral("DELETE FROM sessions")))
            qFatal("cannot empty the server's tables");
        insertSessions(server, sessions);
        return server;
    }
    // The same history on the class server, whose SQL dialect the queries must work in too.
    ClassFigures serverFigures(QString& error, bool reversed = false) {
        QList<FixtureSession> sessions = threePupils();
        if (reversed)
            std::reverse(sessions.begin(), sessions.end());
        QSqlDatabase server = serverHolding(sessions);
        return classFigures(server, kWeekStart, kThirtyDaysAgo, error);
    }
    // `reversed`: the sessions and so their cards stored newest first, as a server may well
    // hand them back in any order.
    ClassFigures figuresFrom(bool onServer, bool reversed = false) {
        QString error;
        ClassFigures figures;
        if (onServer) {
            figures = serverFigures(error, reversed);
        } else {
            QList<FixtureSession> sessions = threePupils();
            if (reversed)
                std::reverse(sessions.begin(), sessions.end());
            openHistory(sessions);
            figures = classFigures(db_, kWeekStart, kThirtyDaysAgo, error);
        }
        if (!error.isEmpty())
            qFatal("the class's figures cannot be read: %s", qPrintable(error));
        return figures;
    }

    // `numbrook --report` in a home of its own holding the history, with no display at all:
    // the exit code, and what it said on standard error.
    std::pair<int, QString> report(const QStringList& arguments) {
        const QString home = folder_.filePath(QStringLiteral("home-%1").arg(++history_));
        const QString file =
            home + QStringLiteral("/.local/share/Ostrel Software/Numbrook/history.sqlite");
        if (!QDir().mkpath(QFileInfo(file).absolutePath()))
            qFatal("cannot make the home");
        {
            QSqlDatabase db = openHistoryFile(file, QStringLiteral("report-home"));
            insertSessions(db, threePupils(kNow.secsTo(QDateTime::currentDateTimeUtc())));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("report-home"));
        QProcess program;
        program.setProcessEnvironment(displaylessEnvironment(home));
        program.start(QStringLiteral(NUMBROOK_PROGRAM), arguments);
        if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit)
            return {-1, QStringLiteral("the program did not end")};
        return {program.exitCode(), QString::fromLocal8Bit(program.readAllStandardError())};
    }
    static QString pdfText(const QString& path) {
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), path, QStringLiteral("-")});
        tool.waitForFinished(30000);
        return QString::fromUtf8(tool.readAllStandardOutput());
    }
    static QString pdfInfo(const QString& path) {
        QProcess tool;
        tool.start(QStringLiteral("pdfinfo"), {path});
        tool.waitForFinished(30000);
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

private Q_SLOTS:
    void cleanup() {
        const QString name = db_.connectionName();
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }

    void figuresOfEachPupil_data() {
        QTest::addColumn<bool>("onServer");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("thisWeek");
        QTest::addColumn<int>("sessions");
        QTest::addColumn<QString>("last");
        QTest::addColumn<double>("latest");
        QTest::addColumn<double>("average");
        QTest::addColumn<QList<double>>("trend");
        QTest::addColumn<bool>("low");
        QTest::addColumn<bool>("missedRunning");
        QTest::addColumn<bool>("needsHelp");
        for (const bool onServer : {false, true}) {
            const char* where = onServer ? "on the server" : "in a file";
            // Anna: a4 ends a second before the week, a5 as it begins. Her average weighs a1's
            // one card as much as a session of five: (0+40+60+40+80+100)/6, not 16 of 26 cards.
            // 3x7 was missed three times running, but long ago; her newest three answers are right.
            QTest::addRow("Anna %s", where)
                << onServer << 0 << "Anna" << 2 << 6 << "2026-12-01T10:00:00Z" << 100.0 << 320.0 / 6
                << QList<double>{40, 60, 40, 80, 100} << false << false << false;
            // Ben: his last three sessions are under 60%; no problem missed three times running.
            QTest::addRow("Ben %s", where)
                << onServer << 1 << "Ben" << 0 << 4 << "2026-11-28T16:00:00Z" << 40.0 << 50.0
                << QList<double>{80, 40, 40, 40} << true << false << true;
            // Cara: 40, 40 and 60, and 60 is not under 60; but 8+7 was missed in c3, c4 and c5.
            QTest::addRow("Cara %s", where)
                << onServer << 2 << "Cara" << 3 << 5 << "2026-12-02T08:00:00Z" << 60.0 << 64.0
                << QList<double>{100, 80, 40, 40, 60} << false << true << true;
        }
    }
    void figuresOfEachPupil() {
        QFETCH(int, row);
        QFETCH(bool, onServer);
        if (onServer)
            NUMBROOK_REQUIRE_PRIVATE_POSTGRES();
        const ClassFigures figures = figuresFrom(onServer);
        // The session without a name is nobody's row.
        QCOMPARE(figures.pupils.size(), 3);
        const PupilSummary& pupil = figures.pupils.at(row);
        QTEST(pupil.pupil.label, "label");
        QTEST(pupil.sessionsThisWeek, "thisWeek");
        QTEST(pupil.sessions, "sessions");
        QTEST(pupil.lastFinishedUtc.toString(Qt::ISODate), "last");
        QTEST(pupil.latestPercentage, "latest");
        QFETCH(double, average);
        QVERIFY2(qFuzzyCompare(pupil.averagePercentage, average),
                 qPrintable(QString::number(pupil.averagePercentage)));
        QTEST(pupil.recentPercentages, "trend");
        QTEST(pupil.lowLastSessions, "low");
        QTEST(pupil.problemMissedRunning, "missedRunning");
        QTEST(pupil.needsHelp(), "needsHelp");
    }

    // The last 30 days only: Anna's a1 falls before them, Cara's c1 on their first second.
    void gridCountsTheFamiliesOfTheLast30Days_data() {
        QTest::addColumn<bool>("onServer");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("cells");
        for (const bool onServer : {false, true}) {
            const char* where = onServer ? "on the server" : "in a file";
            QTest::addRow("Anna %s", where)
                << onServer << 0
                << QStringList{"+ crossing ten: 4 of 5",
                               "+ bigger numbers: 1 of 3",
                               "- within 20 without crossing ten: 3 of 5",
                               "x7: 3 of 5",
                               "÷1: 5 of 5",
                               "÷7: 0 of 2"};
            QTest::addRow("Ben %s", where)
                << onServer << 1
                << QStringList{"+ within 10: 3 of 4", "+ within 20 without crossing ten: 1 of 4",
                               "- negative numbers: 2 of 4", "x0 and x1: 2 of 4",
                               "x bigger numbers: 2 of 4"};
            QTest::addRow("Cara %s", where)
                << onServer << 2
                << QStringList{"+ crossing ten: 2 of 5", "- crossing ten: 3 of 5", "x12: 4 of 5",
                               "÷12: 4 of 5", "÷ bigger numbers: 3 of 5"};
        }
    }
    void gridCountsTheFamiliesOfTheLast30Days() {
        QFETCH(int, row);
        QFETCH(bool, onServer);
        if (onServer)
            NUMBROOK_REQUIRE_PRIVATE_POSTGRES();
        QTEST(cellsOf(figuresFrom(onServer), row), "cells");
    }

    // Each pupil's boxes at "now", worked by hand from the history (Berlin days):
    //   Anna 3x7 missed last in a3, right in a4 (11-29 23:59:59), a5 (11-30 00:00) and a6: box 4;
    //        14-3 missed in a4, right in a5 and a6: box 3, as 8+7; 18+5 missed in a4 and a5,
    //        right in a6 (12-01): box 2, due from 12-02 00:00; 56÷7 missed in a3, never since:
    //        box 1. 7÷1 was never missed: no box. Due: 56÷7, then 18+5.
    //   Ben  13x5, 1x7 and 3-5 missed in b4: box 1; 2+2 and 10+10 missed in b3, right in b4
    //        (11-28): box 2, due since 11-29. All five due, box 1 first, then by text.
    //   Cara 8+7 and 20-5 missed in c5: box 1; 12x12 missed in c3, right on 12-01 and 12-02:
    //        box 3; 144÷12 and 26÷2 missed in c4, right in c5 (12-02): box 2, due 12-03.
    void boxesOfEachPupil_data() {
        QTest::addColumn<bool>("onServer");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<BoxCounts>("counts");
        QTest::addColumn<QStringList>("due");
        for (const bool onServer : {false, true}) {
            for (const bool reversed : {false, true}) {
                const QByteArray where = QByteArray(onServer ? "on the server" : "in a file") +
                                         (reversed ? ", newest first" : "");
                QTest::addRow("Anna %s", where.constData())
                    << onServer << reversed << 0
                    << QStringList{"14 - 3: 3", "18 + 5: 2", "3 X 7: 4", "56 ÷ 7: 1", "8 + 7: 3"}
                    << BoxCounts{0, 5, 2} << QStringList{"56 ÷ 7", "18 + 5"};
                QTest::addRow("Ben %s", where.constData())
                    << onServer << reversed << 1
                    << QStringList{"1 X 7: 1", "10 + 10: 2", "13 X 5: 1", "2 + 2: 2", "3 - 5: 1"}
                    << BoxCounts{0, 5, 5}
                    << QStringList{"1 X 7", "13 X 5", "3 - 5", "10 + 10", "2 + 2"};
                QTest::addRow("Cara %s", where.constData())
                    << onServer << reversed << 2
                    << QStringList{"12 X 12: 3", "144 ÷ 12: 2", "20 - 5: 1", "26 ÷ 2: 2",
                                   "8 + 7: 1"}
                    << BoxCounts{0, 5, 2} << QStringList{"20 - 5", "8 + 7"};
            }
        }
    }
    void boxesOfEachPupil() {
        QFETCH(bool, onServer);
        QFETCH(bool, reversed);
        QFETCH(int, row);
        if (onServer)
            NUMBROOK_REQUIRE_PRIVATE_POSTGRES();
        const ClassFigures figures = figuresFrom(onServer, reversed);
        const QList<ProblemBox>& boxes = figures.pupils.at(row).boxes;
        QTEST(boxesOf(boxes), "boxes");
        QTEST(countBoxes(boxes, kNow), "counts");
        QTEST(problemsOf(dueProblems(boxes, kNow)), "due");
    }

    // The class's one read keeps only a few answers of each problem; what it makes of them is
    // what the pupil's own read of every answer in order makes, due dates included.
    void boxesAsThePupilsOwnRead() {
        openHistory(threePupils());
        QString error;
        const ClassFigures figures = classFigures(db_, kWeekStart, kThirtyDaysAgo, error);
        QCOMPARE(error, QString());
        QCOMPARE(figures.pupils.size(), 3);
        for (const PupilSummary& pupil : figures.pupils) {
            const QList<PupilBoxes> own = pupilBoxes(db_, pupil.pupil.filter, error);
            QCOMPARE(error, QString());
            QCOMPARE(own.size(), 1);
            const auto byText = [](QList<ProblemBox> boxes) {
                std::sort(boxes.begin(), boxes.end(), [](const ProblemBox& a, const ProblemBox& b) {
                    return a.problem < b.problem;
                });
                QStringList each;
                for (const ProblemBox& box : boxes)
                    each << QStringLiteral("%1 %2 %3 %4")
                                .arg(box.problem)
                                .arg(box.box)
                                .arg(box.lastAsked.toString(Qt::ISODate),
                                     dueAt(box).toString(Qt::ISODate));
                return each;
            };
            QCOMPARE(byText(pupil.boxes), byText(own.first().boxes));
        }
    }

    // The report reads every pupil's chart and missed problems at once, and the class view its
    // pupils with their newest sessions; each pupil's share is what the window's read of that
    // pupil alone gives, in the same order, and the pupils are named and ordered as the chooser
    // names them, on SQLite and on the server. A limit smaller than a pupil's list keeps the
    // same first ones.
    void everyPupilsChartMissedAndNameInOneRead_data() {
        QTest::addColumn<bool>("onServer");
        QTest::addColumn<int>("limit");
        for (const bool onServer : {false, true})
            for (const int limit : {2, 100})
                QTest::addRow("%s, at most %d", onServer ? "on the server" : "in a file", limit)
                    << onServer << limit;
    }
    void everyPupilsChartMissedAndNameInOneRead() {
        QFETCH(bool, onServer);
        QFETCH(int, limit);
        QList<FixtureSession> sessions = threePupils();
        sessions << danaLearns();
        // Her newest session spelt otherwise: the class is named as the chooser names it.
        sessions.last().pupil = QStringLiteral("DANA ");
        QSqlDatabase db;
        if (onServer) {
            db = serverHolding(sessions);
        } else {
            openHistory(sessions);
            db = db_;
        }
        QString error;
        const QList<PupilChoice> pupils = listPupils(db, error);
        const QHash<QString, QList<ChartPoint>> charts = chartPointsOfEach(db, limit, error);
        const QHash<QString, QList<MissedProblem>> missed = missedProblemsOfEach(db, limit, error);
        QCOMPARE(error, QString());
        const auto chartText = [](const QList<ChartPoint>& points) {
            QStringList each;
            for (const ChartPoint& point : points)
                each << point.finishedUtc.toString(Qt::ISODate) + QLatin1Char(' ') +
                            QString::number(point.percentage) + QLatin1Char(' ') + point.name;
            return each;
        };
        const auto missedText = [](const QList<MissedProblem>& problems) {
            QStringList each;
            for (const MissedProblem& problem : problems)
                each << QStringLiteral("%1 %2 %3")
                            .arg(problem.problem)
                            .arg(problem.timesAsked)
                            .arg(problem.timesMissed);
            return each;
        };
        int named = 0;
        int withMisses = 0;
        for (const PupilChoice& pupil : pupils) {
            if (pupil.filter.key.isEmpty())
                continue;
            ++named;
            const QList<MissedProblem> own = missedProblems(db, pupil.filter, limit, error);
            QCOMPARE(chartText(charts.value(pupil.filter.key)),
                     chartText(chartPoints(db, pupil.filter, limit, error)));
            QCOMPARE(missedText(missed.value(pupil.filter.key)), missedText(own));
            QCOMPARE(error, QString());
            withMisses += own.isEmpty() ? 0 : 1;
        }
        // Four pupils, each with problems missed: the comparison is not between empty lists.
        QCOMPARE(named, 4);
        QCOMPARE(withMisses, 4);
        // Sessions without a name belong to no pupil of the report.
        QVERIFY(!charts.contains(QString()) && !missed.contains(QString()));
        QStringList chooser;
        for (const PupilChoice& pupil : pupils)
            if (!pupil.filter.key.isEmpty())
                chooser << pupil.label + QLatin1Char(' ') + QString::number(pupil.sessions);
        QStringList rows;
        for (const PupilSummary& pupil : classRows(db, kWeekStart, error).pupils)
            rows << pupil.pupil.label + QLatin1Char(' ') + QString::number(pupil.pupil.sessions);
        QCOMPARE(rows, chooser);
        QCOMPARE(rows.last(), QStringLiteral("DANA 7"));
    }

    // Right on four later days, two answers on one of them counting one step: learnt, due only
    // 14 days after it was last asked; a learnt problem stays learnt with more right answers.
    // Four right answers of one day are one step however many there are (9-4, box 3, due from
    // 11-25).
    void aProblemRightOnFourLaterDaysIsLearnt() {
        openHistory(danaLearns());
        QString error;
        const ClassFigures figures = classFigures(db_, kWeekStart, kThirtyDaysAgo, error);
        QCOMPARE(error, QString());
        QCOMPARE(figures.pupils.size(), 1);
        const QList<ProblemBox>& boxes = figures.pupils.first().boxes;
        QCOMPARE(boxesOf(boxes), (QStringList{"2 + 3: 1", "3 X 7: 5", "9 - 4: 3"}));
        QCOMPARE(countBoxes(boxes, kNow), (BoxCounts{1, 2, 2}));
        // 3x7 was last asked on 11-25: due from 12-09 00:00 in Berlin.
        const QDateTime learntDue =
            QDateTime::fromString(QStringLiteral("2026-12-08T23:00:00Z"), Qt::ISODate);
        QCOMPARE(countBoxes(boxes, learntDue.addSecs(-1)).due, 2);
        QCOMPARE(countBoxes(boxes, learntDue).due, 3);
    }

    // The class tab's learnt and due columns, at the time it is shown.
    void theClassTabCountsLearntAndDue() {
        openHistory(threePupils());
        QString error;
        const ClassFigures figures = classFigures(db_, kWeekStart, kThirtyDaysAgo, error);
        QCOMPARE(error, QString());
        ClassView view;
        view.showFigures(figures, kNow);
        auto* pupils = view.findChild<QTableWidget*>(QStringLiteral("classPupils"));
        QVERIFY(pupils);
        QList<QStringList> rows;
        for (int row = 0; row < pupils->rowCount(); ++row)
            rows << QStringList{pupils->item(row, 0)->text(), pupils->item(row, 8)->text(),
                                pupils->item(row, 9)->text()};
        QCOMPARE(rows,
                 (QList<QStringList>{{"Anna", "0", "2"}, {"Ben", "0", "5"}, {"Cara", "0", "2"}}));
        QCOMPARE(pupils->horizontalHeaderItem(8)->text(), QStringLiteral("Learnt"));
        QCOMPARE(pupils->horizontalHeaderItem(9)->text(), QStringLiteral("Due today"));
    }

    // The report at "now": each pupil's learnt, learning and due on the first page and their
    // own, and the due problems, the most pressing first.
    void reportShowsLearntAndDue() {
        NUMBROOK_REQUIRE_OUTSIDE_CI(!QStandardPaths::findExecutable("pdftotext").isEmpty(),
                                    QStringLiteral("poppler-utils is not installed"));
        QList<FixtureSession> sessions = threePupils();
        sessions << danaLearns();
        openHistory(sessions);
        const QString pdf = folder_.filePath(QStringLiteral("due.pdf"));
        QCOMPARE(writeClassReport(db_, pdf, QString(), kNow), QString());
        const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
        QVERIFY2(pages.size() >= 5, qPrintable(pages.join("|")));
        const QString first = pages.at(0).simplified();
        for (const char* row : {"(40, 60, 40, 80, 100) 0 2", "(80, 40, 40, 40) needs help 0 5",
                                "(100, 80, 40, 40, 60) needs help 0 2"})
            QVERIFY2(first.contains(QString::fromUtf8(row)), qPrintable(first));
        QVERIFY2(first.contains(QRegularExpression(QStringLiteral("Dana .* 1 2$"))),
                 qPrintable(first));
        const auto dueColumn = [](const QString& page) {
            QStringList due;
            const QRegularExpression entry(QStringLiteral("(\\S+ \\S+ \\S+) \\(box (\\d)\\)"));
            for (auto match = entry.globalMatch(page); match.hasNext();) {
                const auto found = match.next();
                due << found.captured(1) + QStringLiteral(" box ") + found.captured(2);
            }
            return due;
        };
        const QString anna = pages.at(1).simplified();
        QVERIFY2(anna.contains(QStringLiteral("Problems learnt: 0, learning: 5, due today: 2")),
                 qPrintable(anna));
        QCOMPARE(dueColumn(pages.at(1)), (QStringList{"56 \u00F7 7 box 1", "18 + 5 box 2"}));
        QCOMPARE(dueColumn(pages.at(2)), (QStringList{"1 X 7 box 1", "13 X 5 box 1", "3 - 5 box 1",
                                                      "10 + 10 box 2", "2 + 2 box 2"}));
        const QString dana = pages.at(4).simplified();
        QVERIFY2(dana.startsWith(QStringLiteral("Dana")), qPrintable(dana));
        QVERIFY2(dana.contains(QStringLiteral("Problems learnt: 1, learning: 2, due today: 2")),
                 qPrintable(dana));
        QCOMPARE(dueColumn(pages.at(4)), (QStringList{"2 + 3 box 1", "9 - 4 box 3"}));
    }

    // The window reads the class only once its tab is shown, and shows the rows and the grid.
    void theClassTabShowsRowsAndGrid() {
        // The history as if now were the test's own now, so that the window's reading of
        // "the last 30 days" holds Ben's sessions.
        openHistory(threePupils(kNow.secsTo(QDateTime::currentDateTimeUtc())));
        ProgressWindow window(db_, [](QList<ProblemBox>) {});
        window.show();
        QVERIFY(QTest::qWaitFor([&] { return !window.isReading(); }, kAnswerWaitMs));
        QVERIFY(window.classFigures().pupils.isEmpty());
        auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("progressTabs"));
        QVERIFY(tabs);
        // The tab's access key, as the tab bar is not on the Tab key's way.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
        QCOMPARE(tabs->currentIndex(), 1);
        QVERIFY(QTest::qWaitFor([&] { return !window.isReading(); }, kAnswerWaitMs));

        auto* pupils = window.findChild<QTableWidget*>(QStringLiteral("classPupils"));
        QVERIFY(pupils && pupils->isVisible());
        QList<QStringList> rows;
        for (int row = 0; row < pupils->rowCount(); ++row)
            rows << QStringList{pupils->item(row, 0)->text(), pupils->item(row, 2)->text(),
                                pupils->item(row, 4)->text(), pupils->item(row, 5)->text(),
                                pupils->item(row, 6)->text(), pupils->item(row, 7)->text()};
        QCOMPARE(rows, (QList<QStringList>{
                           {"Anna", "6", "100%", "53%", "\u2197 +60 (40, 60, 40, 80, 100)", ""},
                           {"Ben", "4", "40%", "50%", "\u2198 -40 (80, 40, 40, 40)", "needs help"},
                           {"Cara", "5", "60%", "64%", "\u2198 -40 (100, 80, 40, 40, 60)",
                            "needs help"}}));

        auto* grid = window.findChild<QTableWidget*>(QStringLiteral("familyGrid"));
        QVERIFY(grid);
        QCOMPARE(grid->verticalHeaderItem(1)->text(), QStringLiteral("Ben"));
        QStringList ben;
        QStringList colours;
        for (int column = 0; column < grid->columnCount(); ++column) {
            const QTableWidgetItem* cell = grid->item(1, column);
            if (cell->text().isEmpty())
                continue;
            ben << grid->horizontalHeaderItem(column)->text() + QStringLiteral(": ") + cell->text();
            colours << cell->background().color().name();
        }
        QCOMPARE(ben, (QStringList{"+ within 10: 75% (4 asked)",
                                   "+ within 20 without crossing ten: 25% (4 asked)",
                                   "- negative numbers: 50% (4 asked)", "x0 and x1: 50% (4 asked)",
                                   "x bigger numbers: 50% (4 asked)"}));
        // 75% is on its way, 25% and 50% need work.
        QVERIFY(colours.at(0) != colours.at(1));
        QCOMPARE(colours.mid(1), QStringList(4, colours.at(1)));
        // A family asked of others only stays empty in Ben's row.
        const int x7 = [&] {
            for (int column = 0; column < grid->columnCount(); ++column)
                if (grid->horizontalHeaderItem(column)->text() == QLatin1String("x7"))
                    return column;
            return -1;
        }();
        QVERIFY(x7 >= 0);
        QCOMPARE(grid->item(1, x7)->text(), QString());
        QCOMPARE(grid->item(0, x7)->text(), QStringLiteral("60% (5 asked)"));
        // Anna's 60% is on its way too, as Ben's 75%.
        QCOMPARE(grid->item(0, x7)->background().color().name(), colours.at(0));
    }

    // The rows come from the sessions alone and are shown before the cards are read: with the
    // server's cards held by a lock, the rows are there, their learnt and due still being
    // counted; once the lock goes, the counts follow.
    void theClassTabShowsItsRowsBeforeTheCardsAreRead() {
        QSqlDatabase server =
            serverHolding(threePupils(kNow.secsTo(QDateTime::currentDateTimeUtc())));
        ProgressWindow window(server, [](QList<ProblemBox>) {});
        window.show();
        QVERIFY(QTest::qWaitFor([&] { return !window.isReading(); }, kAnswerWaitMs));
        QSqlDatabase locker = PrivatePostgres::connection(QStringLiteral("classview-locker"));
        QVERIFY(locker.isOpen());
        QVERIFY(locker.transaction());
        QSqlQuery lock(locker);
        QVERIFY2(lock.exec(QStringLiteral("LOCK TABLE cards IN ACCESS EXCLUSIVE MODE")),
                 qPrintable(lock.lastError().text()));
        auto unlock = qScopeGuard([&] { locker.rollback(); });

        auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("progressTabs"));
        auto* pupils = window.findChild<QTableWidget*>(QStringLiteral("classPupils"));
        auto* status = window.findChild<QLabel*>(QStringLiteral("classStatus"));
        QVERIFY(tabs && pupils && status);
        tabs->setCurrentIndex(1);
        QTRY_COMPARE_WITH_TIMEOUT(pupils->rowCount(), 3, kAnswerWaitMs);
        const auto columns = [&](std::initializer_list<int> wanted) {
            QList<QStringList> rows;
            for (int row = 0; row < pupils->rowCount(); ++row) {
                QStringList texts;
                for (const int column : wanted)
                    texts << pupils->item(row, column)->text();
                rows << texts;
            }
            return rows;
        };
        // Ben's last three sessions under 60% need no card to tell; Cara's problem missed three
        // times running does.
        QCOMPARE(columns({0, 2, 4, 7, 8, 9}),
                 (QList<QStringList>{{"Anna", "6", "100%", "\u2026", "\u2026", "\u2026"},
                                     {"Ben", "4", "40%", "needs help", "\u2026", "\u2026"},
                                     {"Cara", "5", "60%", "\u2026", "\u2026", "\u2026"}}));
        QCOMPARE(status->text(), QStringLiteral("Counting each pupil's problems\u2026"));
        QVERIFY(window.isReading());

        unlock.dismiss();
        QVERIFY(locker.rollback());
        QVERIFY(QTest::qWaitFor([&] { return !window.isReading(); }, kAnswerWaitMs));
        QCOMPARE(columns({0, 7}),
                 (QList<QStringList>{{"Anna", ""}, {"Ben", "needs help"}, {"Cara", "needs help"}}));
        for (int row = 0; row < pupils->rowCount(); ++row)
            QVERIFY2(pupils->item(row, 8)->text() != QStringLiteral("\u2026") &&
                         pupils->item(row, 9)->text() != QStringLiteral("\u2026"),
                     qPrintable(pupils->item(row, 0)->text()));
        QCOMPARE(status->text(), QString());
        QVERIFY(window.classFigures().problemsCounted);
    }

    // The class's rows on the first page, then a page per pupil with their families and the
    // problems they miss most, A4 landscape.
    void reportCommandWritesTheClass() {
        NUMBROOK_REQUIRE_OUTSIDE_CI(!QStandardPaths::findExecutable("pdftotext").isEmpty(),
                                    QStringLiteral("poppler-utils is not installed"));
        const QString pdf = folder_.filePath(QStringLiteral("class 4.pdf"));
        const auto [code, said] = report({QStringLiteral("--report"), pdf});
        QCOMPARE(said, QString());
        QCOMPARE(code, 0);
        const QString info = pdfInfo(pdf);
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\n"))),
                 qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("842 x 595 pts (A4)")), qPrintable(info));
        const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
        const auto squeezed = [](QString text) { return text.simplified(); };
        const QString first = squeezed(pages.at(0));
        for (const char* row : {"Anna 6 100% 53% \u2197 +60 (40, 60, 40, 80, 100)",
                                "Ben 4 40% 50% \u2198 -40 (80, 40, 40, 40) needs help",
                                "Cara 5 60% 64% \u2198 -40 (100, 80, 40, 40, 60) needs help"})
            QVERIFY2(first.contains(QRegularExpression(
                         QRegularExpression::escape(QString::fromUtf8(row))
                             .replace(QStringLiteral("\\ 6\\ "), QStringLiteral(" \\d+ 6 .* "))
                             .replace(QStringLiteral("\\ 4\\ "), QStringLiteral(" \\d+ 4 .* "))
                             .replace(QStringLiteral("\\ 5\\ "), QStringLiteral(" \\d+ 5 .* ")))),
                     qPrintable(first));
        QVERIFY(squeezed(pages.at(1)).startsWith(QStringLiteral("Anna")));
        // Ben's families, and his most missed problem: 10 + 10, three times in four.
        const QString ben = squeezed(pages.at(2));
        QVERIFY2(ben.contains(QStringLiteral("+ within 10 75% (4 asked)")), qPrintable(ben));
        QVERIFY2(ben.contains(QStringLiteral("x bigger numbers 50% (4 asked)")), qPrintable(ben));
        QVERIFY2(ben.contains(QStringLiteral("10 + 10 4 3")), qPrintable(ben));
        QVERIFY(squeezed(pages.at(3)).startsWith(QStringLiteral("Cara")));
    }

    // The button's file dialog is opened, not run: the click returns at once (a dialog run
    // inside it would hold the click until the dialog closed), and a second click opens no
    // second dialog. The report is read on the window's reader and drawn once the figures are
    // there; the class tab says where it went.
    void theWindowPrintsTheReport() {
        NUMBROOK_REQUIRE_OUTSIDE_CI(!QStandardPaths::findExecutable("pdftotext").isEmpty(),
                                    QStringLiteral("poppler-utils is not installed"));
        openHistory(threePupils(kNow.secsTo(QDateTime::currentDateTimeUtc())));
        ProgressWindow window(db_, [](QList<ProblemBox>) {});
        window.show();
        QVERIFY(QTest::qWaitFor([&] { return !window.isReading(); }, kAnswerWaitMs));
        auto* button = window.findChild<QPushButton*>(QStringLiteral("reportButton"));
        QVERIFY(button);
        // Were the dialog run inside the click, this would close it and the click would return
        // with nothing saved.
        QTimer::singleShot(0, &window, [&] {
            auto* running = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (running && running->objectName() != QLatin1String("reportDialog"))
                running->reject();
        });
        button->click();
        auto* dialog = window.findChild<QFileDialog*>(QStringLiteral("reportDialog"));
        QVERIFY2(dialog, "the click returned before a dialog of the window's own was open");
        button->click();
        QCOMPARE(window.findChildren<QFileDialog*>().size(), 1);
        const QString pdf = folder_.filePath(QStringLiteral("from the window.pdf"));
        dialog->selectFile(pdf);
        static_cast<QDialog*>(dialog)->accept();
        QVERIFY(QTest::qWaitFor([&] { return !window.isReading(); }, kAnswerWaitMs));
        auto* status = window.findChild<QLabel*>(QStringLiteral("classStatus"));
        QVERIFY(status);
        QCOMPARE(status->text(), QStringLiteral("The report was saved as %1.").arg(pdf));
        const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
        QVERIFY2(pages.size() >= 4, qPrintable(pages.join("|")));
        QVERIFY(pages.at(2).simplified().contains(QStringLiteral("+ within 10 75% (4 asked)")));
    }

    void reportCommandForOnePupil() {
        NUMBROOK_REQUIRE_OUTSIDE_CI(!QStandardPaths::findExecutable("pdftotext").isEmpty(),
                                    QStringLiteral("poppler-utils is not installed"));
        const QString pdf = folder_.filePath(QStringLiteral("ben.pdf"));
        const auto [code, said] = report(
            {QStringLiteral("--report"), pdf, QStringLiteral("--pupil"), QStringLiteral(" BEN")});
        QCOMPARE(said, QString());
        QCOMPARE(code, 0);
        const QString text = pdfText(pdf).simplified();
        QVERIFY2(text.contains(QStringLiteral("Ben")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Anna")) && !text.contains(QStringLiteral("Cara")),
                 qPrintable(text));
    }

    void reportCommandFailsWithOneLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("line");
        const QString missing = folder_.filePath(QStringLiteral("no such folder/class.pdf"));
        QTest::newRow("unknown pupil")
            << QStringList{"--report", folder_.filePath("x.pdf"), "--pupil", "Zoe"}
            << "numbrook: No pupil is called Zoe.\n";
        QTest::newRow("folder missing")
            << QStringList{"--report", missing} << "numbrook: " + missing + " cannot be written: ";
        QTest::newRow("no file") << QStringList{"--report"}
                                 << "numbrook: usage: numbrook --report FILE.pdf [--pupil NAME]\n";
        QTest::newRow("pupil without a name")
            << QStringList{"--report", folder_.filePath("x.pdf"), "--pupil"}
            << "numbrook: usage: numbrook --report FILE.pdf [--pupil NAME]\n";
    }
    void reportCommandFailsWithOneLine() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, line);
        const auto [code, said] = report(arguments);
        QCOMPARE(code, 1);
        QVERIFY2(said.startsWith(line), qPrintable(said));
        QCOMPARE(said.count(QLatin1Char('\n')), 1);
        QVERIFY(!QFile::exists(folder_.filePath(QStringLiteral("x.pdf"))));
    }
};

QTEST_MAIN(ClassViewTest)
#include "tst_classview.moc"
