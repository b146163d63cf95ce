// Memory over a long chain of sessions: the real program (ProgramHarness, on the display) plays
// session after session, each chained to the next through the results screen's "another
// session" question, and the process's memory is read after every tenth session.
//
// A reading takes the resident set (VmRSS, and its anonymous part without the mapped libraries
// and fonts), the anonymous part again after malloc_trim(0) has given back every free page it
// can (in a forked copy, so the trim does not change how the later sessions allocate), the
// bytes malloc has handed out and not had back (mallinfo2: heap chunks in use plus mmapped
// blocks) and those it keeps free, what Qt's pixmap cache holds, and the QObjects and widgets
// alive. A resident set that climbs while the heap in use stays flat is the allocator keeping
// freed memory; a heap in use that climbs with a steady count of objects is a cache or a
// container filling; objects that pile up are screens or parts of them never deleted.
//
// The baseline is the reading after session 20, when every screen and every path below has
// been through several times; the growth a session from 20 to the middle reading is set
// against the growth from the middle to the last.
//
// The sessions mix what a pupil does: right and wrong answers by click and key, the sound
// switched off and on, NEXT, PRINT to the real PDF fallback (no printer can be reached), and F2
// back to the welcome screen and through the operation choice again. Every message box opens
// the program's own Qt dialog too, closed by a click on its button, while the harness gives the
// answer.
//
// The harness records what the drill reports to the history (RecordingHistory); that log is
// the bench's own and is emptied after every session, as the logs of the boxes and the sound
// are. --keep-harness-log keeps it, as the bench did before: it then grows by the dozen events
// of every session, in steps where its vector doubles, and that is all of the growth seen then.
//
// --history sends the drill's records on to the real history writer, into an SQLite file in the
// temporary home (no class server), and every reading waits until the writer has written all
// it was given. Two more columns then tell what SQLite holds: all the memory it has from malloc
// (sqlite3_status MEMORY_USED) and, of that, its page cache (PAGECACHE_OVERFLOW: with no page
// cache memory configured, every cached page is malloc'd). A cache that fills toward its limit
// (cache_size, by default 2000 KiB a connection) and then stops shows as a column that climbs and
// levels off at that limit; a leak climbs in "in use" but not in these. --sqlite-cache-kib N sets
// cache_size to N KiB on every SQLite connection as it is opened (an automatic extension, run
// before the program's own statements on the connection: a cache_size the program sets itself
// wins), to see whether a smaller limit makes the growth stop sooner.
//
// Run: session_memory_bench [--sessions N] [--cards N] [--pixmap-cache-kib N] [--history]
// [--sqlite-cache-kib N] [--keep-harness-log] [--print-every N] (on the display QT_QPA_PLATFORM /
// DISPLAY names; scripts/bench.sh uses Xvfb). The program runs without Qt's pixmap cache;
// --pixmap-cache-kib gives it back with that limit (10240 is Qt's default), to see what the
// cache did over the sessions.

// QPixmapCache::totalUsed() is exported but declared only for Qt's own tests.
#define Q_TEST_QPIXMAPCACHE
#include "ProgramHarness.h"
#include "Ratio.h"
#include "TemporaryHome.h"
#include "controls/PictureBox.h"
#include "controls/SSCommand.h"
#include "controls/SSPanel.h"
#include "drill/DrillScreen.h"
#include "history/HistoryWriter.h"
#include "platform/QtCertificatePrinter.h"
#include "platform/QtDialogs.h"
#include "results/ResultsScreen.h"
#include "setup/OperationChoiceScreen.h"
#include "shell/WelcomeScreen.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPixmapCache>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <malloc.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

// Qt's hook table for the tools that track QObjects: slot 1 holds the table's size, slot 3 is
// called for every QObject constructed and slot 4 for every one destroyed.
extern quintptr Q_DECL_IMPORT qtHookData[];

using namespace numbrook;
using namespace numbrook::testing;
using numbrook::bench::format;
using numbrook::bench::printRatio;
using namespace std::chrono_literals;

