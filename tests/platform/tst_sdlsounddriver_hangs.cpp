// Sound servers that hang, played through SDL's disk driver into FIFOs: one that never opens,
// one that stops taking samples during a sound, one that stops while the device sits idle.
#include "ScriptedRandom.h"
#include "engine/SoundModule.h"
#include "platform/SdlSoundDriver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <set>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace numbrook;
using numbrook::testing::ScriptedRandom;

namespace {

void useDiskDriver(const QString& file) {
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", file.toLocal8Bit());
    // The disk writer then paces itself by the device buffer, as a real device would.
    qunsetenv("SDL_DISKAUDIODELAY");
}

// The scenarios in which a device blocks run in a child process (this test program, asked
// for the one test function), so that a driver that hangs fails the test instead of hanging
// the suite. The variable carries the folder the child works in.
constexpr char kScenarioFolder[] = "NUMBROOK_SOUND_SCENARIO_FOLDER";
constexpr int kWatchdogMs = 30000;

bool inScenarioChild() {
    return qEnvironmentVariableIsSet(kScenarioFolder);
}

QString scenarioFile(const QString& name) {
    return QDir(qEnvironmentVariable(kScenarioFolder)).filePath(name);
}

// Runs the current test function in a child process and fails unless it passes there, in
// its whole run including the exit, before the watchdog runs out.
void passesInChild(const QString& folder) {
    QVERIFY(QDir().mkpath(folder));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kScenarioFolder), folder);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(QTest::currentTestFunction())});
    QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
    const bool ended = child.waitForFinished(kWatchdogMs);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    const QByteArray output = child.readAll();
    QVERIFY2(ended, qPrintable(QStringLiteral("the scenario hung:\n") + output));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             output.constData());
}

bool makeFifo(const QString& path) {
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

std::set<pid_t> threadsOfThisProcess() {
    std::set<pid_t> ids;
    const QStringList entries =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        ids.insert(static_cast<pid_t>(entry.toInt()));
    return ids;
}

QByteArray threadName(pid_t id) {
    QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(id));
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
}

// The reader of a FIFO the device writes into: there from the start so that the device opens,
// it reads for a while and then stops reading without going away, as a hung sound server does.
// The pipe is made as small as the system allows, so that it fills within a few buffers.
class StallingReader {
public:
    explicit StallingReader(const QString& fifo)
        : fd_(::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK)) {
        if (fd_ >= 0)
            capacity_ = fcntl(fd_, F_SETPIPE_SZ, 4096);
    }
    ~StallingReader() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    StallingReader(const StallingReader&) = delete;
    StallingReader& operator=(const StallingReader&) = delete;

    bool isOpen() const { return fd_ >= 0 && capacity_ > 0; }

    // Takes `bytes` of what the device writes, then reads no more. Returns once the pipe is
    // full, so the device's next write blocks.
    bool readThenStop(qint64 bytes) {
        char chunk[4096];
        qint64 taken = 0;
        while (taken < bytes) {
            pollfd ready{fd_, POLLIN, 0};
            if (poll(&ready, 1, 5000) <= 0)
                return false;
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n <= 0)
                return false;
            taken += n;
        }
        for (;;) {
            int waiting = 0;
            if (ioctl(fd_, FIONREAD, &waiting) != 0)
                return false;
            if (waiting >= capacity_)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

private:
    int fd_ = -1;
    int capacity_ = 0;
};

// Every sound there is, through the given driver; none of them may wait on a given-up device.
void playEverything(SdlSoundDriver& driver) {
    ScriptedRandom random(0.3);
    SoundModule sound(driver, random);
    sound.WrongAnswerBuzz();
    for (int tune = 0; tune < kTuneCount; ++tune)
        sound.PlayTune(tune);
}

} // namespace

class TestSdlSoundDriverHangs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void anOpeningThatNeverEndsIsGivenUp();
    void aDeviceThatStopsTakingSamplesIsLeftAlone();
    void aDeviceThatHangsWhileIdleDoesNotHoldUpTheEnd();

private:
    QString scenarioFolder(const QString& name) const { return dir_->filePath(name); }

    // Only the parent has one: a child that the watchdog kills would leave its own behind.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestSdlSoundDriverHangs::initTestCase() {
    if (!inScenarioChild()) {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
}

