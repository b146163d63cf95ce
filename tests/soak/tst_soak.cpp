// Plays up to a thousand whole sessions (at least 200, as many as fit its time) through the real
// screens with a random mix of what a pupil does: clicks and letter keys on the cards, the sound
// switch, the operation boxes, Re-initial answers of every kind, PRINT and F2 to the PDF saved when
// no printer exists, NEXT, Yes and No. After every session the counters are checked against the
// answers given and the settings file against the answers typed. Under the sanitizers it also shows
// that creating and destroying the screens thousands of times leaves no memory fault and no leak.
//
// The mix comes from a fixed seed that each part logs; a failure names the seed, the session and
// its last steps. To replay: NUMBROOK_SOAK_SEED=<seed> tst_soak "sessionsStayConsistent:<part>"

#include "PdfInspection.h"
#include "SoakRun.h"
#include "TemporaryHome.h"

#include <QFile>
#include <QPrinterInfo>
#include <QTest>
#include <chrono>
#include <memory>

using namespace numbrook::testing;

namespace {

constexpr int kParts = 4;
// Each part plays at least this many sessions, and more while its time lasts, so the soak fits
// a small machine under load and still covers every path; NUMBROOK_SOAK_SECONDS changes the
// time a part may take.
constexpr int kFewestSessionsPerPart = 50;
constexpr int kMostSessionsPerPart = 250;
constexpr int kDefaultSecondsPerPart = 20;
constexpr std::uint32_t kDefaultSeed = 20261222;

// The offscreen platform warns on every raise and lower of a window; thousands of them would
// bury the soak's own report.
QtMessageHandler g_previousHandler = nullptr;
void dropPlatformNoise(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    g_previousHandler(type, context, message);
}

std::chrono::seconds secondsPerPart() {
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("NUMBROOK_SOAK_SECONDS", &ok);
    return std::chrono::seconds(ok && seconds > 0 ? seconds : kDefaultSecondsPerPart);
}

std::uint32_t baseSeed() {
    bool ok = false;
    const uint seed = qEnvironmentVariable("NUMBROOK_SOAK_SEED").toUInt(&ok);
    return ok ? seed : kDefaultSeed;
}

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() { qInstallMessageHandler(g_previousHandler); }
    void sessionsStayConsistent_data();
    void sessionsStayConsistent();

private:
    std::unique_ptr<TemporaryHome> home_;
    bool canReadPdfs_ = false;
};

void SoakTest::initTestCase() {
    g_previousHandler = qInstallMessageHandler(dropPlatformNoise);
    home_ = std::make_unique<TemporaryHome>();
    QVERIFY(home_->isValid());
    home_->cutOffPrinters();
    QVERIFY2(QPrinterInfo::defaultPrinter().isNull(), "a printer is reachable after all");
    const QString missing = missingPdfTool();
    canReadPdfs_ = missing.isEmpty();
    if (!canReadPdfs_)
        qWarning("%s not found: the PDFs are not read back (install poppler-utils)",
                 qPrintable(missing));
}

void SoakTest::sessionsStayConsistent_data() {
    QTest::addColumn<uint>("baseSeed");
    QTest::addColumn<uint>("seed");
    const std::uint32_t base = baseSeed();
    for (int part = 1; part <= kParts; ++part)
        QTest::addRow("part %d", part) << uint(base) << uint(base + std::uint32_t(part - 1));
}

void SoakTest::sessionsStayConsistent() {
    QFETCH(uint, baseSeed);
    QFETCH(uint, seed);
    qInfo("soak seed %u; replay: NUMBROOK_SOAK_SEED=%u tst_soak \"sessionsStayConsistent:%s\"",
          seed, baseSeed, QTest::currentDataTag());
    SoakRun soak(seed, home_->path(), canReadPdfs_);
    const bool ok = soak.play(kFewestSessionsPerPart, kMostSessionsPerPart, secondsPerPart());
    const SoakCounts& c = soak.counts();
    qInfo("%d sessions in %d program runs: %d answers, %d sound switches, %d ended with E, "
          "%d nothing-ticked warnings, Re-initial %d saved / %d cancelled, %d PDFs (%d read back), "
          "%d F2 without a name, %d practices",
          c.sessions, c.programRuns, c.answers, c.soundSwitches, c.endedWithKeyE,
          c.nothingTickedWarnings, c.reinitialSaved, c.reinitialCancelled, c.pdfsSaved, c.pdfsRead,
          c.f2Cancelled, c.practices);
    if (!ok)
        return;
    // The mix must really have reached every path, or a quiet change in the screens could
    // make the soak stop exercising one.
    QVERIFY(c.endedWithKeyE > 0);
    QVERIFY(c.nothingTickedWarnings > 0);
    QVERIFY(c.reinitialSaved > 0);
    QVERIFY(c.reinitialCancelled > 0);
    QVERIFY(c.pdfsSaved > 0);
    QVERIFY(c.f2Cancelled > 0);
    QVERIFY(c.soundSwitches > 0);
    QVERIFY(c.programRuns > 1);
    QVERIFY(c.practices > 0);
}

QTEST_MAIN(SoakTest)
#include "tst_soak.moc"