namespace {

constexpr int kHookDataSize = 1;
constexpr int kAddQObjectHook = 3;
constexpr int kRemoveQObjectHook = 4;
constexpr int kBaselineSession = 20;
constexpr int kReadEvery = 10;
// Levelled off: the second stretch grows by less than 1 KiB a session, a megabyte in a thousand
// sessions. A ratio to the first stretch alone would pass a cache that fills fast and then
// leaks slowly.
constexpr double kLevelledOffKiB = 1.0;

// Every QObject alive. The hooks run in whichever thread builds or destroys an object; an
// object being destroyed waits in its hook while a reading walks the set.
std::mutex g_objectsMutex;
std::unordered_set<QObject*> g_objects;
void objectAdded(QObject* object) {
    const std::lock_guard lock(g_objectsMutex);
    g_objects.insert(object);
}
void objectRemoved(QObject* object) {
    const std::lock_guard lock(g_objectsMutex);
    g_objects.erase(object);
}

// The program's objects by class: those of the user-interface thread. Qt's pool threads (which
// draw large images and come and go by themselves) and what lives in them are left out.
std::map<std::string, long> objectsByClass() {
    std::map<std::string, long> counts;
    const std::lock_guard lock(g_objectsMutex);
    for (QObject* object : g_objects) {
        if (object->thread() == qApp->thread() && !qobject_cast<QThread*>(object))
            ++counts[object->metaObject()->className()];
    }
    return counts;
}

long total(const std::map<std::string, long>& counts) {
    long sum = 0;
    for (const auto& entry : counts)
        sum += entry.second;
    return sum;
}

// SQLite as the history's driver loads it (libsqlite3.so.0, shared with Qt's plugin), reached at
// run time so that the bench needs no SQLite headers or link of its own.
struct Sqlite {
    using Status64 = int (*)(int op, long long* current, long long* highwater, int reset);
    using Exec = int (*)(void* db, const char* sql, void* callback, void* argument, char** error);
    using AutoExtension = int (*)(void (*entry)());
    static constexpr int kMemoryUsed = 0;        // SQLITE_STATUS_MEMORY_USED
    static constexpr int kPageCacheOverflow = 2; // SQLITE_STATUS_PAGECACHE_OVERFLOW

    void* library = nullptr;
    Status64 status64 = nullptr;
    Exec exec = nullptr;
    AutoExtension autoExtension = nullptr;

    bool load() {
        library = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_GLOBAL);
        if (!library)
            return false;
        status64 = reinterpret_cast<Status64>(dlsym(library, "sqlite3_status64"));
        exec = reinterpret_cast<Exec>(dlsym(library, "sqlite3_exec"));
        autoExtension = reinterpret_cast<AutoExtension>(dlsym(library, "sqlite3_auto_extension"));
        return status64 && exec && autoExtension;
    }
    double kib(int op) const {
        long long current = 0;
        long long highwater = 0;
        if (!status64 || status64(op, &current, &highwater, 0) != 0)
            return 0;
        return double(current) / 1024;
    }
};
Sqlite g_sqlite;
char g_cacheSizePragma[64];

// An automatic extension: called by sqlite3_open for every connection, before it is handed back.
int setCacheSize(void* db, char**, const void*) {
    return g_sqlite.exec(db, g_cacheSizePragma, nullptr, nullptr, nullptr);
}

const QString kSavedAsPdf =
    QStringLiteral("No printer could be used, so the certificate was saved as a PDF file:\n");

[[noreturn]] void fail(const char* what, int session) {
    std::fprintf(stderr, "session_memory_bench: %s (session %d)\n", what, session);
    std::exit(1);
}

long statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Only the anonymous part compares: a forked copy maps the parent's files without having
// touched their pages.
double trimmedAnonKiB() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        malloc_trim(0);
        const long kib = statusKiB("RssAnon");
        const ssize_t written = write(pipeEnds[1], &kib, sizeof kib);
        _exit(written == sizeof kib ? 0 : 1);
    }
    close(pipeEnds[1]);
    long kib = -1;
    if (child < 0 || read(pipeEnds[0], &kib, sizeof kib) != sizeof kib)
        kib = -1;
    close(pipeEnds[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return double(kib);
}

struct Reading {
    int session = 0;
    double rssKiB = 0;
    double anonKiB = 0;
    double trimmedAnonKiB = 0;
    double heapInUseKiB = 0;
    double heapFreeKiB = 0;
    double pixmapCacheMiB = 0; // as Qt counts it: whole MiB, rounded up
    double sqliteKiB = 0;
    double pageCacheKiB = 0;
    long objects = 0;
    long widgets = 0;
};

Reading readMemory(int session) {
    Reading r;
    r.session = session;
    r.rssKiB = double(statusKiB("VmRSS"));
    r.anonKiB = double(statusKiB("RssAnon"));
    const struct mallinfo2 m = mallinfo2();
    r.heapInUseKiB = double(m.uordblks + m.hblkhd) / 1024;
    r.heapFreeKiB = double(m.fordblks) / 1024;
    r.trimmedAnonKiB = trimmedAnonKiB();
    r.pixmapCacheMiB = QPixmapCache::totalUsed();
    r.sqliteKiB = g_sqlite.kib(Sqlite::kMemoryUsed);
    r.pageCacheKiB = g_sqlite.kib(Sqlite::kPageCacheOverflow);
    r.objects = total(objectsByClass());
    r.widgets = long(QApplication::allWidgets().size());
    return r;
}

void printReading(const Reading& r) {
    std::printf("%7d %9.0f %9.0f %12.0f %11.0f %9.0f %10.0f %9ld %8ld %10.0f %11.0f\n", r.session,
                r.rssKiB, r.anonKiB, r.trimmedAnonKiB, r.heapInUseKiB, r.heapFreeKiB,
                r.pixmapCacheMiB, r.objects, r.widgets, r.sqliteKiB, r.pageCacheKiB);
    std::fflush(stdout);
}

// Lets the event loop do what it would between two of the pupil's actions: paint, run the
// answer dance to its end, delete the screens unloaded meanwhile.
void letEventsRun(ProgramHarness& h) {
    ProgramHarness::settle();
    QElapsedTimer waited;
    waited.start();
    while (h.flow.drill().exists() && h.flow.drill().get()->danceTimer().isActive() &&
           waited.elapsed() < 2000)
        QTest::qWait(5);
    QApplication::processEvents();
    ProgramHarness::settle();
}

// Keys arrive where the keyboard sends them: the focus widget of the active window.
void typeOn(QWidget& window, Qt::Key key) {
    QApplication::setActiveWindow(&window);
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target && target->window() == &window ? target : &window, key);
}

void openRealBox(const ShownMessage& message) {
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            fail("the message box did not open", 0);
        QAbstractButton* button = box->button(QMessageBox::Yes);
        if (!button)
            button = box->button(QMessageBox::Ok);
        button->click();
    });
    QtMessageBox().show(message.text, message.buttons, message.title);
}

class SessionChain {
public:
    SessionChain(ProgramHarness& h, int cards, bool keepHarnessLog)
        : h_(h), cards_(cards), keepHarnessLog_(keepHarnessLog) {}

    void startFromWelcome() {
        h_.flow.welcome().get()->action(QStringLiteral("mcontinue")).trigger();
        letEventsRun(h_);
        OperationChoiceScreen* form = h_.flow.operationChoice().get();
        if (!form)
            fail("Continue opened no operation choice", session_);
        // Another operation ticked now and then, so every kind of question is drawn and shown.
        const int box = session_ % 4 + 1;
        if (box != 1)
            QTest::mouseClick(&form->control<QWidget>(QStringLiteral("Check3D%1").arg(box)),
                              Qt::LeftButton);
        QTest::mouseClick(&form->control<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton);
        letEventsRun(h_);
        if (!h_.flow.drill().exists())
            fail("NEXT opened no drill screen", session_);
    }

    // One whole session from its first card to the answer to "another session".
    void play() {
        ++session_;
        for (int card = 1; card <= cards_; ++card)
            playCard(card);
        ResultsScreen* results = h_.flow.results().get();
        if (!results || h_.flow.drill().exists())
            fail("the last card did not hand over to the results screen", session_);
        leaveResults(*results);
        // The harness records every box and note; what a session left there is not the
        // program's memory.
        h_.sound.clear();
        h_.messages.shown.clear();
        h_.input.asked.clear();
        if (!keepHarnessLog_)
            h_.history.events.clear();
    }

private:
    DrillScreen& drill() const {
        DrillScreen* d = h_.flow.drill().get();
        if (!d)
            fail("no drill screen during the cards", session_);
        return *d;
    }

