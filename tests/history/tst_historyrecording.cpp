/*
 * Plays drill sessions with simulated clicks and keys, then checks what was recorded about them.
 * The screens report to the harness's history double, which keeps the events in memory and
 * forwards them to a HistoryWriter; the writer stores them in a SQLite file. Writing lags behind
 * the clicks, so a test that reads the file first calls waitUntilWritten. The harness's clock
 * moves when a test advances it, which makes the recorded times exact. Boxes are answered from
 * queues, so a name or a Yes or No must be queued before the click or key that opens the box.
 */
#include "DueBoxes.h"
#include "HistoryFixtures.h"
#include "ProgramHarness.h"
#include "ScreenCheck.h"
#include "controls/SSCommand.h"
#include "controls/SSPanel.h"
#include "drill/DrillScreen.h"
#include "engine/CsvFormat.h"
#include "history/HistoryExport.h"
#include "history/HistoryWriter.h"
#include "progress/ProgressEntry.h"
#include "progress/ProgressQueries.h"
#include "progress/ProgressWindow.h"
#include "results/ResultsScreen.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;
using namespace std::chrono_literals;

namespace {

// Named once for the whole file because the tests open this connection and cleanup closes and
// removes it by the same name.
const QString kProgressConnection = QStringLiteral("progress");

// The grade expected for the 33 percent session, compared letter for letter with the record, so
// its odd wording has to stay as it is.
const QString kGoodTry =
    QStringLiteral("GOOD TRY, YOU WILL DO BETTER NEXT TIME. LET TRY ONE MORE SESSION.");

// What the drill screen shows of its card.
struct ShownCard {
    // Text of Label1, compared later with the problem stored in the card's record.
    QString question;
    // Index 0 holds position 1, so the text at a position is found at position - 1.
    QStringList answers; // at A, B, C, D
    // Taken from the session itself, since the labels do not tell which answer is right; 0 means
    // not filled in yet.
    int right = 0;       // 1..4, the position of the right answer
};

} // namespace

// Whole sessions walked through the screens, with the real writer behind the recording double
// and a real SQLite file in a temporary folder.
class HistoryRecordingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void aWholeSessionIsRecordedWithItsCardsAndName();
    void aSessionLeftWithExitIsKeptUnfinished();
    void aChainedSessionRecordsItsOwnTime();
    void aPracticeSessionSaysSo();
    void aSessionInterruptedByAPracticeKeepsItsAnswers();
    void aPracticeIsRecordedForThePupilChosen_data();
    void aPracticeIsRecordedForThePupilChosen();
    void aNameTypedForTheCertificateIsStoredCleaned();
    void aNameGivenInTheProgressWindowIsStoredCleaned();
    void theDrillGoesOnWhileTheFileIsLocked();

private:
    ShownCard shownCard();
    void press(int position);
    void next();
    void pressF2();
    void keepSession(const QString& id, const QString& pupil, const QString& problem, double left,
                     double right);
    // Needs dir_, so it can be called between init and cleanup but not outside them.
    QString file() const { return dir_->filePath(QStringLiteral("history.sqlite")); }

    // The order of these three matters: members are destroyed from the last to the first, so the
    // harness goes before the writer it points to, and the writer before the folder that holds its
    // file.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<HistoryWriter> writer_;
    std::unique_ptr<ProgramHarness> h_;
};

// Qt Test calls this before each test function and again for each data row, so no test finds the
// sessions of another in its file.
void HistoryRecordingTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // The second path names a settings file that is never created in the new folder, which keeps
    // these sessions local.
    writer_ = std::make_unique<HistoryWriter>(
        HistoryPlaces{file(), dir_->filePath(QStringLiteral("no-server.conf"))}, 50ms);
    h_ = std::make_unique<ProgramHarness>();
    // A plain pointer, with the writer still owned by the fixture: it must stay alive as long as
    // the harness can report an event.
    h_->history.forwardTo = writer_.get();
}

