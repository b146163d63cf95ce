// The progress window over a class server at class scale: 30 computers' records, 100,000
// sessions of 50 cards (5,000,000 cards), against the same window over a server holding 10
// sessions. The clock runs from the click on Help → Progress... on the welcome screen until the
// session table shows its first rows: the window's table view painted while its model holds at
// least one row. Whether the window fills its table at once or from a worker, the bench waits
// in the event loop for that paint, so it measures the same thing either way.
//
// Each server is measured in a process of its own (this program again, with --child), since
// the history module reads where the class server is once, when it is loaded, and keeps its
// reading connection: the first opening of a run (the cold one) includes connecting to the
// server, the later ones (the window closed and opened again) do not. Between two openings
// the bench waits until the server has no statement running for the window (the missed
// problems are counted apart, after the table), so that one opening's tail is not in the
// next one's figure.
//
// The server is the private PostgreSQL of scripts/with-private-postgres.sh (scripts/bench.sh
// runs the bench under it); the tables are made by the program's own schema
// (prepareHistorySchema) and filled in SQL from generate_series, with the cards' indexes built
// after the rows are in.
// Run: class_progress_bench [--sessions N] (on the display QT_QPA_PLATFORM / DISPLAY name).

#include "ClassServerBench.h"
#include "ProgramHarness.h"
#include "Ratio.h"
#include "TemporaryHome.h"
#include "app/HistoryLoader.h"
#include "history/ClassServer.h"
#include "history/HistorySchema.h"
#include "shell/WelcomeScreen.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <vector>

using namespace numbrook;
using namespace numbrook::bench;
using namespace numbrook::testing;

