// A real history file damaged inside a page, at open and under a writer that has it open: the
// file is moved aside whole, every row that still reads is in the fresh file, and no record of
// the running session is lost.
#include "../platform/FileSystemFixtures.h"
#include "HistoryFixtures.h"
#include "history/HistoryWriter.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;
using namespace std::chrono_literals;

namespace {

// Enough sessions that their table's root (the first page made after the version table) is an
// interior page over several leaves, and the cards' too.
constexpr int kSessions = 80;
constexpr int kPageSize = 4096; // SQLite's default, which the history keeps

// The page of the file that dbstat names, as "table kind" ("sessions internal").
QString pageInfo(const QString& path, int page) {
    TestConnection check(QStringLiteral("dbstat"), path);
    QSqlQuery query(check.db());
    query.prepare(QStringLiteral("SELECT name, pagetype FROM dbstat WHERE pageno = ?"));
    query.addBindValue(page);
    if (!query.exec() || !query.next())
        return QStringLiteral("<%1>").arg(query.lastError().text());
    return query.value(0).toString() + QLatin1Char(' ') + query.value(1).toString();
}

// The first leaf page of a table and how many rows it holds.
std::pair<int, int> firstLeafOf(const QString& path, const QString& table) {
    TestConnection check(QStringLiteral("dbstat"), path);
    QSqlQuery query(check.db());
    query.prepare(QStringLiteral("SELECT pageno, ncell FROM dbstat WHERE name = ? AND "
                                 "pagetype = 'leaf' ORDER BY pageno LIMIT 1"));
    query.addBindValue(table);
    if (!query.exec() || !query.next())
        return {0, 0};
    return {query.value(0).toInt(), query.value(1).toInt()};
}

// Overwrites one page with bytes no page holds. `seenByOthers`: the file's change counter is
// moved on as another program's write would move it, so that a connection holding the file
// open reads its pages again instead of trusting its cache.
bool overwritePage(const QString& path, int page, bool seenByOthers = false) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(qint64(page - 1) * kPageSize) ||
        file.write(QByteArray(kPageSize, '\xa5')) != kPageSize)
        return false;
    if (!seenByOthers)
        return true;
    file.seek(24);
    QByteArray counter = file.read(4);
    quint32 value = 0;
    for (char c : counter)
        value = (value << 8) | static_cast<unsigned char>(c);
    ++value;
    for (int i = 3; i >= 0; --i, value >>= 8)
        counter[i] = char(value & 0xff);
    // Offset 92 holds the counter at which the header's page count was valid.
    return file.seek(24) && file.write(counter) == 4 && file.seek(92) && file.write(counter) == 4;
}

} // namespace

class HistoryDamageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void aDamagedPageIsSalvagedAtOpen_data();
    void aDamagedPageIsSalvagedAtOpen();
    void damageMetByALaterWriteKeepsTheRecord();
    void damageTheOpenCheckCannotSeeIsSalvagedWhenAWriteMeetsIt();
    void rowsDeletedBeforeTheDamageStayDeleted();
    void theJournalIsMovedAsideWithTheFile();
    void theMovedAsideCopiesAreListedOldestFirst();

private:
    QString folder() const { return dir_->filePath(QStringLiteral("data")); }
    QString file() const { return folder() + QStringLiteral("/history.sqlite"); }
    HistoryPlaces places() const {
        return {file(), dir_->filePath(QStringLiteral("no-class-server.conf"))};
    }
    std::unique_ptr<QTemporaryDir> dir_;
};

void HistoryDamageTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void HistoryDamageTest::cleanup() {
    dir_.reset();
}

void HistoryDamageTest::aDamagedPageIsSalvagedAtOpen_data() {
    QTest::addColumn<QString>("table"); // whose page is overwritten
    QTest::addColumn<bool>("rootPage"); // page 3, else the table's first leaf
    QTest::addColumn<bool>("outboxResent");
    // The sessions' root is the page on the way to every session: SQLite reaches none of them
    // any more, though every leaf under it still holds its sessions.
    QTest::newRow("page 3, the sessions' root") << "sessions" << true << false;
    QTest::newRow("a leaf of the sessions") << "sessions" << false << false;
    QTest::newRow("a leaf of the cards") << "cards" << false << false;
    // Which sessions the lost outbox held cannot be told: all of them go to the server again.
    QTest::newRow("the outbox") << "outbox" << false << true;
}