// Undoes init from the user of a thing down to the thing used: window, connection, harness,
// writer, folder. Another order would leave something holding a connection, a pointer or a file
// that is already gone.
void HistoryRecordingTest::cleanup() {
    closeProgressWindow();
    if (QSqlDatabase::contains(kProgressConnection)) {
        // The handle here is a temporary that ends with the statement, so none is left when
        // removeDatabase runs; Qt warns about a connection removed while still in use.
        QSqlDatabase::database(kProgressConnection, false).close();
        QSqlDatabase::removeDatabase(kProgressConnection);
    }
    // From here on nothing can forward an event to the writer, which may now finish and be
    // destroyed.
    h_.reset();
    // init returns before it makes the writer when the temporary folder is not valid, hence the
    // check for null.
    if (writer_)
        writer_->finishWrites(200ms);
    writer_.reset();
    dir_.reset();
}

// Reads the card now on screen. Call it before next(), which brings another card, and keep the
// copy if the texts are to be compared with the file later.
ShownCard HistoryRecordingTest::shownCard() {
    DrillScreen& drill = openScreen(h_->flow.drill(), "the drill screen");
    ShownCard card;
    card.question = drill.control<QLabel>(QStringLiteral("Label1")).text();
    // The answers sit one label further on than their position: position 1 is Label2 and position
    // 4 is Label5, because Label1 holds the question.
    for (int k = 1; k <= 4; ++k)
        card.answers << drill.control<QLabel>(QStringLiteral("Label%1").arg(k + 1)).text();
    card.right = h_->session().card().correctPosition;
    return card;
}

// Positions 1 to 4 match the buttons Command3D1 to Command3D4. The card stays on screen
// afterwards, so a second press answers the same card again.
void HistoryRecordingTest::press(int position) {
    QTest::mouseClick(&openScreen(h_->flow.drill(), "the drill screen")
                           .control<SSCommand>(QStringLiteral("Command3D%1").arg(position)),
                      Qt::LeftButton);
}

// Leaves the card, answered or not. Settling after the click matters because callers go straight
// on to look for the next card or the results screen.
void HistoryRecordingTest::next() {
    QTest::mouseClick(&openScreen(h_->flow.drill(), "the drill screen")
                           .control<SSCommand>(QStringLiteral("Command3D5")),
                      Qt::LeftButton);
    ProgramHarness::settle();
}

// Asks for the certificate. The name and the answer to the message after it have to be queued by
// the caller beforehand.
void HistoryRecordingTest::pressF2() {
    ResultsScreen& results = openScreen(h_->flow.results(), "the results screen");
    // focusWidget() looks in the active window, so the results screen is made active first; a key
    // event sent to the window itself serves when nothing in it has the focus.
    QApplication::setActiveWindow(&results);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &results, Qt::Key_F2);
    openQueuedBoxes();
}