void TestSdlSoundDriverHangs::anOpeningThatNeverEndsIsGivenUp() {
    if (!inScenarioChild())
        return passesInChild(scenarioFolder(QStringLiteral("never-opens")));

    // Opening a FIFO for writing waits for a reader; this one has none yet.
    const QString fifo = scenarioFile(QStringLiteral("nobody-reads"));
    QVERIFY(makeFifo(fifo));
    useDiskDriver(fifo);
    const std::set<pid_t> threadsBefore = threadsOfThisProcess();

    // On the heap, so that an opener that wrote into the driver after it is gone would be
    // caught by the address sanitizer.
    auto driver = std::make_unique<SdlSoundDriver>();
    driver->startOpening();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!driver->prepare());
    qInfo("gave up opening after %lld ms", clock.elapsed());
    QVERIFY(!driver->hasDevice());
    // Given up for the run: none of this waits for the opener again.
    playEverything(*driver);
    QVERIFY(!driver->prepare());
    QCOMPARE(driver->samplesQueued(), std::int64_t{0});
    driver.reset();

    // A reader at last: the forgotten opener gets its device after all, and closes it again,
    // which ends the file for the reader. All it wrote is the idle device's silence.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY);
    QVERIFY(reader >= 0);
    QByteArray written;
    char chunk[4096];
    for (ssize_t n; (n = ::read(reader, chunk, sizeof chunk)) > 0;)
        written.append(chunk, n);
    ::close(reader);
    QVERIFY(std::all_of(written.begin(), written.end(), [](char c) { return c == 0; }));

    // And the opener ends with the device's thread; it leaves nothing behind.
    while (threadsOfThisProcess() != threadsBefore)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void TestSdlSoundDriverHangs::aDeviceThatStopsTakingSamplesIsLeftAlone() {
    if (!inScenarioChild())
        return passesInChild(scenarioFolder(QStringLiteral("stops-taking")));

    const QString fifo = scenarioFile(QStringLiteral("stalls"));
    QVERIFY(makeFifo(fifo));
    StallingReader server(fifo);
    QVERIFY(server.isOpen());
    useDiskDriver(fifo);
    const std::set<pid_t> threadsBefore = threadsOfThisProcess();

    auto driver = std::make_unique<SdlSoundDriver>();
    QVERIFY(driver->prepare());
    // A quarter second of the idle device's silence, then the server takes no more.
    QVERIFY(server.readThenStop(24000 * 2));

    ScriptedRandom random;
    SoundModule sound(*driver, random);
    sound.WrongAnswerBuzz();
    QVERIFY(!driver->hasDevice());
    const std::int64_t handedOver = driver->samplesQueued();
    QVERIFY(handedOver > 0);

    playEverything(*driver);
    QCOMPARE(driver->samplesQueued(), handedOver);
    driver.reset();

    // The device's own thread is still stuck in its write, and no other thread was left
    // behind waiting for it to close.
    std::set<pid_t> added;
    for (pid_t id : threadsOfThisProcess()) {
        if (!threadsBefore.count(id))
            added.insert(id);
    }
    QCOMPARE(added.size(), std::size_t{1});
    QVERIFY2(threadName(*added.begin()).startsWith("SDLAudio"), threadName(*added.begin()));
}

void TestSdlSoundDriverHangs::aDeviceThatHangsWhileIdleDoesNotHoldUpTheEnd() {
    if (!inScenarioChild())
        return passesInChild(scenarioFolder(QStringLiteral("hangs-idle")));

    const QString fifo = scenarioFile(QStringLiteral("stalls"));
    QVERIFY(makeFifo(fifo));
    StallingReader server(fifo);
    QVERIFY(server.isOpen());
    useDiskDriver(fifo);

    auto driver = std::make_unique<SdlSoundDriver>();
    QVERIFY(driver->prepare());
    QVERIFY(server.readThenStop(24000 * 2));
    // Nothing was played, so nothing told the driver that the device hangs: it still has it,
    // and closing it at the end would wait for the stuck thread.
    QVERIFY(driver->hasDevice());
    driver.reset();
}
QTEST_GUILESS_MAIN(TestSdlSoundDriverHangs)
#include "tst_sdlsounddriver_hangs.moc"
