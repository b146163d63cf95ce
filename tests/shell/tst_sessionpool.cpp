// A session's pool as the operation-choice and drill screens have it built: the settings file
// read, the session's counters started afresh, and a pool that cannot be made ending the
// program with its reason.
#include "FlowAccess.h"
#include "ProgramHarness.h"
#include "app/SessionPool.h"
#include "engine/DrillSession.h"
#include "engine/SessionSettings.h"

#include <QFile>
#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;

namespace {

struct Session : ProgramHarness {
    Session() { FlowAccess::setProgramDirectory(flow, programDirectory.path()); }

    QString iniPath() const { return programDirectory.filePath(QStringLiteral("ini")); }
    QByteArray settingsFile() const {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("<missing>");
    }
    void tick(std::initializer_list<int> operations) {
        OperationSet ticked;
        for (int op : operations)
            ticked.add(static_cast<Operation>(op));
        FlowAccess::tick(flow, ticked);
    }
    // Values a finished session leaves behind: 16 cards done, 9 of them right, drawn from a
    // source of their own so the build's draws are the only ones counted.
    void afterASession() {
        flow.setProblemsPerSession(7);
        ScriptedRandom dealing;
        dealing.useGeneratorWhenEmpty(7);
        DrillSession done(QuestionPool{}, 7);
        for (int card = 0; card < 16; ++card) {
            done.answer(card < 9 ? done.dealNextCard(dealing).correctPosition
                                 : done.dealNextCard(dealing).correctPosition % 4 + 1);
            done.advance();
        }
        flow.startSession(std::move(done));
        FlowAccess::setLastColumn(flow, 960);
        QCOMPARE(session().questionNumber(), 17);
        QCOMPARE(session().rightAnswers(), 9);
    }
};

} // namespace

class SessionPoolTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void buildStartsTheSessionAfresh_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<double>("count");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QByteArray>("after");
        // u = 0.5 throughout: the middle operand of the range, pattern floor(6 × 0.5) = 3 or
        // floor(2 × 0.5) = 1.
        QTest::newRow("the file's range and count")
            << QByteArray("20,30,12\r\n") << 12.0 << "25 X 25" << QByteArray("20,30,12\r\n");
        QTest::newRow("no file: the defaults, written down")
            << QByteArray("<missing>") << 50.0 << "5 X 5" << QByteArray("1,9,50\r\n");
    }

    void buildStartsTheSessionAfresh() {
        QFETCH(QByteArray, before);
        Session h;
        if (before != "<missing>")
            h.writeSettings(before);
        h.tick({3});
        h.afterASession();
        for (int draw = 0; draw < kPoolRows * 7; ++draw)
            h.random.queue(0.5);

        QVERIFY(buildPoolOrEnd(h.flow));

        QCOMPARE(h.random.reseeds(), 1);
        QCOMPARE(h.random.remaining(), std::size_t{0});
        QCOMPARE(h.session().questionNumber(), 1);
        QCOMPARE(h.session().rightAnswers(), 0);
        QCOMPARE(h.session().pool().size(), std::size_t{kPoolRows});
        QCOMPARE(h.flow.lastColumn(), 4.0);
        QTEST(h.flow.problemsPerSession(), "count");
        for (const PoolRow& row : h.session().pool())
            QTEST(row.question, "question");
        QTEST(h.settingsFile(), "after");
        QVERIFY(h.messages.shown.empty());
        QVERIFY(!h.ended());
    }

    // Nothing ticked: nothing drawn, the file neither read nor written, the session untouched.
    void noOperationTickedEndsTheProgram() {
        Session h;
        h.tick({});
        h.afterASession();

        QVERIFY(!buildPoolOrEnd(h.flow));
        // The reason's box opens, and the program ends, after the failed step has returned.
        QVERIFY(h.messages.shown.empty());
        QVERIFY(!h.ended());
        openQueuedBoxes();

        QCOMPARE(h.messages.shown.size(), std::size_t{1});
        QCOMPARE(h.messages.shown[0].text, QStringLiteral(" Cancel No operation is selected."));
        QCOMPARE(h.messages.shown[0].title, QStringLiteral("Numbrook"));
        QCOMPARE(h.messages.shown[0].buttons, MessageButtons::Ok);
        QCOMPARE(h.endCount(), 1);
        QCOMPARE(h.random.reseeds(), 0);
        QCOMPARE(h.random.draws(), 0);
        QCOMPARE(h.session().questionNumber(), 17);
        QCOMPARE(h.flow.problemsPerSession(), 7.0);
        QCOMPARE(h.settingsFile(), QByteArray("<missing>"));
    }

    // A source that never names the ticked operation: the build gives up with its reason.
    void stuckRandomSourceEndsTheProgram() {
        Session h;
        h.writeSettings("1,9,50\r\n");
        h.tick({4});
        for (int draw = 0; draw < 2 + 10'000; ++draw)
            h.random.queue(0.0);

        QVERIFY(!buildPoolOrEnd(h.flow));
        openQueuedBoxes();

        QCOMPARE(h.messages.shown.size(), std::size_t{1});
        QCOMPARE(h.messages.shown[0].text,
                 QStringLiteral(" Cancel The random number source gave no selected operation."));
        QCOMPARE(h.endCount(), 1);
    }
};

QTEST_MAIN(SessionPoolTest)
#include "tst_sessionpool.moc"