void HistoryDamageTest::aDamagedPageIsSalvagedAtOpen() {
    QFETCH(QString, table);
    QFETCH(bool, rootPage);
    QFETCH(bool, outboxResent);
    QVERIFY(fillHistory(file(), kSessions));
    // The outbox of a class server that took half of them already.
    {
        TestConnection sent(QStringLiteral("sent"), file());
        QVERIFY(sent.exec(QStringLiteral("DELETE FROM outbox WHERE session_id > 's-040'")));
    }
    const auto sessions = rowsOf(file(), QStringLiteral("sessions"), QStringLiteral("id"));
    const auto cards =
        rowsOf(file(), QStringLiteral("cards"), QStringLiteral("session_id || '|' || number"));
    const auto outbox = rowsOf(file(), QStringLiteral("outbox"), QStringLiteral("session_id"));
    QCOMPARE(sessions.size(), kSessions);
    QCOMPARE(outbox.size(), 40);

    int page = 3;
    int lost = 0;
    if (rootPage) {
        QCOMPARE(pageInfo(file(), page), QStringLiteral("sessions internal"));
    } else {
        std::tie(page, lost) = firstLeafOf(file(), table);
        QVERIFY(page > 0 && lost > 0);
    }
    QVERIFY(overwritePage(file(), page));
    const QByteArray damagedBytes = contentOf(file());

    const OpenOutcome opened = openLocalHistory(QStringLiteral("store"), file());
    QVERIFY2(opened.open, qPrintable(opened.problem));
    const QStringList aside = movedAsideCopies(file());
    QCOMPARE(aside.size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("/history\\.sqlite\\.damaged-\\d{4}-\\d\\d-\\d\\dT"
                                               "\\d{6}$"))
                 .match(aside.at(0))
                 .hasMatch(),
             qPrintable(aside.at(0)));
    QCOMPARE(opened.problem, QStringLiteral("The history file was damaged. It was kept as %1, and "
                                            "what could still be read of it was copied into a "
                                            "new one.")
                                 .arg(aside.at(0)));
    QCOMPARE(contentOf(aside.at(0)), damagedBytes);
    QCOMPARE(entriesOf(folder()),
             (QStringList{QStringLiteral("history.sqlite"), QFileInfo(aside.at(0)).fileName()}));

    // Every row off the overwritten page is there as it was; those on it are gone.
    const auto keptSessions = rowsOf(file(), QStringLiteral("sessions"), QStringLiteral("id"));
    const auto keptCards =
        rowsOf(file(), QStringLiteral("cards"), QStringLiteral("session_id || '|' || number"));
    const auto keptOutbox = rowsOf(file(), QStringLiteral("outbox"), QStringLiteral("session_id"));
    QCOMPARE(keptSessions.size(),
             sessions.size() - (table == QLatin1String("sessions") ? lost : 0));
    QCOMPARE(keptCards.size(), cards.size() - (table == QLatin1String("cards") ? lost : 0));
    for (auto it = keptSessions.cbegin(); it != keptSessions.cend(); ++it)
        QCOMPARE(it.value(), sessions.value(it.key()));
    for (auto it = keptCards.cbegin(); it != keptCards.cend(); ++it)
        QCOMPARE(it.value(), cards.value(it.key()));
    QCOMPARE(keptOutbox.keys(), outboxResent ? keptSessions.keys() : outbox.keys());

    // The fresh file takes new records as any other.
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("store"), false);
        QVERIFY(!writeSession(db, sampleSession(QStringLiteral("s-new"))).isValid());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("store"));
    QCOMPARE(rowsOf(file(), QStringLiteral("sessions"), QStringLiteral("id")).size(),
             keptSessions.size() + 1);
    QCOMPARE(modeOf(file()), mode_t(0600));
}

