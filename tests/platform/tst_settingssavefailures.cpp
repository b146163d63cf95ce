// A save that fails at any step leaves the old file as it was, no temporary file beside it, and
// says why: the pupil's Re-initial save shows it, the quiet rewrite of the defaults does not.
#include "FileSystemFixtures.h"
#include "ScriptedDialogs.h"
#include "engine/ReinitialDialog.h"
#include "engine/SessionSettingsStore.h"
#include "platform/SettingsFile.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <memory>

using namespace numbrook;
using namespace numbrook::testing;

namespace {

const QByteArray kOldFile = QByteArrayLiteral("3,4,5\r\n");
const QByteArray kNewFile = QByteArrayLiteral("5,20,10\r\n");
const QStringList kNewAnswers{QStringLiteral("20"), QStringLiteral("5"), QStringLiteral("10")};
// Not settings at all, so loading writes the defaults over it.
const QByteArray kUnreadableSettings = QByteArrayLiteral("hello, world\r\n");
const QString kTitle = QStringLiteral("NUMBROOK ");

// The system's calls, one of them failing as the row says. Counts are per step, so "fsync"
// on call 2 is the folder's sync after the rename, call 1 the new file's.
struct FailingCalls {
    QString step;
    int error = 0;
    int onCall = 1;

    SettingsFile::SaveCalls make() const {
        SettingsFile::SaveCalls calls = SettingsFile::SaveCalls::system();
        const SettingsFile::SaveCalls real = SettingsFile::SaveCalls::system();
        auto count = std::make_shared<int>(0);
        const int error = this->error;
        const int onCall = this->onCall;
        // From that call on, as a full disk stays full; an interruption comes once.
        const auto due = [count, onCall] { return ++*count >= onCall; };
        const auto once = [count, onCall] { return ++*count == onCall; };
        const auto fail = [error](auto result) {
            errno = error;
            return result;
        };

        if (step == QLatin1String("open folder")) {
            calls.open = [=](const char* path, int flags) {
                return due() ? fail(-1) : real.open(path, flags);
            };
        } else if (step == QLatin1String("open temporary")) {
            calls.openat = [=](int folder, const char* name, int flags, mode_t mode) {
                return due() ? fail(-1) : real.openat(folder, name, flags, mode);
            };
        } else if (step == QLatin1String("write")) {
            calls.write = [=](int fd, const void* data, size_t size) {
                return due() ? fail(ssize_t(-1)) : real.write(fd, data, size);
            };
        } else if (step == QLatin1String("write nothing")) {
            // A device that takes no bytes and names no error.
            calls.write = [=](int fd, const void* data, size_t size) {
                return due() ? ssize_t(0) : real.write(fd, data, size);
            };
        } else if (step == QLatin1String("write three bytes at most")) {
            // A disk that fills part way: some bytes go, then the error comes.
            calls.write = [=](int fd, const void* data, size_t size) {
                return due() ? fail(ssize_t(-1)) : real.write(fd, data, std::min<size_t>(size, 3));
            };
        } else if (step == QLatin1String("write one byte at a time")) {
            calls.write = [=](int fd, const void* data, size_t size) {
                return due() ? fail(ssize_t(-1)) : real.write(fd, data, std::min<size_t>(size, 1));
            };
        } else if (step == QLatin1String("write interrupted")) {
            calls.write = [=](int fd, const void* data, size_t size) {
                return once() ? fail(ssize_t(-1)) : real.write(fd, data, size);
            };
        } else if (step == QLatin1String("fsync")) {
            calls.fsync = [=](int fd) { return due() ? fail(-1) : real.fsync(fd); };
        } else if (step == QLatin1String("close")) {
            // The descriptor is gone either way, as with the real close.
            calls.close = [=](int fd) {
                const int closed = real.close(fd);
                return due() ? fail(-1) : closed;
            };
        } else if (step == QLatin1String("rename")) {
            calls.renameat = [=](int fromFolder, const char* from, int toFolder, const char* to) {
                return due() ? fail(-1) : real.renameat(fromFolder, from, toFolder, to);
            };
        }
        return calls;
    }
};

// Each failing step of a save and the reason it gives after the file's path.
void failingSteps() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("onCall");
    QTest::addColumn<bool>("folderNamed"); // the reason names the folder, not the file
    QTest::addColumn<QString>("reason");

    QTest::newRow("folder cannot be opened")
        << "open folder" << EACCES << 1 << true << "Permission denied";
    QTest::newRow("temporary file cannot be made")
        << "open temporary" << EROFS << 1 << false << "Read-only file system";
    QTest::newRow("every temporary name taken")
        << "open temporary" << EEXIST << 1 << false << "File exists";
    QTest::newRow("disk full at the first write")
        << "write" << ENOSPC << 1 << false << "No space left on device";
    QTest::newRow("disk full part way")
        << "write three bytes at most" << ENOSPC << 2 << false << "No space left on device";
    QTest::newRow("write takes nothing")
        << "write nothing" << 0 << 1 << false << "Input/output error";
    QTest::newRow("sync to disk fails") << "fsync" << EIO << 1 << false << "Input/output error";
    QTest::newRow("close reports a lost write")
        << "close" << EIO << 1 << false << "Input/output error";
    QTest::newRow("rename over the file fails")
        << "rename" << EIO << 1 << false << "Input/output error";
    QTest::newRow("rename refused") << "rename" << EPERM << 1 << false << "Operation not permitted";
}

} // namespace