// A finished session of this computer's, one card missed at the first answer.
void HistoryRecordingTest::keepSession(const QString& id, const QString& pupil,
                                       const QString& problem, double left, double right) {
    const QString connection = QStringLiteral("keep");
    {
        // The inner block ends the life of the database handle before removeDatabase below is
        // called for its connection.
        QVERIFY(openLocalHistory(connection, file()).open);
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        SessionRecord s;
        s.id = id;
        s.host = QSysInfo::machineHostName();
        s.pupil = pupil;
        s.startedUtc = QDateTime(QDate(2026, 12, 21), QTime(9, 0), Qt::UTC);
        s.finishedUtc = s.startedUtc.addSecs(60);
        s.operations = OperationSet{Operation::Addition};
        s.problemsAsked = 1;
        s.finished = true;
        // The write functions return an SQL error, so an error that is not valid means the row was
        // written.
        QVERIFY(!writeSession(db, s).isValid());
        CardRecord c;
        c.number = 1;
        c.problem = problem;
        c.operation = Operation::Addition;
        c.left = left;
        c.right = right;
        c.rightAnswer = left + right;
        // One more than the sum, so it is wrong for whatever operands are passed: 3 and 4 give the
        // right answer 7 and the first answer 8.
        c.firstAnswer = left + right + 1;
        QVERIFY(!writeCard(db, id, c).isValid());
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// Three cards, one of each kind: missed at first and then put right, right at once, and left
// without an answer. The events are checked first, then the rows in the file.
void HistoryRecordingTest::aWholeSessionIsRecordedWithItsCardsAndName() {
    ProgramHarness& h = *h_;
    // Smallest number 1, largest 9, three problems, as the record's fields confirm further down.
    h.writeSettings("1,9,3\r\n");
    h.startSession();
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen at the first card");

    const ShownCard first = shownCard();
    // Steps to the next position and wraps round, so it never hits the right one: 2 gives 3, and 4
    // gives 4 % 4 + 1 = 1.
    const int wrong = first.right % 4 + 1;
    press(wrong); // the first answer, which counts
    // This later answer must leave no trace: the record below still holds the wrong first answer
    // and counts the card as missed.
    press(first.right);
    // Three such steps of 40 seconds, one per card, make the 120 seconds and the finishing time of
    // 09:02:00 expected below.
    h.clock.advance(40);
    next();
    const ShownCard second = shownCard();
    press(second.right);
    h.clock.advance(40);
    next();
    h.clock.advance(40);
    next(); // the third card left unanswered
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the last card");

    // The blanks around the name are there to be trimmed, and its letters beyond ASCII to be kept,
    // and lowered properly in the key.
    h.input.queue({QStringLiteral("  Zoë Ångström ")});
    // No to the message that follows lets the program end instead of starting another session.
    h.messages.answers.push_back(kNoPressed);
    ResultsScreen& results = openScreen(h.flow.results(), "the results screen");
    QApplication::setActiveWindow(&results);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &results, Qt::Key_F2);
    openQueuedBoxes();
    QVERIFY(h.ended());

    // Three problems but two card events: a card left without an answer is counted as asked in the
    // session and gets no record of its own.
    QCOMPARE(h.history.kinds(), (QStringList{"started", "card", "card", "ended", "named"}));
    // The file is read after this point because the writer may still be at work when the program
    // has ended; on failure its own problem text is shown.
    QVERIFY2(writer_->waitUntilWritten(20s), qPrintable(writer_->problem()));
    QCOMPARE(writer_->problem(), QString());

    TestConnection check(QStringLiteral("check"), file());
    QCOMPARE(check.value(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 1);
    const QString id = check.value(QStringLiteral("SELECT id FROM sessions")).toString();
    QSqlDatabase db = check.db();
    const std::optional<KeptSession> kept = readSession(db, id);
    QVERIFY(kept);
    const SessionRecord& s = kept->session;
    QCOMPARE(s.host, QSysInfo::machineHostName());
    QCOMPARE(s.pupil, QStringLiteral("Zoë Ångström"));
    // The key is the cleaned name in lower case, the form by which a pupil's sessions are looked
    // up.
    QCOMPARE(check.value(QStringLiteral("SELECT pupil_key FROM sessions")).toString(),
             QStringLiteral("zoë ångström"));
    // The test's clock: 22 December 2026, 09:00 local time, and the test runs in UTC.
    QCOMPARE(check.value(QStringLiteral("SELECT started_utc FROM sessions")).toString(),
             QStringLiteral("2026-12-22T09:00:00Z"));
    QCOMPARE(check.value(QStringLiteral("SELECT finished_utc FROM sessions")).toString(),
             QStringLiteral("2026-12-22T09:02:00Z"));
    QCOMPARE(check.value(QStringLiteral("SELECT operations FROM sessions")).toString(),
             QStringLiteral("+"));
    QCOMPARE(s.smallest, 1.0);
    QCOMPARE(s.largest, 9.0);
    QCOMPARE(s.problemsAsked, 3);
    QCOMPARE(s.rightFirst, 1);
    // One right of three is 33.33 percent, recorded as a whole 33.
    QCOMPARE(s.percentage, 33.0);
    QCOMPARE(s.grade, kGoodTry);
    QCOMPARE(s.elapsedSeconds, 120);
    QVERIFY(s.finished);
    QVERIFY(!s.practice);

    QCOMPARE(kept->cards.size(), 2);
    const CardRecord& c1 = kept->cards.at(0);
    QCOMPARE(c1.number, 1);
    QCOMPARE(c1.problem, first.question);
    QCOMPARE(c1.operation, Operation::Addition);
    // The operands are doubles, but arg() prints whole ones without a decimal point, so 3 and 4
    // give "3 + 4" as on the card.
    QCOMPARE(c1.problem, QStringLiteral("%1 + %2").arg(c1.left).arg(c1.right));
    // Ties the stored number to the text that stood on screen at the right position, not to a sum
    // worked out again here.
    QCOMPARE(QString::number(c1.rightAnswer), first.answers.at(first.right - 1));
    QCOMPARE(QString::number(*c1.firstAnswer), first.answers.at(wrong - 1));
    QVERIFY(!c1.correct);
    const CardRecord& c2 = kept->cards.at(1);
    QCOMPARE(c2.number, 2);
    QCOMPARE(c2.problem, second.question);
    QCOMPARE(QString::number(*c2.firstAnswer), second.answers.at(second.right - 1));
    QVERIFY(c2.correct);
}

// Five problems are set and the session is left at the second card, after an answer but without
// going on from it.
void HistoryRecordingTest::aSessionLeftWithExitIsKeptUnfinished() {
    ProgramHarness& h = *h_;
    h.writeSettings("1,9,5\r\n");
    h.startSession();
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen at the first card");
    press(shownCard().right);
    h.clock.advance(15);
    next();
    press(shownCard().right % 4 + 1);
    h.clock.advance(10);
    // Command3D6 is the Exit button. The wrong answer just given must still be recorded, though
    // next() was never pressed for that card.
    QTest::mouseClick(&openScreen(h.flow.drill(), "the drill screen")
                           .control<SSCommand>(QStringLiteral("Command3D6")),
                      Qt::LeftButton);
    QVERIFY(h.ended());
    QCOMPARE(h.history.kinds(), (QStringList{"started", "card", "card", "ended"}));

    QVERIFY2(writer_->waitUntilWritten(20s), qPrintable(writer_->problem()));
    TestConnection check(QStringLiteral("check"), file());
    QSqlDatabase db = check.db();
    const std::optional<KeptSession> kept =
        readSession(db, check.value(QStringLiteral("SELECT id FROM sessions")).toString());
    QVERIFY(kept);
    QVERIFY(!kept->session.finished);
    // Counts the cards reached, not the five in the settings, so the percentage is one right of
    // two, 50.
    QCOMPARE(kept->session.problemsAsked, 2);
    QCOMPARE(kept->session.rightFirst, 1);
    QCOMPARE(kept->session.percentage, 50.0);
    // A session that was not played to its end keeps its figures but gets no grade.
    QCOMPARE(kept->session.grade, QString());
    // 15 seconds on the first card and 10 on the second.
    QCOMPARE(kept->session.elapsedSeconds, 25);
    QCOMPARE(kept->cards.size(), 2);
    QVERIFY(kept->cards.at(0).correct);
    QVERIFY(!kept->cards.at(1).correct);
}

// Two clocks run in a chain of sessions. With 30 seconds of drill, 100 on the results screen and
// 20 of drill, the certificate shows 150 seconds while the records show 30 and 20.
void HistoryRecordingTest::aChainedSessionRecordsItsOwnTime() {
    ProgramHarness& h = *h_;
    h.writeSettings("1,9,1\r\n");
    h.startSession();
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen at the first card");
    press(shownCard().right);
    h.clock.advance(30);
    next();
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the first session");
    h.clock.advance(100); // on the results screen
    // Queued before the click, since the panel's question is asked as soon as it is clicked; Yes
    // chains another session.
    h.messages.answers.push_back(kYesPressed);
    QTest::mouseClick(&openScreen(h.flow.results(), "the results screen")
                           .control<SSPanel>(QStringLiteral("Panel3D1")),
                      Qt::LeftButton);
    ProgramHarness::settle();
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen of the chained session");
    press(shownCard().right);
    h.clock.advance(20);
    next();
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the chained session");
    // The certificate counts from the chain's start ...
    QCOMPARE(openScreen(h.flow.results(), "the results screen")
                 .control<SSPanel>(QStringLiteral("Panel3D8"))
                 .text(),
             QStringLiteral("TOTAL TIME ELAPSED : 00:02:30"));

    // ... the record from its own first card.
    std::vector<SessionRecord> ended;
    // Events are kept in the order they came, so index 0 is the first session and index 1 the
    // chained one.
    for (const auto& event : h.history.events)
        if (event.kind == QLatin1String("ended"))
            ended.push_back(event.session);
    QCOMPARE(ended.size(), std::size_t{2});
    QCOMPARE(ended.at(0).elapsedSeconds, 30);
    QCOMPARE(ended.at(1).elapsedSeconds, 20);
    // The start at 09:00:00 plus 30 and 100 seconds: the chained session begins when its first
    // card appears, not when the one before it ended.
    QCOMPARE(ended.at(1).startedUtc, QDateTime(QDate(2026, 12, 22), QTime(9, 2, 10), Qt::UTC));
    QVERIFY(ended.at(0).id != ended.at(1).id);
    QCOMPARE(ended.at(1).grade, QStringLiteral("A"));
    QCOMPARE(ended.at(1).percentage, 100.0);
}

// Looks at the events alone, not the file. The practice flag has to be set from the start, not
// just when the session ends.
void HistoryRecordingTest::aPracticeSessionSaysSo() {
    ProgramHarness& h = *h_;
    h.writeSettings("1,9,1\r\n");
    h.flow.start();
    MissedProblem missed;
    missed.problem = QStringLiteral("3 + 4");
    missed.operation = Operation::Addition;
    missed.left = 3;
    missed.right = 4;
    missed.timesAsked = 2;
    missed.timesMissed = 1;
    h.flow.practise(missedOnce({missed}));
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen at the first card");
    // One problem makes one card, and leaving it unanswered does not bring it back, so this single
    // step ends the practice, without a card event and with 0 percent.
    next();
    QCOMPARE(h.history.kinds(), (QStringList{"started", "ended"}));
    QVERIFY(h.history.events.at(0).session.practice);
    QVERIFY(h.history.events.at(1).session.practice);
    QCOMPARE(h.history.events.at(1).session.percentage, 0.0);
}

// A practice started from the progress window while a session is on screen: the session gives
// way, kept up to its last answer with its own figures, not the practice's.
void HistoryRecordingTest::aSessionInterruptedByAPracticeKeepsItsAnswers() {
    ProgramHarness& h = *h_;
    h.writeSettings("1,9,5\r\n");
    h.startSession();
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen at the first card");
    press(shownCard().right);
    h.clock.advance(10);
    next();
    // The wrong answer is on a card that is still open when the practice starts, and it has to
    // count all the same.
    press(shownCard().right % 4 + 1);
    h.clock.advance(10);

    MissedProblem missed;
    missed.problem = QStringLiteral("3 + 4");
    missed.operation = Operation::Addition;
    missed.left = 3;
    missed.right = 4;
    missed.timesAsked = 1;
    missed.timesMissed = 1;
    h.flow.practise(missedOnce({missed}));
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen at the practice's first card");

    std::vector<SessionRecord> ended;
    for (const auto& event : h.history.events)
        if (event.kind == QLatin1String("ended"))
            ended.push_back(event.session);
    // The practice is still at its first card, so the one session ended so far is the interrupted
    // one.
    QCOMPARE(ended.size(), std::size_t{1});
    QVERIFY(!ended.at(0).practice);
    QVERIFY(!ended.at(0).finished);
    // Two asked, one right and 10 + 10 seconds: had the practice replaced the session before the
    // record was made, these would be its figures instead.
    QCOMPARE(ended.at(0).problemsAsked, 2);
    QCOMPARE(ended.at(0).rightFirst, 1);
    QCOMPARE(ended.at(0).percentage, 50.0);
    QCOMPARE(ended.at(0).elapsedSeconds, 20);
}

void HistoryRecordingTest::aPracticeIsRecordedForThePupilChosen_data() {
    QTest::addColumn<QString>("chosen");      // in the progress window's chooser
    QTest::addColumn<QString>("certificate"); // the name typed for it, "" for none printed
    QTest::addColumn<int>("sessions");        // the practice, and another chained to it
    QTest::addColumn<QString>("recorded");    // the practice's pupil; "" for none
    const QString mira = QStringLiteral("Mira");
    // Without a certificate, the pupil picked in the chooser is the one recorded, in a chained
    // practice as well.
    QTest::newRow("a pupil") << mira << QString() << 1 << mira;
    QTest::newRow("a pupil, practising twice") << mira << QString() << 2 << mira;
    // A name typed for the certificate takes the place of the chosen one in the record.
    QTest::newRow("a pupil, then a certificate")
        << mira << QStringLiteral("Mira K.") << 1 << QStringLiteral("Mira K.");
    // The chooser's entry for sessions that have no pupil; its text must not end up in the file as
    // a name.
    QTest::newRow("the sessions without a name")
        << QStringLiteral("(no name)") << QString() << 1 << QString();
}

// From the progress window's chooser, through the practice on screen, into the file: the
// practice counts among the missed problems of the pupil it was started for.
void HistoryRecordingTest::aPracticeIsRecordedForThePupilChosen() {
    QFETCH(QString, chosen);
    QFETCH(QString, certificate);
    QFETCH(int, sessions);
    QFETCH(QString, recorded);
    // Three owners with a different problem each, so that a practice made from another owner's
    // list would show up in the check of the missed problem below.
    keepSession(QStringLiteral("mira-1"), QStringLiteral("Mira"), QStringLiteral("3 + 4"), 3, 4);
    keepSession(QStringLiteral("ben-1"), QStringLiteral("Ben"), QStringLiteral("5 + 6"), 5, 6);
    keepSession(QStringLiteral("nobody-1"), QString(), QStringLiteral("2 + 2"), 2, 2);
    QVERIFY(openLocalHistory(kProgressConnection, file()).open);

    ProgramHarness& h = *h_;
    h.writeSettings("1,9,5\r\n");
    // The window gets the flow's own call for starting a practice, so its button leads back to the
    // drill screen as in the program.
    h.flow.setProgressOpener([](ScreenFlow::PractiseCall practise) {
        showProgressWindow(kProgressConnection, QString(), std::move(practise));
    });
    h.flow.start();
    h.flow.openProgress();
    ProgressWindow* window = progressWindow();
    QVERIFY(window);
    auto* chooser = window->findChild<QComboBox*>(QStringLiteral("pupilChooser"));
    QVERIFY(chooser);
    // The window reads the history on a thread of its own: the chooser fills when it answers.
    QVERIFY2(QTest::qWaitFor([&] { return chooser->findText(chosen) >= 0; }, 10000),
             qPrintable(chosen));
    chooser->setCurrentIndex(chooser->findText(chosen));
    // Choosing a pupil starts new reading, so both results are awaited before the list is counted
    // and the button clicked.
    QVERIFY(QTest::qWaitFor([window] { return window->missedCounted() && window->boxesRead(); },
                            10000));
    QVERIFY(!window->missed().isEmpty());
    // Each problem is missed at its first answer, and so comes back once at the end.
    const int practised = 2 * int(window->missed().size());
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("practiseButton")),
                      Qt::LeftButton);
    ProgramHarness::settle();
    for (int session = 1; session <= sessions; ++session) {
        if (session > 1) {
            h.messages.answers.push_back(kYesPressed);
            QTest::mouseClick(&openScreen(h.flow.results(), "the results screen")
                                   .control<SSPanel>(QStringLiteral("Panel3D1")),
                              Qt::LeftButton);
            ProgramHarness::settle();
        }
        for (int card = 0; card < practised; ++card) {
            NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen of the practice");
            // Wrong on the repeat too. That does not add a third round, so the number of cards
            // stays at twice the number of problems.
            press(shownCard().right % 4 + 1);
            next();
        }
        NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the practice");
    }
    if (!certificate.isEmpty()) {
        h.input.queue({certificate});
        h.messages.answers.push_back(kNoPressed);
        pressF2();
        QVERIFY(h.ended());
    }

    QVERIFY2(writer_->waitUntilWritten(20s), qPrintable(writer_->problem()));
    TestConnection check(QStringLiteral("check"), file());
    QSqlQuery practices(check.db());
    // Leaves out the sessions stored by keepSession, which are not practices.
    QVERIFY(practices.exec(QStringLiteral("SELECT pupil FROM sessions WHERE practice = 1")));
    int practicesKept = 0;
    while (practices.next()) {
        ++practicesKept;
        // A practice without a pupil has NULL in the column, not an empty text; toString() alone
        // would not tell the two apart.
        QCOMPARE(practices.value(0).isNull(), recorded.isEmpty());
        QCOMPARE(practices.value(0).toString(), recorded);
    }
    QCOMPARE(practicesKept, sessions);
    if (recorded.isEmpty())
        return;
    // The pupil's missed problems now count the practice too.
    QSqlDatabase db = check.db();
    QString error;
    // The filter takes the key, hence the lower case.
    const QList<MissedProblem> missed =
        missedProblems(db, PupilFilter::pupil(recorded.toLower()), 50, error);
    QCOMPARE(error, QString());
    QCOMPARE(missed.size(), 1);
    QCOMPARE(missed.first().problem, QStringLiteral("3 + 4"));
    // The stored session counts for "Mira" and not for "Mira K.", and each practice asks the
    // problem twice: 1 + 2 = 3 for one practice, 1 + 4 = 5 for two, and 0 + 2 = 2 under the
    // certificate's name.
    QCOMPARE(missed.first().timesAsked, (recorded == QLatin1String("Mira") ? 1 : 0) + 2 * sessions);
}

