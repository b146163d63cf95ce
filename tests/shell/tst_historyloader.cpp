#include "HangGuard.h"
#include "app/HistoryLoader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;
using namespace std::chrono_literals;

namespace {

SessionRecord session(const QString& id) {
    SessionRecord s;
    s.id = id;
    return s;
}

CardRecord card(int number) {
    CardRecord c;
    c.number = number;
    return c;
}

} // namespace

// The program's side of the history module, against a stand-in module whose loading the test
// holds up at will.
class HistoryLoaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void recordsWaitWhileTheModuleLoadsAndArriveInOrder();
    void nothingIsLoadedUntilAsked();
    void aMissingModuleLeavesTheDrillAlone();
    void theEndWaitsForALoadingModuleOnlySoLong();

private:
    void openGate() {
        QFile gate(gate_);
        QVERIFY(gate.open(QIODevice::WriteOnly));
    }
    QTemporaryDir dir_;
    QString gate_;
};

void HistoryLoaderTest::init() {
    QVERIFY(dir_.isValid());
    gate_ = dir_.filePath(QStringLiteral("gate-%1").arg(QTest::currentTestFunction()));
    qputenv("NUMBROOK_TEST_MODULE_GATE", QFile::encodeName(gate_));
}

void HistoryLoaderTest::cleanup() {
    // Lets a stand-in still waiting in its entry go on, so that its thread ends.
    QFile(gate_).open(QIODevice::WriteOnly);
}

void HistoryLoaderTest::recordsWaitWhileTheModuleLoadsAndArriveInOrder() {
    DeferredHistory history({QStringLiteral(NUMBROOK_GATED_MODULE)});
    {
        // The module's entry is held: none of these may wait for it.
        HangGuard guard("the records while the module loads");
        history.load();
        history.sessionStarted(session(QStringLiteral("s-1")));
        history.cardAnswered(QStringLiteral("s-1"), card(1));
        history.pupilNamed(QStringLiteral("s-1"), QStringLiteral("Ada"));
    }
    QTest::qWait(100);
    QVERIFY(!history.module());
    openGate();
    QTRY_VERIFY_WITH_TIMEOUT(history.module(), 20000);
    history.sessionEnded(session(QStringLiteral("s-1")));
    QCOMPARE(history.module()->exportCsv({}, false),
             QStringLiteral("started s-1\ncard s-1 1\nnamed s-1 Ada\nended s-1"));
    QCOMPARE(history.problem(), QString());
}

void HistoryLoaderTest::nothingIsLoadedUntilAsked() {
    openGate();
    DeferredHistory history({QStringLiteral(NUMBROOK_GATED_MODULE)});
    history.sessionStarted(session(QStringLiteral("s-2")));
    QTest::qWait(200);
    QVERIFY(!history.module());
    bool used = false;
    history.whenReady([&used](HistoryModule&) { used = true; });
    QTRY_VERIFY_WITH_TIMEOUT(used, 20000);
    // One module serves the whole process: its calls from earlier tests come first.
    QVERIFY(history.module()->exportCsv({}, false).endsWith(QStringLiteral("\nstarted s-2")));
}

void HistoryLoaderTest::aMissingModuleLeavesTheDrillAlone() {
    DeferredHistory history({dir_.filePath(QStringLiteral("numbrook-history.so"))});
    bool used = false;
    history.whenReady([&used](HistoryModule&) { used = true; });
    QTRY_COMPARE_WITH_TIMEOUT(history.problem(),
                              QStringLiteral("the history module is not installed"), 20000);
    history.sessionStarted(session(QStringLiteral("s-3")));
    history.finish(200ms);
    QVERIFY(!used);
    QVERIFY(!history.module());
}

void HistoryLoaderTest::theEndWaitsForALoadingModuleOnlySoLong() {
    auto history =
        std::make_unique<DeferredHistory>(QStringList{QStringLiteral(NUMBROOK_GATED_MODULE)});
    history->load();
    history->sessionStarted(session(QStringLiteral("s-4")));
    {
        HangGuard guard("the end of the program while the module loads");
        history->finish(200ms);
        QVERIFY(!history->module());
        history.reset();
    }
    // A module that arrives after the end is handed to no one.
    openGate();
    QTest::qWait(100);
    QCoreApplication::processEvents();
}

QTEST_GUILESS_MAIN(HistoryLoaderTest)
#include "tst_historyloader.moc"
