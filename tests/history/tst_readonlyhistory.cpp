#include "../platform/FileSystemFixtures.h"
#include "HistoryFixtures.h"
#include "SkipOutsideCi.h"

#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;

// A history folder its user may not write: the writer says so in words and keeps nothing
// half-written. Root writes anywhere, so under root the writer runs as nobody.
class ReadOnlyHistoryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aFolderThatMayNotBeWritten_data();
    void aFolderThatMayNotBeWritten();
};

void ReadOnlyHistoryTest::aFolderThatMayNotBeWritten_data() {
    QTest::addColumn<bool>("fileThere");
    QTest::newRow("no file yet") << false;
    QTest::newRow("a file from before") << true;
}

void ReadOnlyHistoryTest::aFolderThatMayNotBeWritten() {
    QFETCH(bool, fileThere);
    QTemporaryDir shared;
    QVERIFY(shared.isValid());
    QVERIFY(QFile::setPermissions(
        shared.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                           QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString helper = shared.filePath(QStringLiteral("history_helper"));
    QVERIFY(QFile::copy(QStringLiteral(NUMBROOK_HISTORY_HELPER), helper));
    const QString folder = shared.filePath(QStringLiteral("data"));
    const QString file = folder + QStringLiteral("/history.sqlite");
    QVERIFY(QDir().mkpath(folder));
    if (fileThere) {
        QVERIFY(openLocalHistory(QStringLiteral("before"), file).open);
        QSqlDatabase::database(QStringLiteral("before"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("before"));
    }
    const QStringList before = entriesOf(folder);
    const QByteArray bytesBefore = fileThere ? contentOf(file) : QByteArray();

    const UnprivilegedLaunch launch = unprivileged(helper, {file});
    if (!launch.whyNot.isEmpty())
        NUMBROOK_SKIP_OUTSIDE_CI(launch.whyNot);
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther;
    // Under root the folder stays root's, which nobody may read but not write; otherwise it
    // is made read-only for its owner, the test's user.
    QVERIFY(QFile::setPermissions(folder, readOnly));
    if (fileThere)
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadOther));
    const HelperRun run = runHelper(launch.program, launch.arguments);
    QFile::setPermissions(folder, readOnly | QFileDevice::WriteOwner);

    QVERIFY(run.finished);
    QVERIFY(!run.crashed);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QString::fromUtf8(run.output),
             QStringLiteral("The history cannot be written: the folder %1 or the file in it may "
                            "not be written.")
                 .arg(folder));
    QCOMPARE(entriesOf(folder), before);
    if (fileThere)
        QCOMPARE(contentOf(file), bytesBefore);
}

QTEST_GUILESS_MAIN(ReadOnlyHistoryTest)
#include "tst_readonlyhistory.moc"