void HistoryRecordingTest::aNameTypedForTheCertificateIsStoredCleaned() {
    // 10 kB of a name with NUL, an escape sequence, CR LF and a right-to-left override in it.
    const QString piece = QStringLiteral("Ada") + QChar(0) + QStringLiteral("\x1b[2J\r\n") +
                          QChar(0x202E) + QStringLiteral("Lovelace ");
    // A piece has 20 characters, so it is repeated 512 times, giving 10240 characters.
    const QString typed = piece.repeated(10 * 1024 / int(piece.size()));
    QVERIFY(typed.size() * 2 >= 10 * 1024);
    // What stays of it: the visible characters, 200 of them.
    const QString kept = QStringLiteral("Ada[2JLovelace ").repeated(20).left(200);

    ProgramHarness& h = *h_;
    h.writeSettings("1,9,1\r\n");
    h.startSession();
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen at the first card");
    press(shownCard().right);
    next();
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen");
    h.input.queue({typed});
    h.messages.answers.push_back(kNoPressed);
    pressF2();
    QVERIFY(h.ended());
    // The certificate shows what the box took.
    QCOMPARE(h.printer.pages.size(), std::size_t{1});
    // Cleaning belongs to the record: the printed page keeps the text exactly as typed.
    QCOMPARE(h.printer.pages.at(0).texts.value(QStringLiteral("Panel3D7")), typed);

    QVERIFY2(writer_->waitUntilWritten(20s), qPrintable(writer_->problem()));
    TestConnection check(QStringLiteral("check"), file());
    QCOMPARE(check.value(QStringLiteral("SELECT pupil FROM sessions")).toString(), kept);
    QCOMPARE(check.value(QStringLiteral("SELECT pupil_key FROM sessions")).toString(),
             kept.trimmed().toLower());
    // Counted by SQLite in characters, so the limit is seen to hold in the file itself.
    QCOMPARE(check.value(QStringLiteral("SELECT max(length(pupil)) FROM sessions")).toInt(), 200);
    // One line of the CSV for the one card, the name in it as kept.
    QSqlDatabase db = check.db();
    const QString csv = dir_->filePath(QStringLiteral("history.csv"));
    QCOMPARE(exportHistoryCsv(db, csv), QString());
    QFile exported(csv);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = exported.readAll().split('\n');
    // The heading, the one card, and the empty piece after the last line break. A line break left
    // in the name would add to these.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(1).contains("," + csvCell(kept).toUtf8() + ","));
}

