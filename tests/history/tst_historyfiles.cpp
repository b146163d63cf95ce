// What stands at the history's path: only a plain file is used, another program's database is
// left as it is, and the child's records are readable by the user's own account only.
#include "../platform/FileSystemFixtures.h"
#include "HistoryFixtures.h"
#include "history/HistoryReading.h"
#include "history/HistorySchema.h"
#include "history/HistoryWriter.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;
using namespace std::chrono_literals;

namespace {

// The expected message, word for word. The path is that of the entry at fault, which for a bad
// journal is the journal and not the database.
QString notPlainText(const QString& path) {
    return QStringLiteral("The history is off for this run: %1 is not a plain file (it is a link, "
                          "a pipe, a device or a folder). Numbrook keeps its history only in a "
                          "file of its own.")
        .arg(path);
}

// Another program's SQLite file: a table of its own with a row in it.
bool makeForeignDatabase(const QString& path, const QString& sql) {
    TestConnection other(QStringLiteral("other"), path);
    // Statements run one at a time, cut at the semicolons, so the SQL passed in must have none
    // inside a text value. An empty piece after a closing semicolon is skipped.
    for (const QString& statement : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!other.exec(statement))
            return false;
    return true;
}

} // namespace

// Each test, and each row of a table, starts in a temporary folder of its own with an empty data
// folder inside, made by init and thrown away by cleanup. Only the two tests of file modes also
// use the user's data folder, which initTestCase moves into home_ and which lasts for the whole
// run.
class HistoryFilesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void onlyAPlainFileIsUsed_data();
    void onlyAPlainFileIsUsed();
    void aPipeHoldsUpNeitherTheWriterNorTheReading();
    void anotherProgramsDatabaseIsLeftAlone_data();
    void anotherProgramsDatabaseIsLeftAlone();
    void anEmptyFileIsAFreshHistory();
    void firstUseMakesTheFolder0700AndTheFiles0600_data();
    void firstUseMakesTheFolder0700AndTheFiles0600();
    void looserModesAreTightenedInTheOwnDataFolderOnly_data();
    void looserModesAreTightenedInTheOwnDataFolderOnly();

private:
    QString folder() const { return dir_->filePath(QStringLiteral("data")); }
    QString file() const { return folder() + QStringLiteral("/history.sqlite"); }
    QTemporaryDir home_;
    std::unique_ptr<QTemporaryDir> dir_;
};

void HistoryFilesTest::initTestCase() {
    // The user's own data folder, where the program keeps its history by itself.
    QVERIFY(home_.isValid());
    // Set before defaultHistoryFile is first asked, so that no test reaches the real history of
    // the account running it. The check after it stops the run if the variable had no effect.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home_.path()));
    QVERIFY(defaultHistoryFile().startsWith(home_.path()));
}

void HistoryFilesTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir().mkpath(folder()));
}

void HistoryFilesTest::cleanup() {
    dir_.reset();
}

void HistoryFilesTest::onlyAPlainFileIsUsed_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("atJournal"); // standing at the journal's name instead
    QTest::newRow("a pipe") << "pipe" << false;
    QTest::newRow("a link to another program's database") << "link" << false;
    QTest::newRow("a link to a history") << "link to history" << false;
    QTest::newRow("a dangling link") << "dangling link" << false;
    QTest::newRow("a folder") << "folder" << false;
    QTest::newRow("a device") << "device" << false;
    QTest::newRow("a link as the journal") << "dangling link" << true;
    QTest::newRow("a pipe as the journal") << "pipe" << true;
}