namespace {

constexpr const char* kBench = "class_progress_bench";
constexpr int kComputers = 30;
constexpr int kCardsPerSession = 50;
constexpr int kSmallSessions = 10;
constexpr int kLaterOpenings = 7;
constexpr double kAimMs = 300;
constexpr double kAimRatio = 2;
constexpr int kGiveUpMs = 120'000;
const QString kBigDatabase = QStringLiteral("class_big");
const QString kSmallDatabase = QStringLiteral("class_small");
const QString kApplicationName = QStringLiteral("numbrook-bench-progress");

// ---- the class's records

// Made by the program's schema, then filled: `sessions` sessions, one every 15 minutes from
// 2 September 2024, on 30 computers in turn; 90 pupils, three to a computer, and one session in
// ten without a name; each of 50 multiplication cards, the last ones missed (from 30 to 50
// right). The ids are UUIDs, as the program makes them. The cards' primary key and index are
// dropped while the rows go in and built again from their own definitions afterwards: an index
// built over sorted rows takes a fraction of the time of five million inserts into it.
double fillClass(const PrivateServer& server, const QString& database, int sessions) {
    QElapsedTimer clock;
    clock.start();
    server.recreateDatabase(database);
    const QString name = QStringLiteral("bench-fill");
    {
        QSqlDatabase db = server.connect(name, database);
        const QString schemaProblem = prepareHistorySchema(db);
        if (!schemaProblem.isEmpty())
            fail(kBench, schemaProblem);
        QStringList rebuild;
        QSqlQuery constraints(db);
        constraints.exec(
            QStringLiteral("SELECT conname, pg_get_constraintdef(oid) FROM pg_constraint"
                           " WHERE conrelid = 'cards'::regclass AND contype IN ('p', 'u')"));
        QStringList dropped;
        while (constraints.next()) {
            dropped << QStringLiteral("ALTER TABLE cards DROP CONSTRAINT ") +
                           constraints.value(0).toString();
            rebuild << QStringLiteral("ALTER TABLE cards ADD CONSTRAINT %1 %2")
                           .arg(constraints.value(0).toString(), constraints.value(1).toString());
        }
        QSqlQuery indexes(db);
        indexes.exec(QStringLiteral(
            "SELECT indexname, indexdef FROM pg_indexes WHERE tablename = 'cards' AND indexname"
            " NOT IN (SELECT conname FROM pg_constraint WHERE conrelid = 'cards'::regclass)"));
        while (indexes.next()) {
            dropped << QStringLiteral("DROP INDEX ") + indexes.value(0).toString();
            rebuild << indexes.value(1).toString();
        }
        // The rows are made whole here: the foreign key's per-row trigger is not needed.
        server.exec(db, QStringLiteral("SET session_replication_role = replica"));
        server.exec(db, QStringLiteral("SET maintenance_work_mem = '256MB'"));
        for (const QString& statement : dropped)
            server.exec(db, statement);
        const QString last = QString::number(sessions - 1);
        const QString computers = QString::number(kComputers);
        const QString cards = QString::number(kCardsPerSession);
        server.exec(
            db, QStringLiteral(
                    "INSERT INTO sessions SELECT md5(i::text)::uuid::text,"
                    " 'PC-' || lpad((i % %2 + 1)::text, 2, '0'),"
                    " CASE WHEN i % 10 = 9 THEN NULL"
                    "  ELSE 'Pupil ' || ((i % %2) * 3 + (i / %2) % 3 + 1) END,"
                    " CASE WHEN i % 10 = 9 THEN NULL"
                    "  ELSE 'pupil ' || ((i % %2) * 3 + (i / %2) % 3 + 1) END,"
                    " to_char(t - make_interval(secs => 120 + i % 600),"
                    "  'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"'),"
                    " to_char(t, 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"'),"
                    " 'x', 1, 12, %3, 30 + i * 13 % 21, 100.0 * (30 + i * 13 % 21) / %3,"
                    " CASE WHEN 30 + i * 13 % 21 >= 45 THEN 'A' WHEN 30 + i * 13 % 21 >= 40"
                    "  THEN 'B' ELSE 'GOOD TRY, YOU WILL DO BETTER NEXT TIME.' END,"
                    " 120 + i % 600, CASE WHEN i % 50 = 49 THEN 0 ELSE 1 END,"
                    " CASE WHEN i % 40 = 39 THEN 1 ELSE 0 END"
                    " FROM generate_series(0, %1) AS i,"
                    " LATERAL (SELECT timestamp '2024-09-02 08:00' + make_interval(mins => 15 * i))"
                    " AS w(t)")
                    .arg(last, computers, cards));
        server.exec(db,
                    QStringLiteral("INSERT INTO cards SELECT md5(i::text)::uuid::text, c,"
                                   " a || ' X ' || b, 3, a, b, a * b,"
                                   " CASE WHEN c <= 30 + i * 13 % 21 THEN a * b ELSE a * b + 1 END,"
                                   " CASE WHEN c <= 30 + i * 13 % 21 THEN 1 ELSE 0 END"
                                   " FROM generate_series(0, %1) AS i, generate_series(1, %2) AS c,"
                                   " LATERAL (SELECT (i + c) % 12 + 1, (i * 7 + c * 3) % 12 + 1)"
                                   " AS o(a, b)")
                        .arg(last, cards));
        for (const QString& statement : rebuild)
            server.exec(db, statement);
        server.exec(db, QStringLiteral("SET session_replication_role = DEFAULT"));
        server.exec(db, QStringLiteral("VACUUM ANALYZE"));
        const qint64 keptSessions =
            server.number(db, QStringLiteral("SELECT count(*) FROM sessions"));
        const qint64 keptCards = server.number(db, QStringLiteral("SELECT count(*) FROM cards"));
        const qint64 hosts =
            server.number(db, QStringLiteral("SELECT count(DISTINCT host) FROM sessions"));
        if (keptSessions != sessions || keptCards != qint64(sessions) * kCardsPerSession)
            fail(kBench, QStringLiteral("the class was not filled"));
        std::printf("%s: %lld sessions, %lld cards, %lld computers, made in %.1f s\n",
                    qPrintable(database), keptSessions, keptCards, hosts,
                    double(clock.elapsed()) / 1000);
        std::fflush(stdout);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return double(clock.elapsed()) / 1000;
}

// ---- one server's openings, in a process of its own

QAbstractItemView* sessionTable() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* table = window->findChild<QAbstractItemView*>(QStringLiteral("sessionTable")))
            return table;
    }
    return nullptr;
}

