#include "MemorySettingsStorage.h"
#include "engine/SessionSettings.h"
#include "engine/SessionSettingsStore.h"
#include "platform/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <limits>
#include <memory>

using namespace numbrook;
using numbrook::testing::MemorySettingsStorage;

Q_DECLARE_METATYPE(numbrook::StoredFileKind)

namespace {

const QByteArray kMissing = QByteArrayLiteral("<missing>");
const QByteArray kDefaultsFile = QByteArrayLiteral("1,9,50\r\n");
// Stand-ins for a program's copy that is no file: a folder, a link to nothing.
const QByteArray kFolder = QByteArrayLiteral("<folder>");
const QByteArray kDanglingLink = QByteArrayLiteral("<dangling link>");
// No content: nothing regular could be read there.
const QByteArray kUnreadable = QByteArrayLiteral("<unreadable>");

} // namespace

class TestSessionSettingsStore : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;

    QString iniPath() const { return dir_->filePath(QStringLiteral("ini")); }
    QByteArray fileContent() const {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : kMissing;
    }
    void putFile(const QByteArray& content) {
        QFile file(iniPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void load_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<double>("smallest");
        QTest::addColumn<double>("largest");
        QTest::addColumn<double>("count");
        QTest::addColumn<QByteArray>("after");

        const auto kept = [](const char* name, const QByteArray& file, double s, double l,
                             double c) { QTest::newRow(name) << file << s << l << c << file; };
        const auto replaced = [](const char* name, const QByteArray& file) {
            QTest::newRow(name) << file << 1.0 << 9.0 << 50.0 << kDefaultsFile;
        };

        replaced("missing", kMissing);
        replaced("two values", "3,8\r\n");
        replaced("empty", "");
        replaced("garbage", "hello, world\r\n");
        replaced("not finite", "1,inf,50\r\n");
        replaced("beyond the storable range", "1,20000000,50\r\n");
        kept("defaults", kDefaultsFile, 1, 9, 50);
        kept("hand-edited wide range", "0,2000,30\r\n", 0, 2000, 30);
        kept("smallest above largest", "10,2,5\r\n", 10, 2, 5);
        kept("extra values and lines", "4,6,12,99\r\n7,7,7\r\n", 4, 6, 12);
        kept("LF only", "-5,5,20\n", -5, 5, 20);
        kept("fractional range used as it stands", "0.5,7.5,10\r\n", 0.5, 7.5, 10);
        // A count the pool cannot serve is served as the dialog would have stored it.
        kept("count zero", "1,9,0\r\n", 1, 9, 50);
        kept("count above 50", "1,9,70\r\n", 1, 9, 50);
        kept("negative count", "1,9,-3\r\n", 1, 9, 50);
        kept("fractional count", "1,9,12.9\r\n", 1, 9, 12);
        kept("count below one", "1,9,0.5\r\n", 1, 9, 50);
        kept("count one", "1,9,1\r\n", 1, 9, 1);

        // Blanks around a value are ignored however many there are; size alone decides.
        const QByteArray line("3,7,20\r\n");
        constexpr int kMiB = 1024 * 1024;
        kept("padded past 64 KiB", QByteArray(70'000, ' ') + line, 3, 7, 20);
        kept("long runs of blanks between the values",
             "3" + QByteArray(100'000, '\t') + "," + QByteArray(100'000, ' ') + "7,20\r\n", 3, 7,
             20);
        kept("exactly 1 MiB, the line last", QByteArray(kMiB - line.size(), ' ') + line, 3, 7, 20);
        replaced("one byte over 1 MiB, the line first",
                 line + QByteArray(kMiB - line.size() + 1, ' '));
        replaced("a blank inside a value", "3 1,7,20\r\n");
        replaced("a long run of blanks inside a value",
                 "3" + QByteArray(70'000, ' ') + "1,7,20\r\n");
    }

    void load() {
        QFETCH(QByteArray, before);
        if (before != kMissing)
            putFile(before);
        SettingsFile file(dir_->path());

        const SessionSettings settings = LoadSessionSettings(file);

        QTEST(settings.smallest, "smallest");
        QTEST(settings.largest, "largest");
        QTEST(settings.count, "count");
        QTEST(fileContent(), "after");
    }

    // The rule by what stands in the file's place, with the storage in memory: only a missing
    // file or a plain one of our own is given the defaults, and never through a link.
    void loadByWhatStandsThere_data() {
        QTest::addColumn<StoredFileKind>("kind");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<double>("smallest");
        QTest::addColumn<double>("largest");
        QTest::addColumn<double>("count");
        QTest::addColumn<bool>("defaultsWritten");

        using K = StoredFileKind;
        QTest::newRow("missing") << K::Missing << kUnreadable << 1.0 << 9.0 << 50.0 << true;
        QTest::newRow("plain, short")
            << K::Plain << QByteArray("3,8\r\n") << 1.0 << 9.0 << 50.0 << true;
        QTest::newRow("plain, unreadable") << K::Plain << kUnreadable << 1.0 << 9.0 << 50.0 << true;
        QTest::newRow("plain, count served, file kept")
            << K::Plain << QByteArray("1,9,70\r\n") << 1.0 << 9.0 << 50.0 << false;
        QTest::newRow("linked, read through the link")
            << K::Linked << QByteArray("4,6,12\r\n") << 4.0 << 6.0 << 12.0 << false;
        QTest::newRow("linked, short")
            << K::Linked << QByteArray("3,8\r\n") << 1.0 << 9.0 << 50.0 << false;
        QTest::newRow("linked, unreadable")
            << K::Linked << kUnreadable << 1.0 << 9.0 << 50.0 << false;
        QTest::newRow("special") << K::Special << kUnreadable << 1.0 << 9.0 << 50.0 << false;
        QTest::newRow("shared default")
            << K::Shared << QByteArray("-5,5,20\r\n") << -5.0 << 5.0 << 20.0 << false;
        QTest::newRow("shared default, short")
            << K::Shared << QByteArray("3,8\r\n") << 1.0 << 9.0 << 50.0 << false;
        QTest::newRow("shared default, unreadable")
            << K::Shared << kUnreadable << 1.0 << 9.0 << 50.0 << false;
    }

    void loadByWhatStandsThere() {
        QFETCH(StoredFileKind, kind);
        QFETCH(QByteArray, content);
        QFETCH(bool, defaultsWritten);
        MemorySettingsStorage storage;
        storage.stored.kind = kind;
        if (content != kUnreadable)
            storage.stored.content = content;

        const SessionSettings settings = LoadSessionSettings(storage);

        QTEST(settings.smallest, "smallest");
        QTEST(settings.largest, "largest");
        QTEST(settings.count, "count");
        if (!defaultsWritten) {
            QCOMPARE(storage.writes.size(), std::size_t{0});
            return;
        }
        QCOMPARE(storage.writes.size(), std::size_t{1});
        QCOMPARE(storage.writes[0].content, kDefaultsFile);
        QVERIFY(storage.writes[0].links == LinkHandling::Refuse);
    }

    // The pupil's own save goes through a link set up in the file's place.
    void saveFollowsALink() {
        MemorySettingsStorage storage;
        storage.stored.kind = StoredFileKind::Linked;
        QVERIFY(SaveSessionSettings(storage, -999, 999, 1).ok);
        QCOMPARE(storage.writes.size(), std::size_t{1});
        QCOMPARE(storage.writes[0].content, QByteArray("-999,999,1\r\n"));
        QVERIFY(storage.writes[0].links == LinkHandling::Follow);
    }

    // Nowhere to write the defaults: the session still gets them.
    void loadGoesOnWhenDefaultsCannotBeWritten() {
        QFile plain(dir_->filePath(QStringLiteral("plainfile")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        SettingsFile file(dir_->filePath(QStringLiteral("plainfile")),
                          [](const QString&) { return true; });

        const SessionSettings settings = LoadSessionSettings(file);

        QCOMPARE(settings.smallest, 1.0);
        QCOMPARE(settings.largest, 9.0);
        QCOMPARE(settings.count, 50.0);
    }

    // The program folder cannot be written: its settings are still used, the user's own copy
    // wins once there is one, and the defaults go to the user's copy only.
    void readOnlyProgramFolder_data() {
        QTest::addColumn<QByteArray>("programCopy");
        QTest::addColumn<QByteArray>("userCopy");
        QTest::addColumn<double>("smallest");
        QTest::addColumn<double>("largest");
        QTest::addColumn<double>("count");
        QTest::addColumn<QByteArray>("userCopyAfter");

        QTest::newRow("only the program's copy")
            << QByteArray("3,7,20\r\n") << kMissing << 3.0 << 7.0 << 20.0 << kMissing;
        QTest::newRow("the user's copy wins") << QByteArray("3,7,20\r\n") << QByteArray("5,6,7\r\n")
                                              << 5.0 << 6.0 << 7.0 << QByteArray("5,6,7\r\n");
        QTest::newRow("a short user's copy is replaced")
            << QByteArray("3,7,20\r\n") << QByteArray("5,6\r\n") << 1.0 << 9.0 << 50.0
            << kDefaultsFile;
        QTest::newRow("the program's copy is short")
            << QByteArray("3,8\r\n") << kMissing << 1.0 << 9.0 << 50.0 << kDefaultsFile;
        QTest::newRow("no copy at all")
            << kMissing << kMissing << 1.0 << 9.0 << 50.0 << kDefaultsFile;
        // What is no plain file of ours gives the defaults, and nothing is written anywhere.
        QTest::newRow("the program's copy is a folder")
            << kFolder << kMissing << 1.0 << 9.0 << 50.0 << kMissing;
        QTest::newRow("the program's copy is a dangling link")
            << kDanglingLink << kMissing << 1.0 << 9.0 << 50.0 << kMissing;
    }

    void readOnlyProgramFolder() {
        QFETCH(QByteArray, programCopy);
        QFETCH(QByteArray, userCopy);
        const QString userFile =
            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
            QStringLiteral("/ini");
        QDir(QFileInfo(userFile).path()).removeRecursively();
        if (programCopy == kFolder)
            QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("ini")));
        else if (programCopy == kDanglingLink)
            QVERIFY(QFile::link(dir_->filePath(QStringLiteral("gone")), iniPath()));
        else if (programCopy != kMissing)
            putFile(programCopy);
        if (userCopy != kMissing) {
            QVERIFY(QDir().mkpath(QFileInfo(userFile).path()));
            QFile file(userFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(userCopy);
        }
        SettingsFile file(dir_->path(), [](const QString&) { return false; });

        const SessionSettings settings = LoadSessionSettings(file);

        QTEST(settings.smallest, "smallest");
        QTEST(settings.largest, "largest");
        QTEST(settings.count, "count");
        QFile user(userFile);
        QTEST(user.open(QIODevice::ReadOnly) ? user.readAll() : kMissing, "userCopyAfter");
        if (programCopy == kFolder)
            QVERIFY(QFileInfo(iniPath()).isDir());
        else if (programCopy == kDanglingLink)
            QCOMPARE(QFileInfo(iniPath()).symLinkTarget(), dir_->filePath(QStringLiteral("gone")));
        else
            QCOMPARE(fileContent(), programCopy);
        QDir(QFileInfo(userFile).path()).removeRecursively();
    }

    void saveWritesInFileOrder() {
        SettingsFile file(dir_->path());
        const WriteResult result = SaveSessionSettings(file, 10, 2, 5);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(fileContent(), QByteArray("10,2,5\r\n"));
    }

    // The file only ever holds values that read back; anything else leaves it as it was.
    void saveRefusesValuesThatWouldNotReadBack_data() {
        QTest::addColumn<double>("smallest");
        QTest::addColumn<double>("largest");
        QTest::addColumn<double>("count");

        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 9.0 << 50.0;
        QTest::newRow("infinity") << 1.0 << std::numeric_limits<double>::infinity() << 50.0;
        QTest::newRow("too large") << 1.0 << 9.0 << 1e8;
    }

    void saveRefusesValuesThatWouldNotReadBack() {
        QFETCH(double, smallest);
        QFETCH(double, largest);
        QFETCH(double, count);
        putFile("3,4,5\r\n");
        SettingsFile file(dir_->path());

        const WriteResult result = SaveSessionSettings(file, smallest, largest, count);

        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
        QCOMPARE(fileContent(), QByteArray("3,4,5\r\n"));
    }

    // The count rule with its limits given: rows whose longest session and fallback differ
    // tell the two apart, which the program's own limits (both 50) cannot.
    void servableCountWithinLimits_data() {
        QTest::addColumn<double>("count");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("fallback");
        QTest::addColumn<double>("served");

        QTest::newRow("zero takes the fallback, not the maximum") << 0.0 << 100 << 50 << 50.0;
        QTest::newRow("negative takes the fallback") << -3.0 << 100 << 50 << 50.0;
        QTest::newRow("below one takes the fallback") << 0.5 << 100 << 50 << 50.0;
        QTest::newRow("above the maximum takes the fallback") << 101.0 << 100 << 50 << 50.0;
        QTest::newRow("NaN takes the fallback")
            << std::numeric_limits<double>::quiet_NaN() << 100 << 50 << 50.0;
        QTest::newRow("the maximum itself is served") << 100.0 << 100 << 50 << 100.0;
        QTest::newRow("above the fallback is served") << 70.0 << 100 << 50 << 70.0;
        QTest::newRow("a fraction floors") << 99.9 << 100 << 50 << 99.0;
        QTest::newRow("one is served") << 1.0 << 100 << 50 << 1.0;
        QTest::newRow("fallback above the maximum") << 0.0 << 20 << 30 << 30.0;
        QTest::newRow("just above a small maximum") << 21.0 << 20 << 30 << 30.0;
    }

    void servableCountWithinLimits() {
        QFETCH(double, count);
        QFETCH(int, maximum);
        QFETCH(int, fallback);
        QTEST(servableProblemCount(count, maximum, fallback), "served");
    }

    // The program's own limits: a session of 1 to 50 problems, 50 otherwise.
    void servableCount_data() {
        QTest::addColumn<double>("count");
        QTest::addColumn<double>("served");

        QTest::newRow("zero") << 0.0 << 50.0;
        QTest::newRow("one") << 1.0 << 1.0;
        QTest::newRow("fifty") << 50.0 << 50.0;
        QTest::newRow("fifty-one") << 51.0 << 50.0;
        QTest::newRow("a fraction floors") << 49.9 << 49.0;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 50.0;
    }

    void servableCount() {
        QFETCH(double, count);
        QTEST(servableProblemCount(count), "served");
    }
};

QTEST_GUILESS_MAIN(TestSessionSettingsStore)
#include "tst_sessionsettingsstore.moc"