    void playCard(int card) {
        const int right = h_.session().card().correctPosition;
        const int wrong = right % 4 + 1;
        const int pattern = (session_ + card) % 4;
        if (pattern == 0)
            answerByClick(wrong);
        if (pattern == 1)
            typeOn(drill(), Qt::Key(Qt::Key_A + wrong - 1));
        if (card == 2)
            QTest::mouseClick(&drill().control<PictureBox>(QStringLiteral("Picture8")),
                              Qt::LeftButton);
        if (card == 4)
            QTest::mouseClick(&drill().control<PictureBox>(QStringLiteral("Picture9")),
                              Qt::LeftButton);
        if (pattern == 2)
            typeOn(drill(), Qt::Key(Qt::Key_A + right - 1));
        else
            answerByClick(right);
        letEventsRun(h_);
        h_.sound.clear();
        if (card % 2 == 0)
            typeOn(drill(), Qt::Key_N);
        else
            QTest::mouseClick(&drill().control<SSCommand>(QStringLiteral("Command3D5")),
                              Qt::LeftButton);
        letEventsRun(h_);
    }

    void answerByClick(int k) {
        QTest::mouseClick(&drill().control<SSCommand>(QStringLiteral("Command3D%1").arg(k)),
                          Qt::LeftButton);
    }

    void leaveResults(ResultsScreen& results) {
        const int route = session_ % 5;
        const bool f2 = route == 4;
        const bool print = route == 2 || f2;
        if (print) {
            h_.input.answers.push_back(QStringLiteral("PUPIL %1").arg(session_));
            h_.messages.answers.push_back(kOkPressed); // the note that the PDF was saved
        }
        h_.messages.answers.push_back(kYesPressed);
        if (f2)
            typeOn(results, Qt::Key_F2);
        else
            QTest::mouseClick(&results.control<SSPanel>(print ? QStringLiteral("Panel3D3")
                                                              : QStringLiteral("Panel3D1")),
                              Qt::LeftButton);
        if (!h_.messages.answers.empty() || !h_.input.answers.empty())
            fail("the results screen did not ask what it should", session_);
        if (print)
            removePdf();
        letEventsRun(h_);
        if (f2)
            startFromWelcome();
        if (!h_.flow.drill().exists() || h_.flow.results().exists())
            fail("Yes did not lead to a new session", session_);
    }

    void removePdf() {
        for (const ShownMessage& m : h_.messages.shown) {
            if (m.text.startsWith(kSavedAsPdf)) {
                QFile::remove(m.text.mid(kSavedAsPdf.size()));
                return;
            }
        }
        fail("the certificate was not saved as a PDF", session_);
    }

    ProgramHarness& h_;
    const int cards_;
    const bool keepHarnessLog_;
    int session_ = 0;
};

bool flag(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return true;
    }
    return false;
}

int argument(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    }
    return fallback;
}

const Reading& readingAt(const std::vector<Reading>& readings, int session) {
    for (const Reading& r : readings) {
        if (r.session == session)
            return r;
    }
    fail("no reading taken", session);
}

double perSession(const Reading& from, const Reading& to, double Reading::*field) {
    return (to.*field - from.*field) / (to.session - from.session);
}

// No growth in the first stretch leaves nothing to compare with: 0 when the second stretch does
// not grow either.
double growthRatio(double first, double second) {
    if (first > 0)
        return second / first;
    return second > 0 ? INFINITY : 0;
}

void printGrowth(const std::string& what, const std::vector<Reading>& readings, int middle,
                 int last, double Reading::*field) {
    const Reading& base = readingAt(readings, kBaselineSession);
    const Reading& mid = readingAt(readings, middle);
    const Reading& end = readingAt(readings, last);
    const double first = perSession(base, mid, field);
    const double second = perSession(mid, end, field);
    const double ratio = growthRatio(first, second);
    printRatio(what + format(" growth a session, sessions %.0f-%.0f", middle, last), ratio,
               format("the same, sessions 20-%.0f", middle),
               format("%.1f KiB against %.1f KiB a session", second, first),
               format("levels off: under %.0f KiB a session", kLevelledOffKiB),
               numbrook::bench::verdict(second < kLevelledOffKiB));
}