// Notes the first paint of the table's rows: a paint of its viewport while its model holds a
// row.
class RowsShown final : public QObject {
public:
    explicit RowsShown(QAbstractItemView& table) : table_(&table) {
        table.viewport()->installEventFilter(this);
    }
    ~RowsShown() override {
        if (table_)
            table_->viewport()->removeEventFilter(this);
    }
    bool shown = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && table_ && table_->model() &&
            table_->model()->rowCount() > 0)
            shown = true;
        return false;
    }

private:
    QPointer<QAbstractItemView> table_;
};

// Waits until no statement runs on the server for the window (any connection of the
// program's application_name), so that the next opening starts on a quiet server.
void waitForQuietServer(const PrivateServer& server, const QString& database) {
    const QString name = QStringLiteral("bench-quiet");
    {
        QSqlDatabase db = server.connect(name, database, QStringLiteral("numbrook-bench-watcher"));
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kGiveUpMs) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("SELECT count(*) FROM pg_stat_activity"
                                         " WHERE state = 'active' AND application_name = ?"));
            query.addBindValue(kApplicationName);
            if (!query.exec() || !query.next() || query.value(0).toLongLong() == 0)
                break;
            QTest::qWait(20);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// From the click to the first rows painted; -1 when they never came.
double openOnce(WelcomeScreen& welcome) {
    QElapsedTimer clock;
    clock.start();
    welcome.action(QStringLiteral("mprogress")).trigger();
    std::unique_ptr<RowsShown> spy;
    while (clock.elapsed() < kGiveUpMs) {
        if (!spy) {
            if (QAbstractItemView* table = sessionTable())
                spy = std::make_unique<RowsShown>(*table);
        }
        if (spy && spy->shown)
            return double(clock.nsecsElapsed()) / 1e6;
        QTest::qWait(1);
    }
    // What the window showed instead, for the report.
    if (QAbstractItemView* table = sessionTable()) {
        QStringList texts;
        for (QLabel* label : table->window()->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty())
                texts << label->text();
        std::fprintf(stderr,
                     "%s: the session table holds %d rows after %d s; the window says: %s\n",
                     kBench, table->model() ? table->model()->rowCount() : -1, kGiveUpMs / 1000,
                     qPrintable(texts.join(QStringLiteral(" | "))));
    } else {
        std::fprintf(stderr, "%s: no session table appeared within %d s\n", kBench,
                     kGiveUpMs / 1000);
    }
    return -1;
}

void closeWindow() {
    if (QAbstractItemView* table = sessionTable())
        table->window()->close();
    for (int i = 0; i < 50 && sessionTable(); ++i)
        QTest::qWait(10);
    ProgramHarness::settle();
}