void HistoryDamageTest::damageMetByALaterWriteKeepsTheRecord() {
    QVERIFY(fillHistory(file(), kSessions));
    HistoryWriter writer(places(), 50ms);
    writer.sessionStarted(sampleSession(QStringLiteral("s-before")));
    QVERIFY(writer.waitUntilWritten(20s));
    QCOMPARE(writer.problem(), QString());

    // Damaged while the writer holds the file open, between two of its records.
    QCOMPARE(pageInfo(file(), 3), QStringLiteral("sessions internal"));
    QVERIFY(overwritePage(file(), 3, true));
    SessionRecord later = sampleSession(QStringLiteral("s-later"));
    later.finished = false;
    writer.sessionStarted(later);
    writer.cardAnswered(later.id, sampleCard(1, QStringLiteral("2 + 2"), 4, 4));
    writer.pupilNamed(later.id, QStringLiteral("Dora"));
    QVERIFY(writer.waitUntilWritten(20s));

    const QStringList aside = movedAsideCopies(file());
    QCOMPARE(aside.size(), 1);
    QVERIFY2(writer.problem().startsWith(QStringLiteral("The history file was damaged. It was "
                                                        "kept as %1")
                                             .arg(aside.at(0))),
             qPrintable(writer.problem()));
    const auto sessions = rowsOf(file(), QStringLiteral("sessions"), QStringLiteral("id"));
    QCOMPARE(sessions.size(), kSessions + 2);
    QVERIFY(sessions.contains(QStringLiteral("s-before")));
    QVERIFY(sessions.contains(QStringLiteral("s-later")));
    TestConnection check(QStringLiteral("check"), file());
    QCOMPARE(check.value(QStringLiteral("SELECT pupil FROM sessions WHERE id = 's-later'")),
             QVariant(QStringLiteral("Dora")));
    QCOMPARE(check.value(QStringLiteral("SELECT count(*) FROM cards")).toInt(), kSessions * 3 + 1);
    writer.finishWrites(200ms);
}

void HistoryDamageTest::damageTheOpenCheckCannotSeeIsSalvagedWhenAWriteMeetsIt() {
    QVERIFY(fillHistory(file(), kSessions));
    {
        // An index whose rows no longer match what the schema says it holds: every page reads,
        // so the quick check at open finds nothing, but changing a session needs an index row
        // that is not there, and SQLite answers that the file is malformed.
        TestConnection tamper(QStringLiteral("tamper"), file());
        QVERIFY(tamper.exec(QStringLiteral("PRAGMA writable_schema = ON")));
        QVERIFY(tamper.exec(QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE INDEX "
                                           "sessions_by_time ON sessions (started_utc)' WHERE "
                                           "name = 'sessions_by_time'")));
    }
    HistoryWriter writer(places(), 50ms);
    writer.sessionStarted(sampleSession(QStringLiteral("s-new")));
    QVERIFY(writer.waitUntilWritten(20s));
    QCOMPARE(writer.problem(), QString());
    QVERIFY(movedAsideCopies(file()).isEmpty());

    SessionRecord changed = sampleSession(QStringLiteral("s-001"));
    changed.startedUtc = changed.startedUtc.addDays(1);
    changed.grade = QStringLiteral("A");
    writer.sessionEnded(changed);
    QVERIFY(writer.waitUntilWritten(20s));
    QCOMPARE(movedAsideCopies(file()).size(), 1);
    QVERIFY2(writer.problem().startsWith(QStringLiteral("The history file was damaged.")),
             qPrintable(writer.problem()));
    TestConnection check(QStringLiteral("check"), file());
    QCOMPARE(check.value(QStringLiteral("SELECT grade FROM sessions WHERE id = 's-001'")),
             QVariant(QStringLiteral("A")));
    QCOMPARE(check.value(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), kSessions + 1);
    QCOMPARE(check.value(QStringLiteral("SELECT count(*) FROM cards")).toInt(), kSessions * 3);
    QCOMPARE(check.value(QStringLiteral("PRAGMA integrity_check")), QVariant(QStringLiteral("ok")));
    writer.finishWrites(200ms);
}