void HistoryRecordingTest::aNameGivenInTheProgressWindowIsStoredCleaned() {
    keepSession(QStringLiteral("nobody-1"), QString(), QStringLiteral("2 + 2"), 2, 2);
    QVERIFY(openLocalHistory(kProgressConnection, file()).open);
    QSqlDatabase db = QSqlDatabase::database(kProgressConnection, false);
    // The blank before "Ada" is removed before the text is cut to 200: three letters and 197 of
    // the 300 b's remain, where cutting first would leave one b fewer.
    const QString typed =
        QChar(0x202E) + QStringLiteral(" Ada\x1b\r\n") + QString(300, QLatin1Char('b')) + QChar(0);
    // Returns the error as text, so an empty one means the name was stored.
    QCOMPARE(nameSessions(db, {QStringLiteral("nobody-1")}, typed), QString());
    const QString kept = QStringLiteral("Ada") + QString(197, QLatin1Char('b'));
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("SELECT pupil, pupil_key FROM sessions")) && query.next());
    QCOMPARE(query.value(0).toString(), kept);
    QCOMPARE(query.value(1).toString(), kept.toLower());
    // Nothing but what is removed is no name at all.
    QVERIFY(!nameSessions(db, {QStringLiteral("nobody-1")}, QStringLiteral("\x01\u202E\r\n"))
                 .isEmpty());
}