void HistoryFilesTest::onlyAPlainFileIsUsed() {
    QFETCH(QString, what);
    QFETCH(bool, atJournal);
    const QString target = dir_->filePath(QStringLiteral("elsewhere.sqlite"));
    const QString at = atJournal ? file() + QStringLiteral("-journal") : file();
    // For the journal rows a good history has to exist first, so that the entry at the journal's
    // name is the only thing wrong.
    if (atJournal)
        QVERIFY(openAndClose(file()).open);
    std::unique_ptr<WatchedFifo> pipe;
    if (what == QLatin1String("pipe")) {
        pipe = std::make_unique<WatchedFifo>(at);
        QVERIFY(pipe->made());
    } else if (what == QLatin1String("link")) {
        QVERIFY(makeForeignDatabase(target, QStringLiteral("CREATE TABLE contacts (name TEXT);"
                                                           "INSERT INTO contacts VALUES ('Eve')")));
        QVERIFY(makeLink(target, at));
    } else if (what == QLatin1String("link to history")) {
        // A link is refused even when it leads to a proper history: what counts is the entry at
        // the path and not its target.
        QVERIFY(openAndClose(target).open);
        QVERIFY(makeLink(target, at));
    } else if (what == QLatin1String("dangling link")) {
        // The target does not exist. An open that followed the link could create it, which the
        // last check would show.
        QVERIFY(makeLink(target, at));
    } else if (what == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(at));
    } else if (what == QLatin1String("device")) {
        NUMBROOK_REQUIRE_OUTSIDE_CI(makeNullDevice(at), QStringLiteral("only root makes a device"));
    }
    const QByteArray targetBefore = QFile::exists(target) ? contentOf(target) : QByteArray();
    const QStringList before = entriesOf(folder());
    const QString kindBefore = entryKind(at);

    QElapsedTimer clock;
    clock.start();
    const OpenOutcome opened = openAndClose(file());
    // Opening a pipe normally waits until somebody opens the other end, so a plain open of one
    // could hang. The time limit covers every kind alike.
    QVERIFY(clock.elapsed() < 3000);
    QVERIFY(!opened.open);
    QVERIFY(opened.offForTheRun);
    QCOMPARE(opened.problem, notPlainText(at));
    if (pipe)
        QVERIFY(pipe->nobodyWaited());

    // Nothing made, nothing written through the link, the target not created.
    QCOMPARE(entriesOf(folder()), before);
    QCOMPARE(entryKind(at), kindBefore);
    // Matches link, link to history and dangling link. The text of the link is compared as well as
    // its kind, since a link put there in its place would still be a link.
    if (what.contains(QLatin1String("link")))
        QCOMPARE(linkText(at), target);
    if (what == QLatin1String("dangling link"))
        QCOMPARE(entryKind(target), QStringLiteral("missing"));
    else if (!targetBefore.isEmpty())
        QCOMPARE(contentOf(target), targetBefore);
}

void HistoryFilesTest::aPipeHoldsUpNeitherTheWriterNorTheReading() {
    WatchedFifo pipe(file());
    QVERIFY(pipe.made());
    {
        HistoryWriter writer({file(), dir_->filePath(QStringLiteral("no-class-server.conf"))},
                             50ms);
        writer.sessionStarted(sampleSession(QStringLiteral("s-1")));
        // The problem need not be there at once, so the test polls for up to 3 seconds while
        // events run. The writer is gone at the end of the block, before the reading is tried on
        // the same pipe.
        QTRY_COMPARE_WITH_TIMEOUT(writer.problem(), notPlainText(file()), 3000);
        writer.finishWrites(200ms);
    }
    const ReadingOutcome reading = openHistoryForReading(
        QStringLiteral("reading"), {file(), dir_->filePath(QStringLiteral("no-class-server.conf"))},
        WhenServerFails::ReadLocalFile);
    // Done before the checks, because a failing check returns from the test at once and would
    // leave the connection name taken.
    QSqlDatabase::removeDatabase(QStringLiteral("reading"));
    QVERIFY(!reading.open);
    QCOMPARE(reading.problem, notPlainText(file()));
    QVERIFY(pipe.nobodyWaited());
    QCOMPARE(entryKind(file()), QStringLiteral("pipe"));
}

void HistoryFilesTest::anotherProgramsDatabaseIsLeftAlone_data() {
    QTest::addColumn<QString>("sql");
    QTest::newRow("tables of its own")
        << "CREATE TABLE contacts (name TEXT);INSERT INTO contacts VALUES ('Eve')";
    // A table of the same name as one of Numbrook's, but not Numbrook's file.
    QTest::newRow("a table named like Numbrook's")
        << "CREATE TABLE sessions (token TEXT);INSERT INTO sessions VALUES ('abc')";
    // The version table alone does not make the file Numbrook's: with one table more, here
    // bookmarks, it counts as foreign. The next row shows the same for a view.
    QTest::newRow("Numbrook's tables and one more")
        << "CREATE TABLE schema_version (version INTEGER NOT NULL);"
           "INSERT INTO schema_version VALUES (3);CREATE TABLE bookmarks (url TEXT)";
    QTest::newRow("a view") << "CREATE TABLE schema_version (version INTEGER NOT NULL);"
                               "CREATE VIEW everything AS SELECT * FROM schema_version";
}

void HistoryFilesTest::anotherProgramsDatabaseIsLeftAlone() {
    QFETCH(QString, sql);
    QVERIFY(makeForeignDatabase(file(), sql));
    const QByteArray before = contentOf(file());
    const mode_t modeBefore = modeOf(file());

    const OpenOutcome opened = openAndClose(file());
    QVERIFY(!opened.open);
    QVERIFY(opened.offForTheRun);
    QCOMPARE(opened.problem, QStringLiteral("The history is off for this run: %1 holds another "
                                            "program's database, which Numbrook leaves as it is. "
                                            "Move that file away to keep the history there "
                                            "again.")
                                 .arg(file()));
    QCOMPARE(contentOf(file()), before);
    QCOMPARE(modeOf(file()), modeBefore);
    // Beyond the same bytes and mode, the folder must hold nothing new: no journal and no copy set
    // aside.
    QCOMPARE(entriesOf(folder()), QStringList{QStringLiteral("history.sqlite")});

    // Neither does a writer with sessions to keep touch it.
    HistoryWriter writer({file(), dir_->filePath(QStringLiteral("no-class-server.conf"))}, 50ms);
    writer.sessionStarted(sampleSession(QStringLiteral("s-1")));
    QTRY_COMPARE_WITH_TIMEOUT(writer.problem(), opened.problem, 3000);
    writer.finishWrites(200ms);
    QCOMPARE(contentOf(file()), before);
}