int measureOneServer(int argc, char** argv, const QString& database) {
    const PrivateServer server(kBench);
    TemporaryHome home;
    home.cutOffPrinters();
    QApplication app(argc, argv);
    // Where the program looks for its files.
    QApplication::setApplicationName(QStringLiteral("Numbrook"));
    QApplication::setOrganizationName(QStringLiteral("Ostrel Software"));

    ProgramHarness h;
    // After the harness, which puts the user's folders in Qt's test mode.
    server.writeSettings(defaultClassServerFile(), database, kApplicationName);
    DeferredHistory history(QStringList{QStringLiteral(NUMBROOK_HISTORY_MODULE_PATH)});
    // As the program wires Help → Progress...: the window opens once the module is there.
    h.flow.setProgressOpener([&history](ScreenFlow::PractiseCall practise) {
        history.whenReady([practise = std::move(practise)](HistoryModule& module) mutable {
            module.openProgressWindow(std::move(practise));
        });
    });
    h.flow.start();
    WelcomeScreen* welcome = h.flow.welcome().get();
    if (!welcome || !QTest::qWaitForWindowExposed(welcome))
        fail(kBench, QStringLiteral("the welcome screen did not appear"));
    // The module is loaded as it is once a pupil goes on from the welcome screen; its loading
    // is not the window's.
    history.load();
    QElapsedTimer loading;
    loading.start();
    while (!history.module() && history.problem().isEmpty() && loading.elapsed() < 30'000)
        QTest::qWait(5);
    if (!history.module())
        fail(kBench, QStringLiteral("the history module did not load: ") + history.problem());

    for (int run = 0; run <= kLaterOpenings; ++run) {
        const double ms = openOnce(*welcome);
        std::printf("OPENING\t%s\t%.2f\n", run == 0 ? "first" : "later", ms);
        std::fflush(stdout);
        if (ms < 0)
            return 0;
        waitForQuietServer(server, database);
        closeWindow();
    }
    h.flow.end();
    return 0;
}

// ---- the parent: fills the servers, runs a child for each, compares

struct Openings {
    double first = -1;
    std::vector<double> later;
    bool ok = false;
};

Openings measureInChild(const QString& database) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), database});
    Openings openings;
    if (!child.waitForFinished(15 * 60 * 1000)) {
        child.kill();
        child.waitForFinished();
        return openings;
    }
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() != 3 || parts[0] != "OPENING")
            continue;
        const double ms = parts[2].toDouble();
        if (parts[1] == "first")
            openings.first = ms;
        else
            openings.later.push_back(ms);
    }
    openings.ok = child.exitCode() == 0 && openings.first >= 0 &&
                  int(openings.later.size()) == kLaterOpenings &&
                  std::all_of(openings.later.begin(), openings.later.end(),
                              [](double ms) { return ms >= 0; });
    return openings;
}

double median(std::vector<double> values) {
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string shown(double ms) {
    return ms < 0 ? std::string("no rows within 120 s") : format("%.1f ms", ms);
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--child") == 0)
            return measureOneServer(argc, argv, QString::fromLocal8Bit(argv[i + 1]));
    }
    int sessions = 100'000;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--sessions") == 0)
            sessions = std::max(kSmallSessions, std::atoi(argv[i + 1]));
    }
    QCoreApplication app(argc, argv);
    const PrivateServer server(kBench);
    const double smallSeconds = fillClass(server, kSmallDatabase, kSmallSessions);
    const double bigSeconds = fillClass(server, kBigDatabase, sessions);
    std::printf("class server filled in %.1f s (%.1f s for the big class)\n\n",
                smallSeconds + bigSeconds, bigSeconds);
    std::fflush(stdout);

    const Openings small = measureInChild(kSmallDatabase);
    const Openings big = measureInChild(kBigDatabase);
    auto list = [](const Openings& o) {
        std::string text;
        for (double ms : o.later)
            text += format(" %.1f", ms);
        return text;
    };
    std::printf("click on Progress... -> first rows of the session table painted, over the class "
                "server:\n");
    std::printf("  %d sessions: first opening %s; opened again:%s\n", kSmallSessions,
                shown(small.first).c_str(), list(small).c_str());
    std::printf("  %d sessions, %d cards: first opening %s; opened again:%s\n\n", sessions,
                sessions * kCardsPerSession, shown(big.first).c_str(), list(big).c_str());
    if (!small.ok || !big.ok) {
        std::printf("(a run did not complete: the window never showed rows, or the child "
                    "failed)\n");
    }
    const double smallLater = median(small.later);
    const double bigLater = median(big.later);
    const std::string label =
        format("progress window, first rows, %.0f sessions on the server", sessions);
    const bool measured = small.ok && big.ok;
    printRatio(label + ", first opening", measured ? big.first / small.first : 0,
               format("%.0f sessions, first opening", kSmallSessions),
               format("%.1f ms vs %.1f ms", big.first, small.first), "<= 0.3 s and <= 2x",
               verdict(measured && big.first <= kAimMs && big.first <= kAimRatio * small.first));
    printRatio(label + ", opened again", measured ? bigLater / smallLater : 0,
               format("%.0f sessions, opened again", kSmallSessions),
               format("median %.1f ms vs %.1f ms", bigLater, smallLater), "<= 0.3 s and <= 2x",
               verdict(measured && bigLater <= kAimMs && bigLater <= kAimRatio * smallLater));
    return measured ? 0 : 1;
}
