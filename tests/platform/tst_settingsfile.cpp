#include "FileSizeLimit.h"
#include "FileSystemFixtures.h"
#include "ScopedEnvironment.h"
#include "engine/SessionSettingsStore.h"
#include "platform/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <unistd.h>

using namespace numbrook;

Q_DECLARE_METATYPE(numbrook::StoredFileKind)
Q_DECLARE_METATYPE(numbrook::LinkHandling)
Q_DECLARE_METATYPE(numbrook::SettingsFile::Copy)

namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void putFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

QString userConfigFile() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/ini");
}

const QByteArray kMissing = QByteArrayLiteral("<missing>");

const SettingsFile::DirectoryWritable kWritable = [](const QString&) { return true; };
const SettingsFile::DirectoryWritable kReadOnly = [](const QString&) { return false; };

// Stands for the user's configuration file in a table, whose place the test mode decides.
const QString kUserFile = QStringLiteral("<user's file>");

// Class-wide defaults for a system copy, in folders named by XDG_CONFIG_DIRS, and the user's own
// file: each given or kMissing.
struct SystemCopyFixture {
    QTemporaryDir program;
    QTemporaryDir first;
    QTemporaryDir second;
    testing::ScopedEnvironment environment;

    SystemCopyFixture() {
        environment.set("XDG_CONFIG_DIRS", QFile::encodeName(first.path() + QLatin1Char(':') +
                                                             second.path() + QLatin1Char('/')));
    }
    QString firstDefault() const { return first.filePath(QStringLiteral("Numbrook/ini")); }
    QString secondDefault() const { return second.filePath(QStringLiteral("Numbrook/ini")); }
    static void put(const QString& path, const QByteArray& content) {
        if (content == kMissing)
            return;
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        putFile(path, content);
    }
    SettingsFile file() const {
        return SettingsFile(program.path(), SettingsFile::Copy::System, kWritable,
                            SettingsFile::SaveCalls::system());
    }
};

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> tempDir_;
    QDir dir_;

    void clearUserConfig() {
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
            .removeRecursively();
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        clearUserConfig();
        tempDir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(tempDir_->isValid());
        dir_.setPath(tempDir_->path());
    }
    void cleanup() { clearUserConfig(); }

    void pathBesideTheProgram_data() {
        QTest::addColumn<QString>("programDirectory");
        QTest::addColumn<QString>("checkedDirectory");
        QTest::addColumn<QString>("path");

        QTest::newRow("ordinary") << "/opt/numbrook"
                                  << "/opt/numbrook/"
                                  << "/opt/numbrook/ini";
        QTest::newRow("root directory") << ""
                                        << "/"
                                        << "/ini";
    }

    void pathBesideTheProgram() {
        QFETCH(QString, programDirectory);
        QFETCH(QString, checkedDirectory);
        QString checked;
        const SettingsFile file(programDirectory, [&](const QString& d) {
            checked = d;
            return true;
        });
        QCOMPARE(checked, checkedDirectory);
        QTEST(file.path(), "path");
    }

    // Where the copy lies decides where its settings go, whether its folder may be written or
    // not: anything under /usr is the machine's, an unpacked or built copy keeps its own.
    void copyInProgramDirectory_data() {
        QTest::addColumn<QString>("programDirectory");
        QTest::addColumn<SettingsFile::Copy>("copy");
        QTest::addColumn<QString>("path");

        const auto system = SettingsFile::Copy::System;
        const auto unpacked = SettingsFile::Copy::Unpacked;
        QTest::newRow("the package's") << "/usr/games" << system << kUserFile;
        QTest::newRow("/usr/bin") << "/usr/bin" << system << kUserFile;
        QTest::newRow("installed by hand to /usr/local") << "/usr/local/bin" << system << kUserFile;
        QTest::newRow("/usr itself") << "/usr" << system << kUserFile;
        QTest::newRow("a folder named like it") << "/usr2/bin" << unpacked << "/usr2/bin/ini";
        QTest::newRow("no separator after usr") << "/usrgames" << unpacked << "/usrgames/ini";
        QTest::newRow("an unpacked package")
            << "/home/pupil/numbrook/usr/games" << unpacked << "/home/pupil/numbrook/usr/games/ini";
        QTest::newRow("a build tree")
            << "/srv/numbrook/build/src" << unpacked << "/srv/numbrook/build/src/ini";
        QTest::newRow("/opt") << "/opt/numbrook" << unpacked << "/opt/numbrook/ini";
        QTest::newRow("the root directory") << "" << unpacked << "/ini";
    }

    void copyInProgramDirectory() {
        QFETCH(QString, programDirectory);
        QFETCH(QString, path);
        QTEST(SettingsFile::copyIn(programDirectory), "copy");
        // A folder the program may write (as root may /usr) changes nothing.
        const SettingsFile file(programDirectory, kWritable);
        QCOMPARE(file.path(), path == kUserFile ? userConfigFile() : path);
    }

    void classWideDefaultFolders_data() {
        QTest::addColumn<std::optional<QByteArray>>("configDirs");
        QTest::addColumn<QStringList>("files");

        const QStringList etc{QStringLiteral("/etc/xdg/Numbrook/ini")};
        QTest::newRow("unset") << std::optional<QByteArray>() << etc;
        QTest::newRow("empty") << std::optional<QByteArray>("") << etc;
        QTest::newRow("two folders, in their order")
            << std::optional<QByteArray>("/etc/xdg/xdg-school:/etc/xdg/")
            << QStringList{QStringLiteral("/etc/xdg/xdg-school/Numbrook/ini"),
                           QStringLiteral("/etc/xdg/Numbrook/ini")};
        QTest::newRow("relative and empty entries ignored")
            << std::optional<QByteArray>("conf::/srv/conf")
            << QStringList{QStringLiteral("/srv/conf/Numbrook/ini")};
        QTest::newRow("only relative entries") << std::optional<QByteArray>("conf:.") << etc;
    }

    void classWideDefaultFolders() {
        QFETCH(std::optional<QByteArray>, configDirs);
        testing::ScopedEnvironment environment;
        environment.set("XDG_CONFIG_DIRS", configDirs);
        QTEST(SettingsFile::classWideDefaults(), "files");
    }

    // A system copy reads the user's file, else the first class-wide default there is; it
    // never reads the file beside itself, and saves go to the user's file alone.
    void systemCopyReads_data() {
        QTest::addColumn<QByteArray>("besideProgram");
        QTest::addColumn<QByteArray>("userCopy");
        QTest::addColumn<QByteArray>("firstDefault");
        QTest::addColumn<QByteArray>("secondDefault");
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<StoredFileKind>("kind");

        const QByteArray beside("7,8,9\r\n");
        QTest::newRow("nothing but the file beside the program")
            << beside << kMissing << kMissing << kMissing << kMissing << StoredFileKind::Missing;
        QTest::newRow("the class-wide default")
            << beside << kMissing << QByteArray("3,7,20\r\n") << kMissing
            << QByteArray("3,7,20\r\n") << StoredFileKind::Shared;
        QTest::newRow("the second folder's default")
            << beside << kMissing << kMissing << QByteArray("4,6,8\r\n") << QByteArray("4,6,8\r\n")
            << StoredFileKind::Shared;
        QTest::newRow("the first folder wins")
            << kMissing << kMissing << QByteArray("3,7,20\r\n") << QByteArray("4,6,8\r\n")
            << QByteArray("3,7,20\r\n") << StoredFileKind::Shared;
        QTest::newRow("a short default is still the default")
            << kMissing << kMissing << QByteArray("3,7\r\n") << QByteArray("4,6,8\r\n")
            << QByteArray("3,7\r\n") << StoredFileKind::Shared;
        QTest::newRow("the user's own file wins")
            << beside << QByteArray("5,6,7\r\n") << QByteArray("3,7,20\r\n") << kMissing
            << QByteArray("5,6,7\r\n") << StoredFileKind::Plain;
    }

    void systemCopyReads() {
        QFETCH(QByteArray, besideProgram);
        QFETCH(QByteArray, userCopy);
        QFETCH(QByteArray, firstDefault);
        QFETCH(QByteArray, secondDefault);
        const SystemCopyFixture fixture;
        SystemCopyFixture::put(fixture.program.filePath(QStringLiteral("ini")), besideProgram);
        SystemCopyFixture::put(userConfigFile(), userCopy);
        SystemCopyFixture::put(fixture.firstDefault(), firstDefault);
        SystemCopyFixture::put(fixture.secondDefault(), secondDefault);

        SettingsFile file = fixture.file();
        QCOMPARE(file.path(), userConfigFile());
        const StoredFile found = file.read();
        QTEST(found.content.value_or(kMissing), "read");
        QTEST(found.kind, "kind");

        const WriteResult result = file.write("5,20,10\r\n", LinkHandling::Refuse);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(contentOf(userConfigFile()), QByteArray("5,20,10\r\n"));
        QCOMPARE(QDir(QFileInfo(userConfigFile()).path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("ini")});
        QCOMPARE(fixture.file().read().content, std::optional<QByteArray>("5,20,10\r\n"));
        QCOMPARE(contentOf(fixture.program.filePath(QStringLiteral("ini"))),
                 besideProgram == kMissing ? QByteArray() : besideProgram);
        QCOMPARE(contentOf(fixture.firstDefault()),
                 firstDefault == kMissing ? QByteArray() : firstDefault);
        QCOMPARE(contentOf(fixture.secondDefault()),
                 secondDefault == kMissing ? QByteArray() : secondDefault);
        QCOMPARE(testing::entriesOf(fixture.program.path()),
                 besideProgram == kMissing ? QStringList() : QStringList{QStringLiteral("ini")});
    }

    // What a session of a system copy uses, and what it leaves behind: a default is used and
    // never replaced, even one that cannot be read, and the user gets a file of their own only
    // when there is no default at all.
    void systemCopySessionSettings_data() {
        QTest::addColumn<QByteArray>("classDefault");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QByteArray>("userFileAfter");

        QTest::newRow("the default") << QByteArray("-20,20,10\r\n") << "-20,20,10" << kMissing;
        QTest::newRow("a short default") << QByteArray("3,8\r\n") << "1,9,50" << kMissing;
        QTest::newRow("no default") << kMissing << "1,9,50" << QByteArray("1,9,50\r\n");
    }

    void systemCopySessionSettings() {
        QFETCH(QByteArray, classDefault);
        const SystemCopyFixture fixture;
        SystemCopyFixture::put(fixture.firstDefault(), classDefault);

        SettingsFile file = fixture.file();
        const SessionSettings used = LoadSessionSettings(file);
        QTEST(QStringLiteral("%1,%2,%3").arg(used.smallest).arg(used.largest).arg(used.count),
              "used");
        QTEST(QFileInfo::exists(userConfigFile()) ? contentOf(userConfigFile()) : kMissing,
              "userFileAfter");
        QCOMPARE(QFileInfo::exists(fixture.firstDefault()) ? contentOf(fixture.firstDefault())
                                                           : kMissing,
                 classDefault);
        QCOMPARE(testing::entriesOf(fixture.program.path()), QStringList());
    }

    // The user's file of a system copy is replaced as a whole, as any other: a save that fails
    // at its last step leaves the old file and no temporary file.
    void systemCopySaveIsAtomic() {
        const SystemCopyFixture fixture;
        SystemCopyFixture::put(userConfigFile(), "5,6,7\r\n");
        SettingsFile::SaveCalls calls = SettingsFile::SaveCalls::system();
        calls.renameat = [](int, const char*, int, const char*) {
            errno = EIO;
            return -1;
        };
        SettingsFile file(fixture.program.path(), SettingsFile::Copy::System, kWritable, calls);

        const WriteResult result = file.write("-999,999,50\r\n", LinkHandling::Follow);
        QVERIFY(!result.ok);
        QVERIFY(result.error.startsWith(userConfigFile()));
        QCOMPARE(contentOf(userConfigFile()), QByteArray("5,6,7\r\n"));
        QCOMPARE(testing::entriesOf(QFileInfo(userConfigFile()).path()),
                 QStringList{QStringLiteral("ini")});
    }

    void writeThenRead() {
        SettingsFile file(dir_.path());
        QCOMPARE(file.path(), dir_.filePath(QStringLiteral("ini")));
        QCOMPARE(file.read().kind, StoredFileKind::Missing);
        QCOMPARE(file.read().content, std::nullopt);

        const WriteResult first = file.write("-999,999,50\r\n", LinkHandling::Refuse);
        QVERIFY2(first.ok, qPrintable(first.error));
        QVERIFY(first.error.isEmpty());
        QVERIFY(file.write("5,20,10\r\n", LinkHandling::Refuse).ok);

        // A shorter line replaces the whole file, with nothing of the longer one left behind.
        QCOMPARE(file.read().kind, StoredFileKind::Plain);
        QCOMPARE(file.read().content, std::optional<QByteArray>("5,20,10\r\n"));
        QCOMPARE(contentOf(dir_.filePath(QStringLiteral("ini"))), QByteArray("5,20,10\r\n"));
        QCOMPARE(dir_.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ini")});
    }

    // Saves go to the user's copy; reading finds the program's copy until the user has one.
    void unwritableProgramDirectoryUsesUserConfig_data() {
        QTest::addColumn<QByteArray>("programCopy");
        QTest::addColumn<QByteArray>("userCopy");
        QTest::addColumn<QByteArray>("read");

        QTest::newRow("only the program's copy")
            << QByteArray("7,8,9\r\n") << kMissing << QByteArray("7,8,9\r\n");
        QTest::newRow("the user's copy wins")
            << QByteArray("7,8,9\r\n") << QByteArray("5,6,7\r\n") << QByteArray("5,6,7\r\n");
        QTest::newRow("only the user's copy")
            << kMissing << QByteArray("5,6,7\r\n") << QByteArray("5,6,7\r\n");
        QTest::newRow("a short user's copy still wins")
            << QByteArray("7,8,9\r\n") << QByteArray("5,6\r\n") << QByteArray("5,6\r\n");
        QTest::newRow("neither") << kMissing << kMissing << kMissing;
    }

    void unwritableProgramDirectoryUsesUserConfig() {
        QFETCH(QByteArray, programCopy);
        QFETCH(QByteArray, userCopy);
        QFETCH(QByteArray, read);
        if (programCopy != kMissing)
            putFile(dir_.filePath(QStringLiteral("ini")), programCopy);
        if (userCopy != kMissing) {
            QVERIFY(QDir().mkpath(QFileInfo(userConfigFile()).path()));
            putFile(userConfigFile(), userCopy);
        }
        SettingsFile file(dir_.path(), kReadOnly);

        QCOMPARE(file.path(), userConfigFile());
        const StoredFile found = file.read();
        QCOMPARE(found.content.value_or(kMissing), read);
        QCOMPARE(found.kind, read == kMissing ? StoredFileKind::Missing : StoredFileKind::Plain);

        const WriteResult result = file.write("5,20,10\r\n", LinkHandling::Refuse);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(SettingsFile(dir_.path(), kReadOnly).read().content,
                 std::optional<QByteArray>("5,20,10\r\n"));
        QCOMPARE(contentOf(userConfigFile()), QByteArray("5,20,10\r\n"));
        const QStringList programFolder =
            programCopy == kMissing ? QStringList() : QStringList{QStringLiteral("ini")};
        QCOMPARE(dir_.entryList(QDir::Files | QDir::Hidden), programFolder);
        if (programCopy != kMissing)
            QCOMPARE(contentOf(dir_.filePath(QStringLiteral("ini"))), programCopy);
    }

    // The real check, on a directory nobody can write, root included: one that cannot exist
    // because its parent is a regular file.
    void realCheckRefusesADirectoryThatCannotBeWritten() {
        putFile(dir_.filePath(QStringLiteral("plainfile")), "x");
        const SettingsFile file(dir_.filePath(QStringLiteral("plainfile/bin")));
        QCOMPARE(file.path(), userConfigFile());
        QVERIFY(!SettingsFile::isWritableDirectory(dir_.filePath(QStringLiteral("plainfile/bin"))));
        QVERIFY(SettingsFile::isWritableDirectory(dir_.path()));
    }

    // Root writes into read-only folders, so the check runs as a user who cannot: the folder
    // the user may not write sends the file to the user's folder, the user's own keeps it.
    void realCheckRefusesAReadOnlyDirectory_data() {
        QTest::addColumn<bool>("ownFolder");
        QTest::addColumn<QString>("path"); // below the shared folder

        QTest::newRow("read-only folder") << false << "home/.config/Ostrel Software/Numbrook/ini";
        QTest::newRow("the user's own folder") << true << "program/ini";
    }

    void realCheckRefusesAReadOnlyDirectory() {
        QFETCH(bool, ownFolder);
        QFETCH(QString, path);
        const testing::SharedHelperFolder shared;
        QVERIFY(shared.isValid());
        const QString program = shared.filePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(program));
        const testing::UnprivilegedLaunch launch =
            testing::unprivileged(shared.helper(), {QStringLiteral("path"), program});
        if (!launch.whyNot.isEmpty())
            NUMBROOK_SKIP_OUTSIDE_CI(launch.whyNot);
        if (ownFolder && launch.user)
            QVERIFY(testing::giveTo(program, *launch.user));
        if (!ownFolder && !launch.user)
            QVERIFY(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           shared.filePath(QStringLiteral("home/.config")));

        const testing::HelperRun run =
            testing::runHelper(launch.program, launch.arguments, environment);
        QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);

        QVERIFY(run.finished && !run.crashed && run.exitCode == 0);
        QCOMPARE(QString::fromLocal8Bit(run.output), shared.filePath(path));
    }

    void writeFailureIsReported() {
        putFile(dir_.filePath(QStringLiteral("plainfile")), "x");
        SettingsFile file(dir_.filePath(QStringLiteral("plainfile")), kWritable);
        const WriteResult result = file.write("1,9,50\r\n", LinkHandling::Follow);
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
        QCOMPARE(contentOf(dir_.filePath(QStringLiteral("plainfile"))), QByteArray("x"));
    }

    void fullDiskKeepsTheOldFile() {
#ifdef Q_OS_UNIX
        SettingsFile file(dir_.path());
        QVERIFY(file.write("1,9,50\r\n", LinkHandling::Refuse).ok);
        WriteResult result;
        {
            testing::FileSizeLimit limit(4);
            QVERIFY(limit.active());
            result = file.write("-999,999,50\r\n", LinkHandling::Follow);
        }
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
        QCOMPARE(file.read().content, std::optional<QByteArray>("1,9,50\r\n"));
        QCOMPARE(dir_.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ini")});
#else
        NUMBROOK_SKIP_OUTSIDE_CI(QStringLiteral("needs a file size limit"));
#endif
    }

    // Only a regular file is read, through a link too; the kind found decides what a load may
    // replace. (Pipes and device nodes in the file's place are covered with a watchdog in
    // tst_settingsfilesystem.)
    void kindsFound_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<StoredFileKind>("kind");
        QTest::addColumn<QByteArray>("content");

        QTest::newRow("plain file") << "plain" << StoredFileKind::Plain << QByteArray("3,7,20\r\n");
        QTest::newRow("link to a file")
            << "link to file" << StoredFileKind::Linked << QByteArray("3,7,20\r\n");
        QTest::newRow("link to the null device")
            << "link to /dev/null" << StoredFileKind::Linked << kMissing;
        QTest::newRow("dangling link") << "dangling" << StoredFileKind::Linked << kMissing;
        QTest::newRow("folder") << "folder" << StoredFileKind::Special << kMissing;
        QTest::newRow("link to a folder") << "link to folder" << StoredFileKind::Linked << kMissing;
    }

    void kindsFound() {
        QFETCH(QString, fixture);
        const QString ini = dir_.filePath(QStringLiteral("ini"));
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("settings"));
        putFile(target, "3,7,20\r\n");
        if (fixture == QLatin1String("plain"))
            putFile(ini, "3,7,20\r\n");
        else if (fixture == QLatin1String("link to file"))
            QVERIFY(QFile::link(target, ini));
        else if (fixture == QLatin1String("link to /dev/null")) // read only: nothing is written
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), ini));
        else if (fixture == QLatin1String("dangling"))
            QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("gone")), ini));
        else if (fixture == QLatin1String("folder"))
            QVERIFY(dir_.mkdir(QStringLiteral("ini")));
        else
            QVERIFY(QFile::link(elsewhere.path(), ini));

        const StoredFile found = SettingsFile(dir_.path()).read();
        QTEST(found.kind, "kind");
        QTEST(found.content.value_or(kMissing), "content");
    }

    // Blanks cost nothing to hold: each run of them is kept as its first one, which reads the
    // same. Up to 1 MiB is read; a larger file is no settings file.
    void contentRead_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("content");

        const QByteArray line("3,7,20\r\n");
        QTest::newRow("runs of blanks")
            << QByteArray("  3 ,\t\t7,\v\f 20   \r\n\r\n") << QByteArray(" 3 ,\t7,\v20 \r\n\r\n");
        QTest::newRow("line ends are no blanks")
            << QByteArray("3,7\r\n\r\n\n,20") << QByteArray("3,7\r\n\r\n\n,20");
        QTest::newRow("padded past 64 KiB")
            << QByteArray(70'000, ' ') + line << QByteArray(" ") + line;
        QTest::newRow("1 MiB of padding and the line after it")
            << QByteArray(1024 * 1024 - line.size(), '\t') + line << QByteArray("\t") + line;
        QTest::newRow("one byte over 1 MiB")
            << line + QByteArray(1024 * 1024 - line.size() + 1, ' ') << kMissing;
        QTest::newRow("no blanks kept between other bytes")
            << QByteArray("a b  c") << QByteArray("a b c");
    }

    void contentRead() {
        QFETCH(QByteArray, file);
        putFile(dir_.filePath(QStringLiteral("ini")), file);
        const StoredFile found = SettingsFile(dir_.path()).read();
        QCOMPARE(found.kind, StoredFileKind::Plain);
        QTEST(found.content.value_or(kMissing), "content");
    }

    // The defaults never go through a link; Re-initial's save does, to a regular file only.
    void linksOnWriting_data() {
        QTest::addColumn<LinkHandling>("links");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("targetAfter");

        QTest::newRow("refused") << LinkHandling::Refuse << false << QByteArray("3,7,20\r\n");
        QTest::newRow("followed") << LinkHandling::Follow << true << QByteArray("5,20,10\r\n");
    }

    void linksOnWriting() {
        QFETCH(LinkHandling, links);
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("settings"));
        putFile(target, "3,7,20\r\n");
        const QString ini = dir_.filePath(QStringLiteral("ini"));
        QVERIFY(QFile::link(target, ini));

        SettingsFile file(dir_.path());
        const WriteResult result = file.write("5,20,10\r\n", links);

        QTEST(result.ok, "ok");
        QCOMPARE(result.error.isEmpty(), result.ok);
        QTEST(contentOf(target), "targetAfter");
        QCOMPARE(QFileInfo(ini).symLinkTarget(), target);
        QCOMPARE(
            dir_.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("ini")});
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
