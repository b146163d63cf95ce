// The progress window as the program opens it (the history module's entry, as Help →
// Progress... and --progress call it) over a real class server (scripts/with-private-postgres.sh)
// that misbehaves: its sessions table locked by another client, its schema check held while the
// window opens the server, a settings file that never ends, its backend stopped under a header's
// sort. Each time the window shows at once, the GUI thread keeps turning, and once the deadline
// has passed this computer's file shows, with a sentence saying so.
// Local times are Central European (the test runs with TZ=Europe/Berlin).

#include "HangGuard.h"
#include "HistoryFixture.h"
#include "PrivatePostgres.h"
#include "history/ClassServer.h"
#include "history/HistorySchema.h"
#include "history/LocalHistory.h"
#include "platform/HistoryModule.h"
#include "progress/ProgressQueries.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace numbrook;
using namespace numbrook::testing;
using namespace std::chrono_literals;

namespace {

const QString kDeadlineNote = QStringLiteral(
    "The class server did not answer in time, so only this computer's sessions are shown.");
// The window's connection on the server, by the name it gives itself there.
const QString kWindowOnServer = QStringLiteral("numbrook-progress");
const QString kReading = QStringLiteral("Reading the class record\u2026");
// Far beyond the deadline and the fallback after it; only a hang comes near it.
constexpr int kFallbackWaitMs = 20000;
// How long the GUI thread may go without turning: a hang detector, not a timing.
constexpr qint64 kLongestTurnMs = 1000;

// The longest time the GUI thread went without turning its event loop, from a timer that asks
// to run every few milliseconds.
class TurnWatch : public QObject {
public:
    TurnWatch() {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] {
            const qint64 now = clock_.elapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        clock_.start();
        timer_.start();
    }
    qint64 longestGapMs() const { return std::max(longest_, clock_.elapsed() - last_); }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

// This computer's file: two sessions of a pupil the server does not know, who missed 2 + 2 on
// 12-01 and got it right on 12-02: one problem learning, none learnt.
QList<FixtureSession> sessionsHere() {
    QList<FixtureSession> sessions;
    for (int i = 0; i < 2; ++i) {
        FixtureSession s;
        s.id = QStringLiteral("here-%1").arg(i);
        s.host = QStringLiteral("this-pc");
        s.pupil = QStringLiteral("Dora");
        s.finishedUtc = QDateTime(QDate(2026, 12, 1 + i), QTime(8, 0), Qt::UTC);
        s.right = i;
        s.grade = QStringLiteral("A");
        s.elapsedSeconds = 90 - 30 * i;
        s.cards = {
            {QStringLiteral("2 + 2"), Operation::Addition, 2, 2, i == 0 ? 5.0 : 4.0, i == 1}};
        sessions << s;
    }
    return sessions;
}

} // namespace

class ProgressServerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void theWindowShowsAtOnceAndFallsBack_data();
    void theWindowShowsAtOnceAndFallsBack();
    void aBackendStoppedUnderASortLeavesTheWindowTurning();
    void theServerIsReadAndNamedWhenItAnswers();
    // Last: it removes a pupil of the server's class.
    void aPupilIsForgottenOnTheServerFromTheWindow();

private:
    QSqlDatabase server(const QString& name);
    QWidget* window();
    template <typename T> T* control(const char* name) {
        QWidget* shown = window();
        return shown ? shown->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    QStringList tableColumn(int column);
    QString boxCounts();
    QString problemLine();
    bool openedAndAnswered();

    QTemporaryDir home_;
    QString settings_;
    HistoryModule* module_ = nullptr;
    PrivatePostgres postgres_;
    QString fifo_;
};

void ProgressServerTest::initTestCase() {
    NUMBROOK_REQUIRE_PRIVATE_POSTGRES();
    QVERIFY(home_.isValid());
    // The program's own names and a home of the test's own: the module finds its files where
    // the program would.
    QCoreApplication::setApplicationName(QStringLiteral("Numbrook"));
    QCoreApplication::setOrganizationName(QStringLiteral("Ostrel Software"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home_.filePath(QStringLiteral("data"))));
    settings_ = defaultClassServerFile();
    QVERIFY(QDir().mkpath(QFileInfo(settings_).absolutePath()));
    QFile settings(settings_);
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(QStringLiteral("host=%1\ndbname=numbrook user=%2\n")
                       .arg(PrivatePostgres::host(), PrivatePostgres::user())
                       .toUtf8());
    settings.close();

    {
        QSqlDatabase db = server(QStringLiteral("seed"));
        QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
        QCOMPARE(prepareHistorySchema(db), QString());
        QSqlQuery clear(db);
        QVERIFY(clear.exec(QStringLiteral("DELETE FROM cards")));
        QVERIFY(clear.exec(QStringLiteral("DELETE FROM sessions")));
        insertSessions(db, classOfThirty());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("seed"));
    {
        QVERIFY(QDir().mkpath(QFileInfo(defaultHistoryFile()).absolutePath()));
        QSqlDatabase db = openHistoryFile(defaultHistoryFile(), QStringLiteral("here"));
        insertSessions(db, sessionsHere());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("here"));

    QLibrary library(QStringLiteral(NUMBROOK_HISTORY_MODULE));
    QVERIFY2(library.load(), qPrintable(library.errorString()));
    auto entry = reinterpret_cast<HistoryModule* (*)()>(library.resolve("numbrook_history_module"));
    QVERIFY(entry);
    module_ = entry();
}

void ProgressServerTest::cleanup() {
    postgres_.resumeBackend();
    if (QSqlDatabase::contains(QStringLiteral("locker"))) {
        QSqlDatabase locker = QSqlDatabase::database(QStringLiteral("locker"), false);
        locker.rollback();
        locker.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    if (!fifo_.isEmpty()) {
        // A reader left inside the settings file's opening gets its end, and ends too.
        const int end = ::open(QFile::encodeName(fifo_).constData(), O_WRONLY | O_NONBLOCK);
        if (end >= 0)
            ::close(end);
        QFile::remove(fifo_);
        QFile settings(settings_ + QStringLiteral(".kept"));
        settings.rename(settings_);
        fifo_.clear();
    }
    if (QWidget* shown = window())
        shown->close();
    // Every worker of the window, those left behind too, lets its server connection go.
    QTRY_COMPARE_WITH_TIMEOUT(PrivatePostgres::backendOf(kWindowOnServer), 0, kFallbackWaitMs);
    QTRY_VERIFY(window() == nullptr);
}

QSqlDatabase ProgressServerTest::server(const QString& name) {
    return PrivatePostgres::connection(name, QStringLiteral("numbrook-test-") + name);
}

QWidget* ProgressServerTest::window() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto found = std::find_if(windows.begin(), windows.end(), [](QWidget* w) {
        return w->objectName() == QLatin1String("ProgressWindow");
    });
    return found == windows.end() ? nullptr : *found;
}

QStringList ProgressServerTest::tableColumn(int column) {
    QStringList cells;
    auto* table = control<QTableView>("sessionTable");
    if (!table)
        return cells;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        cells << table->model()->index(row, column).data().toString();
    return cells;
}

QString ProgressServerTest::boxCounts() {
    auto* counts = control<QLabel>("boxCounts");
    return counts ? counts->text() : QString();
}

QString ProgressServerTest::problemLine() {
    auto* line = control<QLabel>("historyProblem");
    return line && line->isVisibleTo(window()) ? line->text() : QString();
}

bool ProgressServerTest::openedAndAnswered() {
    {
        HangGuard guard("opening the progress window");
        module_->openProgressWindow([](QList<ProblemBox>, QString) {});
    }
    return QTest::qWaitFor(
        [this] {
            auto* status = control<QLabel>("readingStatus");
            return status && !status->isVisible() && tableColumn(kPupil).size() > 2;
        },
        kFallbackWaitMs);
}

void ProgressServerTest::theWindowShowsAtOnceAndFallsBack_data() {
    QTest::addColumn<QString>("locked");   // a table held by another client
    QTest::addColumn<bool>("endlessFile"); // the settings file is a pipe nobody writes
    QTest::addColumn<QString>("note");
    // A statement the server holds is cancelled at the deadline, which lets its connection go
    // while the lock still stands; one stuck before any statement is left to end by itself.
    QTest::addColumn<bool>("letGo");
    QTest::newRow("sessions table locked") << "sessions" << false << kDeadlineNote << true;
    // The server's own bound on a lock wait ends the opening before the client's deadline does.
    QTest::newRow("schema check held while the server is opened")
        << "schema_version" << false
        << QStringLiteral("only this computer's sessions are shown: the class server does not "
                          "answer")
        << false;
    QTest::newRow("settings file that never ends")
        << QString() << true << QStringLiteral("only this computer's sessions are shown") << false;
}

void ProgressServerTest::theWindowShowsAtOnceAndFallsBack() {
    QFETCH(QString, locked);
    QFETCH(bool, endlessFile);
    QFETCH(QString, note);
    QFETCH(bool, letGo);
    if (!locked.isEmpty()) {
        QSqlDatabase locker = server(QStringLiteral("locker"));
        QVERIFY2(locker.isOpen(), qPrintable(locker.lastError().text()));
        QVERIFY(locker.transaction());
        QSqlQuery lock(locker);
        // The table's name is the test's own constant, never outside input.
        QVERIFY2(lock.exec(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(locked)),
                 qPrintable(lock.lastError().text()));
    }
    if (endlessFile) {
        QVERIFY(QFile::rename(settings_, settings_ + QStringLiteral(".kept")));
        fifo_ = settings_;
        QCOMPARE(::mkfifo(QFile::encodeName(fifo_).constData(), 0600), 0);
    }

    TurnWatch turns;
    {
        HangGuard guard("opening the progress window");
        module_->openProgressWindow([](QList<ProblemBox>, QString) {});
    }
    QWidget* shown = window();
    QVERIFY(shown);
    QVERIFY(shown->isVisible());
    auto* status = control<QLabel>("readingStatus");
    auto* busy = control<QProgressBar>("readingBusy");
    QVERIFY(status);
    QVERIFY(busy);
    QVERIFY(status->isVisible());
    QCOMPARE(status->text(), kReading);
    QVERIFY(busy->isVisible());
    QCOMPARE(shown->cursor().shape(), Qt::BusyCursor);

    // This computer's sessions, while the server is still held.
    QTRY_COMPARE_WITH_TIMEOUT(tableColumn(kPupil), (QStringList{"Dora", "Dora"}), kFallbackWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!status->isVisible(), kFallbackWaitMs);
    QVERIFY2(problemLine().contains(note, Qt::CaseInsensitive), qPrintable(problemLine()));
    auto* chooser = control<QComboBox>("pupilChooser");
    QVERIFY(chooser);
    QCOMPARE(chooser->count(), 2);
    QCOMPARE(chooser->itemText(1), QStringLiteral("Dora"));
    QCOMPARE(shown->cursor().shape(), Qt::ArrowCursor);
    // The boxes too come from this computer's file.
    chooser->setCurrentIndex(1);
    QTRY_VERIFY_WITH_TIMEOUT(boxCounts().startsWith(QStringLiteral("Learnt: 0   Learning: 1 ")),
                             kFallbackWaitMs);
    QVERIFY2(turns.longestGapMs() < kLongestTurnMs,
             qPrintable(QString::number(turns.longestGapMs())));
    if (letGo)
        QTRY_COMPARE_WITH_TIMEOUT(PrivatePostgres::backendOf(kWindowOnServer), 0, kFallbackWaitMs);
}

void ProgressServerTest::aBackendStoppedUnderASortLeavesTheWindowTurning() {
    QVERIFY(openedAndAnswered());
    QCOMPARE(tableColumn(kPupil).size(), 30);
    QCOMPARE(problemLine(), QString());
    QTRY_VERIFY(PrivatePostgres::backendOf(kWindowOnServer) > 0);
    QCOMPARE(postgres_.stopBackendOf(kWindowOnServer), QString());

    TurnWatch turns;
    auto* table = control<QTableView>("sessionTable");
    QVERIFY(table);
    QHeaderView& header = *table->horizontalHeader();
    {
        HangGuard guard("sorting the session table");
        QTest::mouseClick(
            header.viewport(), Qt::LeftButton, {},
            QPoint(header.sectionViewportPosition(kTime) + header.sectionSize(kTime) / 2,
                   header.height() / 2));
    }
    auto* status = control<QLabel>("readingStatus");
    QVERIFY(status);
    QTRY_VERIFY(status->isVisible());
    QCOMPARE(status->text(), kReading);
    QCOMPARE(window()->cursor().shape(), Qt::BusyCursor);

    // This computer's sessions in the order asked for, with the backend still stopped.
    QTRY_COMPARE_WITH_TIMEOUT(tableColumn(kTime), (QStringList{"00:01:00", "00:01:30"}),
                              kFallbackWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!status->isVisible(), kFallbackWaitMs);
    QCOMPARE(problemLine(), kDeadlineNote);
    QVERIFY2(turns.longestGapMs() < kLongestTurnMs,
             qPrintable(QString::number(turns.longestGapMs())));
}

void ProgressServerTest::theServerIsReadAndNamedWhenItAnswers() {
    QVERIFY(openedAndAnswered());
    QCOMPARE(tableColumn(kPupil).size(), 30);
    // The boxes from the server's record, both computers': Ben learnt 3 + 4 (missed once on
    // PC-1, then right nine days) and 7 X 8 (missed on PC-1 to 11-17, then right five days on
    // PC-2).
    auto* pupils = control<QComboBox>("pupilChooser");
    QVERIFY(pupils);
    pupils->setCurrentIndex(pupils->findText(QStringLiteral("Ben")));
    QTRY_VERIFY_WITH_TIMEOUT(boxCounts().startsWith(QStringLiteral("Learnt: 2   Learning: 0 ")),
                             kFallbackWaitMs);
    auto* chooser = control<QComboBox>("pupilChooser");
    QVERIFY(chooser);
    chooser->setCurrentIndex(chooser->findText(QStringLiteral("(no name)")));
    auto* table = control<QTableView>("sessionTable");
    QTRY_COMPARE(table->model()->rowCount(), 8);
    table->selectRow(0);
    auto* name = control<QLineEdit>("nameEdit");
    QVERIFY(name);
    name->setText(QStringLiteral("Cara"));
    auto* give = control<QPushButton>("nameButton");
    QVERIFY(give->isEnabled());
    QTest::mouseClick(give, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(chooser->currentText(), QStringLiteral("Cara"), kFallbackWaitMs);
    QTRY_COMPARE(tableColumn(kPupil), QStringList{"Cara"});
    QCOMPARE(problemLine(), QString());

    QSqlQuery named(server(QStringLiteral("check")));
    QVERIFY(named.exec(QStringLiteral("SELECT id FROM sessions WHERE pupil_key = 'cara'")));
    QVERIFY(named.next());
    QCOMPARE(named.value(0).toString(), QStringLiteral("session-29"));
    QVERIFY(!named.next());
    QVERIFY(named.exec(QStringLiteral("UPDATE sessions SET pupil = NULL, pupil_key = NULL"
                                      " WHERE id = 'session-29'")));
}

void ProgressServerTest::aPupilIsForgottenOnTheServerFromTheWindow() {
    QVERIFY(openedAndAnswered());
    auto* chooser = control<QComboBox>("pupilChooser");
    QVERIFY(chooser);
    chooser->setCurrentIndex(chooser->findText(QStringLiteral("Ben")));
    auto* forget = control<QPushButton>("forgetButton");
    QVERIFY(forget);
    QTRY_VERIFY(forget->isEnabled());
    QVERIFY(control<QPushButton>("deleteAllButton")->isVisible());
    {
        HangGuard guard("asking to forget a pupil");
        forget->click();
    }
    QMessageBox* box = nullptr;
    QTRY_VERIFY((box = window()->findChild<QMessageBox*>(QStringLiteral("erasureQuestion"))));
    for (QAbstractButton* button : box->buttons())
        if (button->text() == QStringLiteral("Forget"))
            button->click();
    // The server's role here is its owner's, which may delete.
    QTRY_COMPARE_WITH_TIMEOUT(control<QLabel>("erasureLine")->text(),
                              QStringLiteral("Sessions of Ben forgotten on this computer: 0. "
                                             "Sessions forgotten on the class server: 10. Other "
                                             "computers' history files keep their copies."),
                              kFallbackWaitMs);
    QSqlQuery left(server(QStringLiteral("check")));
    QVERIFY(left.exec(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE pupil = 'Ben'")));
    QVERIFY(left.next());
    QCOMPARE(left.value(0).toInt(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(chooser->findText(QStringLiteral("Ben")), -1, kFallbackWaitMs);
    QVERIFY(chooser->findText(QStringLiteral("Anna")) >= 0);
}

QTEST_MAIN(ProgressServerTest)
#include "tst_progressserver.moc"