// SQLite takes a file of zero bytes for a database without tables, so nothing foreign is found and
// the schema is set up in it. The version is read back over a second connection.
void HistoryFilesTest::anEmptyFileIsAFreshHistory() {
    QVERIFY(putFile(file(), QByteArray()));
    const OpenOutcome opened = openAndClose(file());
    QVERIFY2(opened.open, qPrintable(opened.problem));
    QCOMPARE(opened.problem, QString());
    TestConnection check(QStringLiteral("check"), file());
    QCOMPARE(check.value(QStringLiteral("SELECT version FROM schema_version")).toInt(),
             kHistorySchemaVersion);
}

void HistoryFilesTest::firstUseMakesTheFolder0700AndTheFiles0600_data() {
    QTest::addColumn<bool>("ownFolder");
    QTest::newRow("the user's own data folder") << true;
    QTest::newRow("a folder given") << false;
}

void HistoryFilesTest::firstUseMakesTheFolder0700AndTheFiles0600() {
    QFETCH(bool, ownFolder);
    const QString path =
        ownFolder ? defaultHistoryFile() : dir_->filePath(QStringLiteral("new/history.sqlite"));
    const QString made = QFileInfo(path).absolutePath();
    // Holds for the user's own folder because initTestCase only names it and the tests that fill
    // it remove it again; for the other, because init makes data and not new.
    QVERIFY(!QFile::exists(made));
    const OpenOutcome opened = openLocalHistory(QStringLiteral("store"), path);
    QVERIFY2(opened.open, qPrintable(opened.problem));
    {
        // The journal of a write under way.
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("store"), false);
        // By default SQLite keeps the journal only while a transaction is writing, so it is
        // examined between the write and the commit. Afterwards the file would be gone.
        QVERIFY(db.transaction());
        QVERIFY(!writeSession(db, sampleSession(QStringLiteral("s-1"))).isValid());
        QCOMPARE(entryKind(path + QStringLiteral("-journal")), QStringLiteral("file"));
        QCOMPARE(modeOf(path + QStringLiteral("-journal")), mode_t(0600));
        QVERIFY(db.commit());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("store"));
    QCOMPARE(modeOf(made), mode_t(0700));
    QCOMPARE(modeOf(path), mode_t(0600));
    QVERIFY(QDir(made).removeRecursively());
}

void HistoryFilesTest::looserModesAreTightenedInTheOwnDataFolderOnly_data() {
    QTest::addColumn<bool>("ownFolder");
    QTest::newRow("the user's own data folder") << true;
    QTest::newRow("a folder given") << false;
}

// Makes a history, loosens the modes and opens it again. In the user's own folder 0755 must become
// 0700 and 0644 become 0600, for the copy set aside as well; in a folder given, all three modes
// stay as they were.
void HistoryFilesTest::looserModesAreTightenedInTheOwnDataFolderOnly() {
    QFETCH(bool, ownFolder);
    const QString path = ownFolder ? defaultHistoryFile() : file();
    const QString at = QFileInfo(path).absolutePath();
    const QString aside = path + QStringLiteral(".damaged-2026-12-01T090000");
    const OpenOutcome first = openAndClose(path);
    QVERIFY2(first.open, qPrintable(first.problem));
    QVERIFY(putFile(aside, "an older damaged copy"));
    // As an older Numbrook, or a copy from another computer, left them.
    QVERIFY(::chmod(nativePath(at).constData(), 0755) == 0);
    // chmod sets the exact mode, while the mode of a newly made file also depends on the umask of
    // the process.
    QVERIFY(::chmod(nativePath(path).constData(), 0644) == 0);
    QVERIFY(::chmod(nativePath(aside).constData(), 0644) == 0);

    const OpenOutcome again = openAndClose(path);
    QVERIFY2(again.open, qPrintable(again.problem));
    QCOMPARE(modeOf(at), mode_t(ownFolder ? 0700 : 0755));
    QCOMPARE(modeOf(path), mode_t(ownFolder ? 0600 : 0644));
    QCOMPARE(modeOf(aside), mode_t(ownFolder ? 0600 : 0644));
    // The user's own folder lies in home_ and would last beyond this test; the given one goes with
    // dir_ in cleanup.
    if (ownFolder)
        QVERIFY(QDir(at).removeRecursively());
}

QTEST_GUILESS_MAIN(HistoryFilesTest)
#include "tst_historyfiles.moc"