// The growth a session over each stretch: 20 to 100, then every hundred sessions.
void printStretches(const std::vector<Reading>& readings, int sessions) {
    std::vector<int> ends;
    for (int s = 100; s < sessions; s += 100)
        ends.push_back(s);
    ends.push_back(sessions);
    std::printf("growth a session, KiB:\n%11s %9s %11s %10s %11s\n", "sessions", "RSS", "in use",
                "SQLite", "page cache");
    int from = kBaselineSession;
    for (int to : ends) {
        if (to <= from)
            continue;
        const Reading& a = readingAt(readings, from);
        const Reading& b = readingAt(readings, to);
        std::printf("%5d-%-5d %9.2f %11.2f %10.2f %11.2f\n", from, to,
                    perSession(a, b, &Reading::rssKiB), perSession(a, b, &Reading::heapInUseKiB),
                    perSession(a, b, &Reading::sqliteKiB),
                    perSession(a, b, &Reading::pageCacheKiB));
        from = to;
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    const int sessions =
        std::max(6 * kReadEvery, argument(argc, argv, "--sessions", 200)) / kReadEvery * kReadEvery;
    const int middle = std::max(sessions / 2 / kReadEvery * kReadEvery, 3 * kReadEvery);
    const int cards = std::clamp(argument(argc, argv, "--cards", 10), 1, 50);
    const int cacheKiB = argument(argc, argv, "--pixmap-cache-kib", -1);
    const bool withHistory = flag(argc, argv, "--history");
    const bool keepHarnessLog = flag(argc, argv, "--keep-harness-log");
    const int sqliteCacheKiB = argument(argc, argv, "--sqlite-cache-kib", -1);
    const int printEvery =
        std::max(kReadEvery, argument(argc, argv, "--print-every", sessions > 200 ? 50 : 10) /
                                 kReadEvery * kReadEvery);
    if (qtHookData[kHookDataSize] <= kRemoveQObjectHook)
        fail("this Qt has no QObject hooks", 0);
    qtHookData[kAddQObjectHook] = reinterpret_cast<quintptr>(&objectAdded);
    qtHookData[kRemoveQObjectHook] = reinterpret_cast<quintptr>(&objectRemoved);
    if ((withHistory || sqliteCacheKiB >= 0) && !g_sqlite.load())
        fail("libsqlite3.so.0 cannot be loaded", 0);
    if (sqliteCacheKiB >= 0) {
        std::snprintf(g_cacheSizePragma, sizeof g_cacheSizePragma, "PRAGMA cache_size = -%d",
                      sqliteCacheKiB);
        g_sqlite.autoExtension(reinterpret_cast<void (*)()>(&setCacheSize));
    }

    TemporaryHome home;
    home.cutOffPrinters();
    QApplication app(argc, argv);
    FakeClock printClock;
    QtCertificatePrinter printer(printClock);
    // Room for every reading and the two counts by class up front, so that the bench's own
    // bookkeeping does not grow the heap it measures.
    std::vector<Reading> readings;
    readings.reserve(std::size_t(sessions / kReadEvery + 1));
    std::map<std::string, long> classesAtBase;
    std::map<std::string, long> classesAtEnd;
    int cacheLimitKiB = 0;
    bool allWritten = true;
    QString writerProblem;
    {
        std::unique_ptr<HistoryWriter> writer;
        if (withHistory)
            writer = std::make_unique<HistoryWriter>(
                HistoryPlaces{home.path() + QStringLiteral("/history.sqlite"),
                              home.path() + QStringLiteral("/no-class-server.conf")});
        // What the writer was given is in the file before each reading, so that the readings
        // compare the same state.
        auto readNow = [&](int session) {
            if (writer)
                allWritten = writer->waitUntilWritten(10s) && allWritten;
            readings.push_back(readMemory(session));
            if (session % printEvery == 0 || session == kBaselineSession)
                printReading(readings.back());
        };
        ProgramHarness h(&printer);
        h.history.forwardTo = writer.get();
        if (cacheKiB >= 0)
            QPixmapCache::setCacheLimit(cacheKiB);
        cacheLimitKiB = QPixmapCache::cacheLimit();
        std::printf("memory after every %dth of %d sessions chained by \"another session\" "
                    "(platform %s, %d cards a session, Qt's pixmap cache limit %d KiB; history: "
                    "%s; SQLite cache_size: %s; the harness's log of the history events: %s)\n\n",
                    printEvery, sessions, qPrintable(QApplication::platformName()), cards,
                    cacheLimitKiB, withHistory ? "written to an SQLite file" : "none",
                    sqliteCacheKiB >= 0 ? format("%.0f KiB", sqliteCacheKiB).c_str()
                                        : "as the program leaves it",
                    keepHarnessLog ? "kept" : "emptied after each session");
        std::printf("%7s %9s %9s %12s %11s %9s %10s %9s %8s %10s %11s\n", "session", "RSS KiB",
                    "anon KiB", "anon trimmed", "in use KiB", "free KiB", "pixmap MiB", "QObjects",
                    "widgets", "SQLite KiB", "pcache KiB");
        h.writeSettings(QByteArrayLiteral("1,9,") + QByteArray::number(cards) + "\r\n");
        h.messages.onShow = openRealBox;
        h.flow.start();
        letEventsRun(h);
        readNow(0);
        SessionChain chain(h, cards, keepHarnessLog);
        chain.startFromWelcome();
        for (int s = 1; s <= sessions; ++s) {
            chain.play();
            if (s % kReadEvery == 0)
                readNow(s);
            if (s == kBaselineSession)
                classesAtBase = objectsByClass();
            if (s == sessions)
                classesAtEnd = objectsByClass();
        }
        if (writer) {
            allWritten = writer->waitUntilWritten(10s) && allWritten;
            writerProblem = writer->problem();
            writer->finishWrites(2s);
        }
    }
    std::printf("\n(session 0: the welcome screen just shown; anon trimmed: the anonymous part "
                "after malloc_trim(0); in use and free: malloc's own count; pixmap: what Qt's "
                "pixmap cache holds; SQLite: what SQLite has from malloc, pcache: of that, its "
                "page cache)\n\n");
    if (withHistory)
        std::printf(
            "history: %s%s\n\n",
            allWritten ? "every record written before each reading"
                       : "NOT every record written before each reading",
            writerProblem.isEmpty() ? "" : qPrintable(QStringLiteral(" (") + writerProblem + ")"));
    printStretches(readings, sessions);

    const Reading& base = readingAt(readings, kBaselineSession);
    const Reading& end = readingAt(readings, sessions);
    if (base.heapInUseKiB <= 0)
        std::printf("malloc's own counts read 0: this build does not allocate through glibc's "
                    "malloc (a sanitizer build?), so only the resident set tells\n\n");
    printRatio(format("resident memory after session %.0f", sessions), end.rssKiB / base.rssKiB,
               "after session 20",
               format("%.1f MiB against %.1f MiB", end.rssKiB / 1024, base.rssKiB / 1024),
               "none set", "-");
    printGrowth("resident memory", readings, middle, sessions, &Reading::rssKiB);
    printGrowth("heap in use", readings, middle, sessions, &Reading::heapInUseKiB);
    if (withHistory)
        printGrowth("SQLite's memory", readings, middle, sessions, &Reading::sqliteKiB);
    if (cacheLimitKiB > 0)
        printRatio(format("Qt's pixmap cache after session %.0f", sessions),
                   end.pixmapCacheMiB * 1024 / cacheLimitKiB, "its limit",
                   format("%.0f MiB against %.0f MiB", end.pixmapCacheMiB, cacheLimitKiB / 1024.0),
                   "none set", "-");
    const long objectsAtBase = base.objects;
    const long objectsAtEnd = end.objects;
    printRatio(format("QObjects alive after session %.0f", sessions),
               double(objectsAtEnd) / double(objectsAtBase), "after session 20",
               format("%.0f against %.0f", double(objectsAtEnd), double(objectsAtBase)),
               "no more than after session 20",
               numbrook::bench::verdict(objectsAtEnd <= objectsAtBase));
    for (const auto& [name, count] : classesAtEnd) {
        const auto before = classesAtBase.find(name);
        const long then = before == classesAtBase.end() ? 0 : before->second;
        if (count > then)
            std::printf("more %s after session %d than after session 20: %ld against %ld\n",
                        name.c_str(), sessions, count, then);
    }
    return 0;
}