void HistoryRecordingTest::theDrillGoesOnWhileTheFileIsLocked() {
    ProgramHarness& h = *h_;
    // Creates the file with its tables before it is locked, so that the count of sessions below
    // has a table to read.
    QVERIFY(openLocalHistory(QStringLiteral("prepare"), file()).open);
    QSqlDatabase::database(QStringLiteral("prepare"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("prepare"));
    // Held by pointer so that the test can drop the connection midway, before the writer tries
    // again.
    auto locker = std::make_unique<TestConnection>(QStringLiteral("locker"), file());
    QVERIFY(locker->exec(QStringLiteral("BEGIN EXCLUSIVE")));

    h.writeSettings("1,9,2\r\n");
    h.startSession();
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen at the first card");
    press(shownCard().right);
    next();
    press(shownCard().right);
    next();
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen while the file is locked");
    QCOMPARE(h.history.kinds(), (QStringList{"started", "card", "card", "ended"}));
    // Everything was handed to the writer, and none of it could be written yet.
    QVERIFY(!writer_->waitUntilWritten(0ms));
    // Asked on the locking connection, the one its own exclusive lock does not shut out.
    QCOMPARE(locker->value(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 0);

    QVERIFY(locker->exec(QStringLiteral("COMMIT")));
    locker.reset();
    // Asks for another attempt at once, now that the lock is gone; the waiting records must arrive
    // complete, with nothing lost from the time of the lock.
    writer_->retryNow();
    QVERIFY2(writer_->waitUntilWritten(20s), qPrintable(writer_->problem()));
    TestConnection check(QStringLiteral("check"), file());
    QCOMPARE(check.value(QStringLiteral("SELECT right_first FROM sessions")).toInt(), 2);
    QCOMPARE(check.value(QStringLiteral("SELECT count(*) FROM cards")).toInt(), 2);
}

// These tests need real widgets, focus and mouse events, so the main function has to create a
// QApplication.
QTEST_MAIN(HistoryRecordingTest)
#include "tst_historyrecording.moc"
