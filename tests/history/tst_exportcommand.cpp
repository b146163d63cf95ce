#include "HistoryFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;

// `numbrook --export-history FILE.csv` as a teacher runs it: the built program, in a home of its
// own, with no display at all.
class ExportCommandTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void exportsWithoutADisplay();
    void failsWithOneLine_data();
    void failsWithOneLine();

private:
    void run(const QStringList& arguments);
    QString historyFile() const {
        return home_->filePath(
            QStringLiteral(".local/share/Ostrel Software/Numbrook/history.sqlite"));
    }
    std::unique_ptr<QTemporaryDir> home_;
    QProcess program_;
};

void ExportCommandTest::init() {
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
}

void ExportCommandTest::run(const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home_->path());
    program_.setProcessEnvironment(environment);
    program_.start(QStringLiteral(NUMBROOK_PROGRAM), arguments);
    QVERIFY(program_.waitForFinished(30000));
}

void ExportCommandTest::exportsWithoutADisplay() {
    QVERIFY(openLocalHistory(QStringLiteral("store"), historyFile()).open);
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("store"), false);
        SessionRecord s = sampleSession(QStringLiteral("s-1"));
        s.pupil = QStringLiteral("@Dana");
        QVERIFY(!writeSession(db, s).isValid());
        QVERIFY(!writeCard(db, s.id, sampleCard(1, QStringLiteral("3 - 15"), -12, -11)).isValid());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("store"));

    const QString csv = home_->filePath(QStringLiteral("class 4.csv"));
    run({QStringLiteral("--export-history"), csv});
    QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program_.readAllStandardError(), QByteArray());
    QCOMPARE(program_.exitCode(), 0);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(0).startsWith("session,computer,pupil,finished (UTC),"));
    QVERIFY2(lines.at(1).startsWith("s-1,classroom-3,'@Dana,2026-12-22T09:04:30Z,"),
             lines.at(1).constData());
    QVERIFY2(lines.at(1).endsWith(",1,3 - 15,-12,-11,no\r"), lines.at(1).constData());
    QCOMPARE(lines.at(2), QByteArray());
}

void ExportCommandTest::failsWithOneLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("no file named") << QStringList{QStringLiteral("--export-history")}
                                   << QByteArray("numbrook: usage: numbrook --export-history "
                                                 "FILE.csv\n");
    QTest::newRow("a folder that is not there")
        << QStringList{QStringLiteral("--export-history"), QStringLiteral("/nonexistent/h.csv")}
        << QByteArray("numbrook: cannot write /nonexistent/h.csv: No such file or directory\n");
}

void ExportCommandTest::failsWithOneLine() {
    QFETCH(QStringList, arguments);
    run(arguments);
    QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program_.exitCode(), 1);
    QTEST(program_.readAllStandardError(), "message");
    QCOMPARE(program_.readAllStandardOutput(), QByteArray());
}

QTEST_GUILESS_MAIN(ExportCommandTest)
#include "tst_exportcommand.moc"