class TestSettingsSaveFailures : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;

    QString iniPath() const { return dir_->filePath(QStringLiteral("ini")); }

    SettingsFile settingsFile() const {
        QFETCH(QString, step);
        QFETCH(int, error);
        QFETCH(int, onCall);
        return SettingsFile(
            dir_->path(), [](const QString&) { return true; },
            FailingCalls{step, error, onCall}.make());
    }

    QString expectedReason() const {
        QFETCH(bool, folderNamed);
        QFETCH(QString, reason);
        return (folderNamed ? dir_->path() : iniPath()) + QStringLiteral(": ") + reason;
    }

private Q_SLOTS:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        QVERIFY(putFile(iniPath(), kOldFile));
    }

    void failedSaveKeepsTheOldFile_data() { failingSteps(); }
    void failedSaveKeepsTheOldFile() {
        const ino_t before = inodeOf(iniPath());
        SettingsFile file = settingsFile();

        const WriteResult result = file.write(kNewFile, LinkHandling::Follow);
        QVERIFY2(!result.ok, "a failed save was reported as saved");
        QCOMPARE(result.error, expectedReason());
        QCOMPARE(contentOf(iniPath()), kOldFile);
        QCOMPARE(inodeOf(iniPath()), before);
        QCOMPARE(entriesOf(dir_->path()), QStringList{QStringLiteral("ini")});
    }

    void reinitialSaveShowsWhy_data() { failingSteps(); }
    void reinitialSaveShowsWhy() {
        ScriptedInputBoxes inputs;
        ScriptedMessageBoxes messages;
        inputs.queue(kNewAnswers);
        SettingsFile file = settingsFile();

        const ReinitialResult result = ReinitialDialog(kTitle, inputs, messages, file);
        QCOMPARE(result.outcome, ReinitialOutcome::SaveFailed);
        // The session about to start still uses the count the pupil gave.
        QCOMPARE(result.problemsPerSession.value_or(-1), 10.0);
        QCOMPARE(messages.shown.size(), std::size_t{1});
        QCOMPARE(messages.shown.front().text,
                 QStringLiteral("The settings could not be saved: ") + expectedReason());
        QCOMPARE(messages.shown.front().title, kTitle);
        QCOMPARE(messages.shown.front().buttons, MessageButtons::Ok);
        QCOMPARE(contentOf(iniPath()), kOldFile);
        QCOMPARE(entriesOf(dir_->path()), QStringList{QStringLiteral("ini")});
    }

    // Loading has no way to show anything: a failed rewrite of the defaults leaves the session
    // with the defaults and the file as it found it.
    void failedDefaultsRewriteGoesOnQuietly_data() { failingSteps(); }
    void failedDefaultsRewriteGoesOnQuietly() {
        QVERIFY(putFile(iniPath(), kUnreadableSettings));
        SettingsFile file = settingsFile();

        const SessionSettings used = LoadSessionSettings(file);
        QCOMPARE(used.smallest, 1.0);
        QCOMPARE(used.largest, 9.0);
        QCOMPARE(used.count, 50.0);
        QCOMPARE(contentOf(iniPath()), kUnreadableSettings);
        QCOMPARE(entriesOf(dir_->path()), QStringList{QStringLiteral("ini")});
    }

    // Calls that give less than asked, or are interrupted, are carried on until every byte is
    // down; a sync of the folder that fails after the rename has the new file in place already.
    void saveGoesOnThroughPartialCalls_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("onCall");

        // onCall beyond the calls made: the step never fails, only writes short.
        QTest::newRow("one byte at a time") << "write one byte at a time" << 0 << 1000;
        QTest::newRow("three bytes at a time") << "write three bytes at most" << 0 << 1000;
        QTest::newRow("interrupted first write") << "write interrupted" << EINTR << 1;
        QTest::newRow("folder sync fails after the rename") << "fsync" << EIO << 2;
    }
    void saveGoesOnThroughPartialCalls() {
        SettingsFile file = settingsFile();
        const WriteResult result = file.write(kNewFile, LinkHandling::Follow);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(contentOf(iniPath()), kNewFile);
        QCOMPARE(entriesOf(dir_->path()), QStringList{QStringLiteral("ini")});
    }
};

QTEST_GUILESS_MAIN(TestSettingsSaveFailures)
#include "tst_settingssavefailures.moc"
