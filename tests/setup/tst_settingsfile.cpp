#include "FileSizeLimit.h"
#include "setup/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <unistd.h>

using namespace numbrook;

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
        QCOMPARE(file.read(), std::nullopt);

        const WriteResult first = file.write("-999,999,50\r\n");
        QVERIFY2(first.ok, qPrintable(first.error));
        QVERIFY(first.error.isEmpty());
        QVERIFY(file.write("5,20,10\r\n").ok);

        // A shorter line replaces the whole file, with nothing of the longer one left behind.
        QCOMPARE(file.read(), std::optional<QByteArray>("5,20,10\r\n"));
        QCOMPARE(contentOf(dir_.filePath(QStringLiteral("ini"))), QByteArray("5,20,10\r\n"));
        QCOMPARE(dir_.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ini")});
    }

    void unwritableProgramDirectoryUsesUserConfig() {
        putFile(dir_.filePath(QStringLiteral("ini")), "7,8,9\r\n");
        SettingsFile file(dir_.path(), kReadOnly);

        QCOMPARE(file.path(), userConfigFile());
        QCOMPARE(file.read(), std::nullopt); // the program directory's file is not the user's
        const WriteResult result = file.write("5,20,10\r\n");
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(SettingsFile(dir_.path(), kReadOnly).read(),
                 std::optional<QByteArray>("5,20,10\r\n"));
        QCOMPARE(contentOf(dir_.filePath(QStringLiteral("ini"))), QByteArray("7,8,9\r\n"));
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

    void realCheckRefusesAReadOnlyDirectory() {
        if (geteuid() == 0)
            QSKIP("root writes into read-only directories; covered by the injected check");
        QTemporaryDir locked;
        QVERIFY(
            QFile::setPermissions(locked.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const SettingsFile file(locked.path());
        QCOMPARE(file.path(), userConfigFile());
        QFile::setPermissions(locked.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
    }

    void writeFailureIsReported() {
        putFile(dir_.filePath(QStringLiteral("plainfile")), "x");
        SettingsFile file(dir_.filePath(QStringLiteral("plainfile")), kWritable);
        const WriteResult result = file.write("1,9,50\r\n");
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
        QCOMPARE(contentOf(dir_.filePath(QStringLiteral("plainfile"))), QByteArray("x"));
    }

    void fullDiskKeepsTheOldFile() {
#ifdef Q_OS_UNIX
        SettingsFile file(dir_.path());
        QVERIFY(file.write("1,9,50\r\n").ok);
        WriteResult result;
        {
            testing::FileSizeLimit limit(4);
            QVERIFY(limit.active());
            result = file.write("-999,999,50\r\n");
        }
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
        QCOMPARE(file.read(), std::optional<QByteArray>("1,9,50\r\n"));
        QCOMPARE(dir_.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ini")});
#else
        QSKIP("needs a file size limit");
#endif
    }

    void unreadableFileReadsAsMissing() {
        QVERIFY(dir_.mkdir(QStringLiteral("ini"))); // a folder where the file belongs
        const SettingsFile file(dir_.path());
        QCOMPARE(file.read(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
