#include "FileSizeLimit.h"
#include "FileSystemFixtures.h"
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