void HistoryDamageTest::rowsDeletedBeforeTheDamageStayDeleted() {
    QVERIFY(fillHistory(file(), kSessions));
    {
        // Without secure_delete (the default of SQLite's own builds, though not of Debian's) the
        // pages freed keep their rows until they are used again.
        TestConnection prune(QStringLiteral("prune"), file());
        QVERIFY(prune.exec(QStringLiteral("PRAGMA secure_delete = OFF")));
        QVERIFY(prune.exec(QStringLiteral("DELETE FROM cards WHERE session_id > 's-020'")));
        QVERIFY(prune.exec(QStringLiteral("DELETE FROM sessions WHERE id > 's-020'")));
        QVERIFY(prune.value(QStringLiteral("PRAGMA freelist_count")).toInt() > 0);
    }
    const auto sessions = rowsOf(file(), QStringLiteral("sessions"), QStringLiteral("id"));
    const auto [page, lost] = firstLeafOf(file(), QStringLiteral("sessions"));
    QVERIFY(page > 0 && lost > 0);
    QVERIFY(overwritePage(file(), page));

    const OpenOutcome opened = openAndClose(file());
    QVERIFY2(opened.open, qPrintable(opened.problem));
    const auto kept = rowsOf(file(), QStringLiteral("sessions"), QStringLiteral("id"));
    QCOMPARE(kept.size(), sessions.size() - lost);
    for (const QString& id : kept.keys())
        QVERIFY2(sessions.contains(id), qPrintable(id));
    const auto cards =
        rowsOf(file(), QStringLiteral("cards"), QStringLiteral("session_id || '|' || number"));
    QCOMPARE(cards.size(), 20 * 3);
}

void HistoryDamageTest::theJournalIsMovedAsideWithTheFile() {
    QVERIFY(fillHistory(file(), kSessions));
    QVERIFY(overwritePage(file(), 3));
    // A journal that is not hot (its header is blank), so SQLite leaves it where it is.
    const QByteArray journal(512, '\0');
    QVERIFY(putFile(file() + QStringLiteral("-journal"), journal));
    const OpenOutcome opened = openAndClose(file());
    QVERIFY2(opened.open, qPrintable(opened.problem));
    const QStringList aside = movedAsideCopies(file());
    QCOMPARE(aside.size(), 1);
    QCOMPARE(entryKind(file() + QStringLiteral("-journal")), QStringLiteral("missing"));
    QCOMPARE(contentOf(aside.at(0) + QStringLiteral("-journal")), journal);
    QCOMPARE(rowsOf(file(), QStringLiteral("sessions"), QStringLiteral("id")).size(), kSessions);
}

void HistoryDamageTest::theMovedAsideCopiesAreListedOldestFirst() {
    QVERIFY(QDir().mkpath(folder()));
    const QString base = file() + QStringLiteral(".damaged-");
    for (const QString& name :
         {base + QStringLiteral("2026-12-01T090000-2"), base + QStringLiteral("2026-11-30T170000"),
          base + QStringLiteral("2026-12-01T090000"), base + QStringLiteral("2026-12-01T090000-10"),
          base + QStringLiteral("2026-12-01T090000-journal"),
          base + QStringLiteral("2026-12-01T090000.bak"), file() + QStringLiteral(".other")})
        QVERIFY(putFile(name, "x"));
    QVERIFY(makeLink(file(), base + QStringLiteral("2026-12-02T090000")));
    QCOMPARE(movedAsideCopies(file()),
             (QStringList{base + QStringLiteral("2026-11-30T170000"),
                          base + QStringLiteral("2026-12-01T090000"),
                          base + QStringLiteral("2026-12-01T090000-2"),
                          base + QStringLiteral("2026-12-01T090000-10")}));
}

QTEST_GUILESS_MAIN(HistoryDamageTest)
#include "tst_historydamage.moc"
