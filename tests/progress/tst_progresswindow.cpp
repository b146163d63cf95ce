// The progress window over a real SQLite history of 30 sessions (tests/support/HistoryFixture):
// what the chooser, the table, the chart and the missed list show, naming sessions that have no
// name, starting a practice, and the window's use from the keyboard and by a screen reader.
// The window reads on a worker of its own, so every check waits for its answers first.
// Local times are Central European (the test runs with TZ=Europe/Berlin).

#include "CapturedWarnings.h"
#include "HistoryFixture.h"
#include "SkipOutsideCi.h"
#include "engine/SessionRecord.h"
#include "history/HistoryErasure.h"
#include "history/HistorySchema.h"
#include "history/HistoryWriter.h"
#include "progress/ProgressEntry.h"
#include "progress/ProgressQueries.h"
#include "progress/ProgressWindow.h"
#include "progress/SessionTableModel.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QtCharts/QChart>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <memory>
#include <thread>

using namespace numbrook;
using namespace numbrook::testing;

namespace {

using Rows = QList<QStringList>;
using namespace std::chrono_literals;

// Long enough for any read of these small files; only a hang comes near it.
constexpr int kAnswerWaitMs = 10000;

const QStringList kPupils{"All pupils", "Anna", "Ben", "(no name)"};

} // namespace

class ProgressWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    QString connection_;
    int history_ = 0;
    QSqlDatabase db_;
    std::unique_ptr<ProgressWindow> window_;
    QList<QList<ProblemBox>> practised_;
    std::unique_ptr<HistoryWriter> writer_;

    // The window with the history's own writer removing records from the fixture's file.
    ProgressWindow& openWithEraser() {
        const QString file = folder_.filePath(connection_ + QStringLiteral(".sqlite"));
        const HistoryPlaces places{file, folder_.filePath(QStringLiteral("no-server.conf"))};
        writer_ = std::make_unique<HistoryWriter>(places);
        ProgressWindow& window = open();
        window.setEraser(std::make_shared<HistoryEraser>(*writer_, places));
        return window;
    }
    // The question the window asks before a removal, answered with the button `answer`.
    QString answerTheQuestion(const QString& answer) {
        QMessageBox* box = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    box = window_->findChild<QMessageBox*>(QStringLiteral("erasureQuestion"));
                    return box && box->isVisible();
                },
                kAnswerWaitMs))
            return QStringLiteral("no question was asked");
        const QString text = box->text();
        for (QAbstractButton* button : box->buttons())
            if (button->text() == answer)
                button->click();
        return text;
    }
    qint64 sessionsInFile() {
        QSqlQuery query(db_);
        return query.exec(QStringLiteral("SELECT COUNT(*) FROM sessions")) && query.next()
                   ? query.value(0).toLongLong()
                   : -1;
    }

    // The window as it shows once every first read is answered; a read that never ends leaves
    // it half filled, which the checks after it report.
    ProgressWindow& open() {
        window_ = std::make_unique<ProgressWindow>(
            db_, [this](QList<ProblemBox> boxes) { practised_.append(boxes); });
        // The day after the last session: Anna's learnt problems are due again since 11-26.
        window_->setNow([] { return QDateTime(QDate(2026, 12, 1), QTime(12, 0)); });
        window_->show();
        answered();
        return *window_;
    }
    bool answered() {
        return QTest::qWaitFor([this] { return !window_->isReading(); }, kAnswerWaitMs);
    }
    template <typename T> T& control(const char* name) {
        auto* found = window_->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("the progress window has no %s", name);
        return *found;
    }
    QComboBox& chooser() { return control<QComboBox>("pupilChooser"); }
    QTableView& table() { return control<QTableView>("sessionTable"); }
    bool choose(const QString& label) {
        const int index = chooser().findText(label);
        if (index < 0)
            return false;
        chooser().setCurrentIndex(index);
        return answered() && window_->missedCounted() && window_->boxesRead();
    }
    QStringList chooserLabels() {
        QStringList labels;
        for (int i = 0; i < chooser().count(); ++i)
            labels << chooser().itemText(i);
        return labels;
    }
    Rows tableRows() {
        QAbstractItemModel& model = *table().model();
        while (model.canFetchMore({}))
            model.fetchMore({});
        Rows rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            QStringList cells;
            for (int column = 1; column < model.columnCount(); ++column)
                cells << model.index(row, column).data().toString();
            rows << cells;
        }
        return rows;
    }
    QStringList tableColumn(int column) {
        QStringList cells;
        for (const QStringList& row : tableRows())
            cells << row.at(column - 1);
        return cells;
    }
    Rows missedRows() {
        auto& list = control<QTableWidget>("missedProblems");
        Rows rows;
        for (int row = 0; row < list.rowCount(); ++row)
            rows << QStringList{list.item(row, 0)->text(), list.item(row, 1)->text(),
                                list.item(row, 2)->text()};
        return rows;
    }
    QList<QLineSeries*> chartLines() {
        QList<QLineSeries*> lines;
        for (QAbstractSeries* series : window_->chart().series())
            if (auto* line = qobject_cast<QLineSeries*>(series))
                lines << line;
        return lines;
    }
    QStringList chartNames() {
        QStringList names;
        for (const QLineSeries* line : chartLines())
            names << line->name();
        return names;
    }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
        const QRect cell = table().visualRect(table().model()->index(row, 1));
        QTest::mouseClick(table().viewport(), Qt::LeftButton, modifiers, cell.center());
    }

private Q_SLOTS:
    void init();
    void cleanup();
    void forgettingAPupilAsksFirst();
    void deletingTheWholeHistoryAsksFirst();

    void chooserListsEveryPupil();
    void onePupilOnTwoComputersIsOneEntry();
    void exportButtonWritesEitherLayout_data();
    void exportButtonWritesEitherLayout();
    void tableShowsTheChosenSessions_data();
    void tableShowsTheChosenSessions();
    void tableRowsOfOnePupil();
    void tableWritesDatesNumbersAndSignsAsTheLocaleDoes();
    void headerClickSortsTheTable();
    void missedProblemsOfTheChosen_data();
    void missedProblemsOfTheChosen();
    void chartDrawsPercentagesAndGradeBoundaries_data();
    void chartDrawsPercentagesAndGradeBoundaries();
    void allPupilsAreDrawnALineEach();
    void manyPupilsAreDrawnAsTheClassAverage();
    void chartAxesFitTheSessionsShown_data();
    void chartAxesFitTheSessionsShown();
    void gradesShowInTheChosenLanguage();
    void practiseHandsOverTheMostMissed();
    void sessionsWithoutANameAreNamedAfterwards();
    void namingIsOfferedForOnePupilsSessions();
    void chosenSessionsOfAPupilGetAnotherName();
    void aSessionNamedMeanwhileKeepsItsName();
    void tabGoesThroughEveryControlInOrder();
    void accessKeysReachTheControls();
    void escapeClosesTheWindow();
    void everyControlHasAScreenReaderName();
    void whatWentWrongIsShownInWords();
    void oneWindowAtATime();
    void anOlderHistoryGainsTheMissedProblemsIndex();
    void theWindowSaysWhileItReads();
    void everySessionIsListedInOrder();
    void anAnswerOvertakenByANewerRequestIsDropped();
    void aSessionOfAnUnknownOperationIsLeftOut_data();
    void aSessionOfAnUnknownOperationIsLeftOut();
};

void ProgressWindowTest::init() {
    QVERIFY(folder_.isValid());
    connection_ = QStringLiteral("progress-test-%1").arg(++history_);
    db_ = openHistoryFile(folder_.filePath(connection_ + QStringLiteral(".sqlite")), connection_);
    insertSessions(db_, classOfThirty());
    practised_.clear();
}

void ProgressWindowTest::cleanup() {
    window_.reset();
    closeProgressWindow();
    writer_.reset();
    QVERIFY(ProgressReader::waitForWorkers(10s));
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_);
}

void ProgressWindowTest::forgettingAPupilAsksFirst() {
    ProgressWindow& window = openWithEraser();
    auto& forget = control<QPushButton>("forgetButton");
    QVERIFY(forget.isVisible());
    // Everybody, and the sessions without a name, are not a pupil to forget.
    for (const QString& choice : {QStringLiteral("All pupils"), QStringLiteral("(no name)")}) {
        QVERIFY(choose(choice));
        QVERIFY2(!forget.isEnabled(), qPrintable(choice));
    }
    QVERIFY(choose(QStringLiteral("Anna")));
    QVERIFY(forget.isEnabled());
    const qint64 before = sessionsInFile();

    forget.click();
    const QString asked = answerTheQuestion(QStringLiteral("Cancel"));
    QVERIFY2(asked.contains(QStringLiteral("Anna")), qPrintable(asked));
    QVERIFY2(asked.contains(QStringLiteral("Other computers' history files keep their copies.")),
             qPrintable(asked));
    // A removal under way greys the button out at once.
    QVERIFY(forget.isEnabled());
    QCOMPARE(sessionsInFile(), before);

    QSignalSpy finished(&window, &ProgressWindow::erasureFinished);
    forget.click();
    answerTheQuestion(QStringLiteral("Forget"));
    QVERIFY(finished.wait(kAnswerWaitMs));
    QCOMPARE(finished.first().first().toBool(), true);
    QCOMPARE(window.erasureText(),
             QStringLiteral("Sessions of Anna forgotten on this computer: 12. Other computers' "
                            "history files keep their copies."));
    QCOMPARE(sessionsInFile(), before - 12);
    QVERIFY(answered());
    QCOMPARE(chooserLabels(), (QStringList{"All pupils", "Ben", "(no name)"}));
}

void ProgressWindowTest::deletingTheWholeHistoryAsksFirst() {
    ProgressWindow& window = openWithEraser();
    auto& deleteAll = control<QPushButton>("deleteAllButton");
    QVERIFY(deleteAll.isEnabled());
    QSignalSpy finished(&window, &ProgressWindow::erasureFinished);
    deleteAll.click();
    const QString asked = answerTheQuestion(QStringLiteral("Delete"));
    for (const QString& said : {QStringLiteral("the sessions waiting for the class server"),
                                QStringLiteral("the file of records waiting beside the history"),
                                QStringLiteral("the damaged copies kept aside"),
                                QStringLiteral("The class server is not touched.")})
        QVERIFY2(asked.contains(said), qPrintable(asked));
    QVERIFY(finished.wait(kAnswerWaitMs));
    QCOMPARE(sessionsInFile(), 0);
    QVERIFY(answered());
    QCOMPARE(chooserLabels(), QStringList{"All pupils"});
    QCOMPARE(tableRows(), Rows{});
}

void ProgressWindowTest::chooserListsEveryPupil() {
    open();
    QCOMPARE(chooserLabels(), kPupils);
    QCOMPARE(chooser().currentText(), QStringLiteral("All pupils"));
}

// "ben " on PC-1, "BEN" on PC-2, "Ben" on PC-1 last: one child, listed once as last typed,
// with every session of both computers.
void ProgressWindowTest::onePupilOnTwoComputersIsOneEntry() {
    {
        QSqlQuery clear(db_);
        QVERIFY(clear.exec(QStringLiteral("DELETE FROM cards")));
        QVERIFY(clear.exec(QStringLiteral("DELETE FROM sessions")));
    }
    const QDateTime first(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
    QList<FixtureSession> sessions;
    const QList<std::pair<QString, QString>> typed{
        {"PC-1", "ben "}, {"PC-2", "BEN"}, {"PC-1", "Ben"}};
    for (int i = 0; i < typed.size(); ++i) {
        FixtureSession s;
        s.id = QStringLiteral("ben-%1").arg(i + 1);
        s.host = typed.at(i).first;
        s.pupil = typed.at(i).second;
        s.finishedUtc = first.addDays(i);
        s.grade = QStringLiteral("A");
        sessions.append(s);
    }
    insertSessions(db_, sessions);
    open();
    QCOMPARE(chooserLabels(), (QStringList{"All pupils", "Ben"}));
    QVERIFY(choose(QStringLiteral("Ben")));
    QCOMPARE(tableColumn(SessionTableModel::kComputer), (QStringList{"PC-1", "PC-2", "PC-1"}));
    QCOMPARE(tableColumn(SessionTableModel::kPupil), (QStringList{"Ben", "BEN", "ben"}));
}

void ProgressWindowTest::exportButtonWritesEitherLayout_data() {
    QTest::addColumn<QString>("layout"); // the dialog's choice
    QTest::addColumn<int>("lines");      // under the header
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QStringList>("firstLine");
    const QStringList sessionHeader{"session",
                                    "computer",
                                    "pupil",
                                    "pupil key",
                                    "finished (UTC)",
                                    "finished (local time)",
                                    "operations",
                                    "smallest",
                                    "largest",
                                    "problems asked",
                                    "right at the first answer",
                                    "percentage",
                                    "grade",
                                    "elapsed seconds",
                                    "completed",
                                    "practice"};
    // session-00 is Anna's first, typed "anna ": the file names her as the window does.
    const QStringList firstSession{"session-00", "PC-1", "Anna", "anna", "2026-11-01T09:00:00Z"};
    QTest::newRow("a line per session")
        << "One line per session (*.csv)" << 30 << sessionHeader << firstSession;
    QTest::newRow("a line per card")
        << "One line per card (*.csv)" << 90
        << sessionHeader + QStringList{"card", "problem", "right answer", "first answer", "right"}
        << firstSession;
}

// The button's file read as a spreadsheet reads it: Python's csv module, UTF-8 after a
// byte-order mark.
void ProgressWindowTest::exportButtonWritesEitherLayout() {
    QFETCH(QString, layout);
    QFETCH(int, lines);
    QFETCH(QStringList, header);
    QFETCH(QStringList, firstLine);
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    NUMBROOK_REQUIRE_OUTSIDE_CI(!python.isEmpty(), QStringLiteral("python3 is not installed"));
    open();
    QVERIFY(answered());
    control<QPushButton>("exportButton").click();
    QFileDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = window_->findChild<QFileDialog*>(QStringLiteral("exportDialog"))));
    // A second press while the dialog is open opens no second one.
    control<QPushButton>("exportButton").click();
    QCOMPARE(window_->findChildren<QFileDialog*>().size(), 1);
    // A new file for each layout: over one already there, the dialog would ask first.
    const QString path = folder_.filePath(QStringLiteral("class, \u00E9t\u00E9, %1.csv")
                                              .arg(QString::fromLatin1(QTest::currentDataTag())));
    dialog->selectNameFilter(layout);
    QCOMPARE(dialog->selectedNameFilter(), layout);
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();
    QTRY_COMPARE_WITH_TIMEOUT(control<QLabel>("erasureLine").text(),
                              QStringLiteral("The history was saved as %1.").arg(path),
                              kAnswerWaitMs);

    QFile raw(path);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    QVERIFY(raw.read(3) == QByteArray("\xEF\xBB\xBF"));
    QProcess reader;
    reader.start(python, {QStringLiteral("-c"),
                          QStringLiteral("import csv, json, sys\n"
                                         "with open(sys.argv[1], newline='', encoding='utf-8-sig')"
                                         " as f:\n"
                                         "    json.dump(list(csv.reader(f)), sys.stdout)\n"),
                          path});
    QVERIFY(reader.waitForFinished(kAnswerWaitMs));
    QCOMPARE(reader.exitCode(), 0);
    const QJsonArray rows = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
    QCOMPARE(rows.size(), 1 + lines);
    const auto cells = [](const QJsonArray& row, qsizetype count) {
        QStringList texts;
        for (qsizetype i = 0; i < count; ++i)
            texts << row.at(i).toString();
        return texts;
    };
    QCOMPARE(cells(rows.at(0).toArray(), rows.at(0).toArray().size()), header);
    QCOMPARE(cells(rows.at(1).toArray(), firstLine.size()), firstLine);
    QStringList benNames;
    for (const QJsonValue& row : rows)
        if (row.toArray().at(3).toString() == QLatin1String("ben"))
            benNames << row.toArray().at(2).toString();
    QCOMPARE(benNames.size(), lines / 3);
    QCOMPARE(benNames.count(QStringLiteral("Ben")), benNames.size());
}

void ProgressWindowTest::tableShowsTheChosenSessions_data() {
    QTest::addColumn<QString>("pupil");
    QTest::addColumn<QStringList>("finished"); // newest first
    QTest::newRow("all pupils")
        << "All pupils"
        << QStringList{
               "11/30/26 10:00 AM", "11/29/26 10:00 AM", "11/28/26 10:00 AM", "11/27/26 10:00 AM",
               "11/26/26 10:00 AM", "11/25/26 10:00 AM", "11/24/26 10:00 AM", "11/23/26 10:00 AM",
               "11/22/26 10:00 AM", "11/21/26 10:00 AM", "11/20/26 10:00 AM", "11/19/26 10:00 AM",
               "11/18/26 10:00 AM", "11/17/26 10:00 AM", "11/16/26 10:00 AM", "11/15/26 10:00 AM",
               "11/14/26 10:00 AM", "11/13/26 10:00 AM", "11/12/26 10:00 AM", "11/11/26 10:00 AM",
               "11/10/26 10:00 AM", "11/9/26 10:00 AM",  "11/8/26 10:00 AM",  "11/7/26 10:00 AM",
               "11/6/26 10:00 AM",  "11/5/26 10:00 AM",  "11/4/26 10:00 AM",  "11/3/26 10:00 AM",
               "11/2/26 10:00 AM",  "11/1/26 10:00 AM"};
    QTest::newRow("a name typed in two ways is one pupil")
        << "Anna" << QStringList{"11/12/26 10:00 AM", "11/11/26 10:00 AM", "11/10/26 10:00 AM",
                                 "11/9/26 10:00 AM",  "11/8/26 10:00 AM",  "11/7/26 10:00 AM",
                                 "11/6/26 10:00 AM",  "11/5/26 10:00 AM",  "11/4/26 10:00 AM",
                                 "11/3/26 10:00 AM",  "11/2/26 10:00 AM",  "11/1/26 10:00 AM"};
    QTest::newRow("one name on two computers is one pupil")
        << "Ben" << QStringList{"11/22/26 10:00 AM", "11/21/26 10:00 AM", "11/20/26 10:00 AM",
                                "11/19/26 10:00 AM", "11/18/26 10:00 AM", "11/17/26 10:00 AM",
                                "11/16/26 10:00 AM", "11/15/26 10:00 AM", "11/14/26 10:00 AM",
                                "11/13/26 10:00 AM"};
    QTest::newRow("no name") << "(no name)"
                             << QStringList{"11/30/26 10:00 AM", "11/29/26 10:00 AM",
                                            "11/28/26 10:00 AM", "11/27/26 10:00 AM",
                                            "11/26/26 10:00 AM", "11/25/26 10:00 AM",
                                            "11/24/26 10:00 AM", "11/23/26 10:00 AM"};
}

void ProgressWindowTest::tableShowsTheChosenSessions() {
    QFETCH(QString, pupil);
    QFETCH(QStringList, finished);
    open();
    QVERIFY(choose(pupil));
    QCOMPARE(tableColumn(SessionTableModel::kFinished), finished);
}

void ProgressWindowTest::tableRowsOfOnePupil() {
    // A practice is recorded as the program records one: no operation ticked, no range.
    {
        QSqlQuery practice(db_);
        QVERIFY(practice.exec(QStringLiteral("UPDATE sessions SET operations = '', smallest = 0,"
                                             " largest = 0 WHERE practice = 1")));
        QCOMPARE(practice.numRowsAffected(), 1);
    }
    open();
    QVERIFY(choose(QStringLiteral("Ben")));
    const QString low =
        QStringLiteral("GOOD TRY, YOU WILL DO BETTER NEXT TIME. LET TRY ONE MORE SESSION.");
    const QString mid =
        QStringLiteral("VERY GOOD TRY, YOU WILL DO BETTER NEXT TIME. LET TRY ONE MORE SESSION.");
    const Rows expected{{"11/22/26 10:00 AM", "Ben", "PC-2", "+ X ÷", "practice", "", "3", "3",
                         "100%", "A", "00:01:47", "yes", "practice"},
                        {"11/21/26 10:00 AM", "Ben", "PC-2", "+ X ÷", "1", "9", "3", "3", "100%",
                         "A", "00:01:10", "no, left early", ""},
                        {"11/20/26 10:00 AM", "Ben", "PC-2", "+ X ÷", "1", "9", "3", "3", "100%",
                         "A", "00:00:33", "yes", ""},
                        {"11/19/26 10:00 AM", "Ben", "PC-2", "+ X ÷", "1", "9", "3", "3", "100%",
                         "A", "00:01:36", "yes", ""},
                        {"11/18/26 10:00 AM", "Ben", "PC-2", "+ X ÷", "1", "9", "3", "3", "100%",
                         "A", "00:00:59", "yes", ""},
                        {"11/17/26 10:00 AM", "Ben", "PC-1", "+ X ÷", "1", "9", "3", "2", "67%",
                         mid, "00:02:02", "yes", ""},
                        {"11/16/26 10:00 AM", "Ben", "PC-1", "+ X ÷", "1", "9", "3", "2", "67%",
                         mid, "00:01:25", "yes", ""},
                        {"11/15/26 10:00 AM", "Ben", "PC-1", "+ X ÷", "1", "9", "3", "2", "67%",
                         mid, "00:00:48", "yes", ""},
                        {"11/14/26 10:00 AM", "Ben", "PC-1", "+ X ÷", "1", "9", "3", "2", "67%",
                         mid, "00:01:51", "yes", ""},
                        {"11/13/26 10:00 AM", "Ben", "PC-1", "+ X ÷", "1", "9", "3", "1", "33%",
                         low, "00:01:14", "yes", ""}};
    QCOMPARE(tableRows(), expected);

    QVERIFY(choose(QStringLiteral("Anna")));
    const QStringList oldest = tableRows().last();
    QCOMPARE(oldest,
             (QStringList{"11/1/26 10:00 AM", "anna", "PC-1", "+ X ÷", "1", "9", "3", "1", "33%",
                          "GOOD TRY, YOU WILL DO BETTER NEXT TIME. LET TRY ONE MORE SESSION.",
                          "00:00:30", "yes", ""}));
    QVERIFY(table().isColumnHidden(SessionTableModel::kSessionId));
}

// A teacher in Germany reads the finishing time and the numbers as German writes them, and the
// operations with the signs the pupil saw on the cards, not the history's stored letters.
void ProgressWindowTest::tableWritesDatesNumbersAndSignsAsTheLocaleDoes() {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    SessionTableModel model;
    SessionRow row;
    row.finishedUtc = QStringLiteral("2026-11-22T09:00:00Z");
    row.operations = QStringLiteral("-x/");
    row.smallest = -3.5;
    row.largest = 12.25;
    row.asked = 1200;
    model.setRows({row});
    const auto shown = [&](int column) { return model.data(model.index(0, column)).toString(); };
    QCOMPARE(shown(SessionTableModel::kFinished), QStringLiteral("22.11.26 10:00"));
    QCOMPARE(shown(SessionTableModel::kOperations), QStringLiteral("- X \u00F7"));
    QCOMPARE(shown(SessionTableModel::kSmallest), QStringLiteral("-3,5"));
    QCOMPARE(shown(SessionTableModel::kLargest), QStringLiteral("12,25"));
    QCOMPARE(shown(SessionTableModel::kAsked), QStringLiteral("1.200"));
}

void ProgressWindowTest::headerClickSortsTheTable() {
    open();
    QVERIFY(choose(QStringLiteral("Ben")));
    QHeaderView& header = *table().horizontalHeader();
    const auto clickHeader = [&](int section) {
        QTest::mouseClick(
            header.viewport(), Qt::LeftButton, {},
            QPoint(header.sectionViewportPosition(section) + header.sectionSize(section) / 2,
                   header.height() / 2));
        return answered();
    };
    QVERIFY(clickHeader(SessionTableModel::kTime));
    QCOMPARE(tableColumn(SessionTableModel::kTime),
             (QStringList{"00:00:33", "00:00:48", "00:00:59", "00:01:10", "00:01:14", "00:01:25",
                          "00:01:36", "00:01:47", "00:01:51", "00:02:02"}));
    QVERIFY(clickHeader(SessionTableModel::kTime));
    QCOMPARE(tableColumn(SessionTableModel::kTime),
             (QStringList{"00:02:02", "00:01:51", "00:01:47", "00:01:36", "00:01:25", "00:01:14",
                          "00:01:10", "00:00:59", "00:00:48", "00:00:33"}));
    // Another pupil keeps the order chosen.
    QVERIFY(choose(QStringLiteral("(no name)")));
    QCOMPARE(tableColumn(SessionTableModel::kTime),
             (QStringList{"00:02:09", "00:01:58", "00:01:43", "00:01:32", "00:01:21", "00:01:06",
                          "00:00:55", "00:00:44"}));
    QVERIFY(clickHeader(SessionTableModel::kFinished));
    QCOMPARE(tableColumn(SessionTableModel::kFinished),
             (QStringList{"11/30/26 10:00 AM", "11/29/26 10:00 AM", "11/28/26 10:00 AM",
                          "11/27/26 10:00 AM", "11/26/26 10:00 AM", "11/25/26 10:00 AM",
                          "11/24/26 10:00 AM", "11/23/26 10:00 AM"}));
}

void ProgressWindowTest::missedProblemsOfTheChosen_data() {
    QTest::addColumn<QString>("pupil");
    QTest::addColumn<Rows>("missed"); // problem, times asked, times missed
    QTest::addColumn<bool>("practisable");
    QTest::newRow("all pupils") << "All pupils"
                                << Rows{{"7 X 8", "30", "11"},
                                        {"56 \u00F7 7", "30", "10"},
                                        {"3 + 4", "30", "1"}}
                                << false;
    QTest::newRow("Anna") << "Anna" << Rows{{"7 X 8", "12", "6"}, {"56 \u00F7 7", "12", "2"}}
                          << true;
    QTest::newRow("Ben on both computers")
        << "Ben" << Rows{{"7 X 8", "10", "5"}, {"3 + 4", "10", "1"}} << false;
    QTest::newRow("no name") << "(no name)" << Rows{{"56 \u00F7 7", "8", "8"}} << true;
}

void ProgressWindowTest::missedProblemsOfTheChosen() {
    QFETCH(QString, pupil);
    QFETCH(Rows, missed);
    QFETCH(bool, practisable);
    open();
    QVERIFY(choose(pupil));
    QCOMPARE(missedRows(), missed);
    QCOMPARE(control<QPushButton>("practiseButton").isEnabled(), practisable);
    QCOMPARE(control<QLabel>("missedStatus").text(),
             missed.isEmpty() ? QStringLiteral("Nothing missed.") : QString());
}

void ProgressWindowTest::chartDrawsPercentagesAndGradeBoundaries_data() {
    QTest::addColumn<QString>("pupil");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("points");
    QTest::addColumn<QDateTime>("first");
    QTest::addColumn<double>("firstPercentage");
    QTest::addColumn<double>("lastPercentage");
    QTest::newRow("all pupils: Anna's line")
        << "All pupils"
        << "Anna" << 12 << QDateTime(QDate(2026, 11, 1), QTime(9, 0), Qt::UTC) << 100.0 / 3
        << 100.0;
    QTest::newRow("Ben on both computers")
        << "Ben"
        << "Percentage" << 10 << QDateTime(QDate(2026, 11, 13), QTime(9, 0), Qt::UTC) << 100.0 / 3
        << 100.0;
}

void ProgressWindowTest::chartDrawsPercentagesAndGradeBoundaries() {
    QFETCH(QString, pupil);
    QFETCH(QString, line);
    QFETCH(int, points);
    QFETCH(QDateTime, first);
    QFETCH(double, firstPercentage);
    QFETCH(double, lastPercentage);
    open();
    QVERIFY(choose(pupil));
    QList<qreal> levels;
    const QLineSeries* percentages = nullptr;
    for (QLineSeries* boundary : chartLines().mid(0, 3)) {
        QCOMPARE(boundary->count(), 2);
        QCOMPARE(boundary->at(0).y(), boundary->at(1).y());
        levels << boundary->at(0).y();
    }
    QCOMPARE(chartNames().mid(0, 3), (QStringList{"C from 70%", "B from 80%", "A from 90%"}));
    QCOMPARE(levels, (QList<qreal>{70, 80, 90}));
    for (QLineSeries* series : chartLines())
        if (series->name() == line)
            percentages = series;
    QVERIFY(percentages);
    QCOMPARE(percentages->count(), points);
    QCOMPARE(percentages->at(0).x(), static_cast<qreal>(first.toMSecsSinceEpoch()));
    QCOMPARE(percentages->at(0).y(), firstPercentage);
    QCOMPARE(percentages->at(points - 1).y(), lastPercentage);
    // A screen reader hears the count without an English plural to get wrong, and the newest.
    if (pupil != QLatin1String("All pupils"))
        QCOMPARE(control<QWidget>("percentageChart").accessibleDescription(),
                 QStringLiteral("Sessions shown: %1; the last at %2%")
                     .arg(points)
                     .arg(lastPercentage, 0, 'f', 0));
}

// Everyone's sessions are drawn a line per pupil, each named in the legend as the chooser
// names the pupil; a line through different children would join what has nothing in common.
void ProgressWindowTest::allPupilsAreDrawnALineEach() {
    open();
    QCOMPARE(chartNames(),
             (QStringList{"C from 70%", "B from 80%", "A from 90%", "Anna", "Ben", "(no name)"}));
    QList<int> counts;
    for (QLineSeries* series : chartLines().mid(3)) {
        counts << static_cast<int>(series->count());
        QVERIFY(!window_->chart().legend()->markers(series).isEmpty());
    }
    QCOMPARE(counts, (QList<int>{12, 10, 8}));
    QVERIFY(window_->chart().legend()->isVisible());
}

// Thirteen pupils are too many lines to follow: the class's average of each day is drawn.
void ProgressWindowTest::manyPupilsAreDrawnAsTheClassAverage() {
    {
        QSqlQuery clear(db_);
        QVERIFY(clear.exec(QStringLiteral("DELETE FROM cards")));
        QVERIFY(clear.exec(QStringLiteral("DELETE FROM sessions")));
    }
    // Thirteen pupils, each once on 2026-11-02 (09:00 to 21:00 UTC), then each once more on
    // 11-03 at 09:00 UTC: pupil i gets i of 12 cards right the first day and 12 the second.
    QList<FixtureSession> sessions;
    for (int i = 0; i <= ProgressWindow::kChartedPupils; ++i)
        for (int day = 0; day < 2; ++day) {
            FixtureSession s;
            s.id = QStringLiteral("s-%1-%2").arg(i).arg(day);
            s.host = QStringLiteral("PC-1");
            s.pupil = QStringLiteral("Pupil %1").arg(i, 2, 10, QLatin1Char('0'));
            s.finishedUtc = QDateTime(QDate(2026, 11, 2 + day), QTime(day ? 9 : 9 + i, 0), Qt::UTC);
            for (int c = 0; c < 12; ++c)
                s.cards.append(
                    {QStringLiteral("1 + 1"), Operation::Addition, 1, 1, 2, day == 1 || c < i});
            s.right = day == 1 ? 12 : std::min(i, 12);
            s.grade = QStringLiteral("A");
            sessions.append(s);
        }
    insertSessions(db_, sessions);
    open();
    QCOMPARE(chartNames(),
             (QStringList{"C from 70%", "B from 80%", "A from 90%", "Class average per day"}));
    const QLineSeries& average = *chartLines().last();
    QCOMPARE(average.count(), 2);
    // The first day: (0 + 1 + ... + 12) of 12 each, over 13 pupils, is 6 of 12: 50 %.
    QCOMPARE(average.at(0).y(), 50.0);
    QCOMPARE(average.at(1).y(), 100.0);
    QCOMPARE(average.at(0).x(),
             static_cast<qreal>(QDateTime(QDate(2026, 11, 2), QTime(12, 0)).toMSecsSinceEpoch()));
}

// A day's sessions are told apart by the time of day, in the chosen language's way of writing
// it; sessions over several days by the date. The percentage axis goes past 100 so that a full
// score's dot is not cut by the chart's top edge.
void ProgressWindowTest::chartAxesFitTheSessionsShown_data() {
    QTest::addColumn<QString>("pupil");
    QTest::addColumn<QString>("format");
    QTest::newRow("three sessions on one day: hours and minutes") << "Day"
                                                                  << "HH:mm";
    QTest::newRow("sessions over a month: dates") << "Anna"
                                                  << "dd.MM.yy";
}

void ProgressWindowTest::chartAxesFitTheSessionsShown() {
    QFETCH(QString, pupil);
    QFETCH(QString, format);
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    QList<FixtureSession> day;
    for (int i = 0; i < 3; ++i) {
        FixtureSession s;
        s.id = QStringLiteral("day-%1").arg(i);
        s.host = QStringLiteral("PC-1");
        s.pupil = QStringLiteral("Day");
        s.finishedUtc = QDateTime(QDate(2027, 1, 3), QTime(8 + i, 15 * i), Qt::UTC);
        s.cards.append({QStringLiteral("1 + 1"), Operation::Addition, 1, 1, 2, true});
        s.right = 1;
        s.grade = QStringLiteral("A");
        day.append(s);
    }
    insertSessions(db_, day);
    open();
    QVERIFY(choose(pupil));
    QDateTimeAxis* time = nullptr;
    QValueAxis* share = nullptr;
    for (QAbstractAxis* axis : window_->chart().axes()) {
        if (auto* t = qobject_cast<QDateTimeAxis*>(axis))
            time = t;
        if (auto* v = qobject_cast<QValueAxis*>(axis))
            share = v;
    }
    QVERIFY(time && share);
    QCOMPARE(time->format(), format);
    QCOMPARE(share->min(), 0.0);
    QCOMPARE(share->max(), 105.0);
    if (pupil == QLatin1String("Day")) {
        // Every session lies within the axis, and the axis within the day.
        QVERIFY(time->min() < QDateTime(QDate(2027, 1, 3), QTime(8, 0), Qt::UTC));
        QVERIFY(time->max() > QDateTime(QDate(2027, 1, 3), QTime(10, 30), Qt::UTC));
        QCOMPARE(time->min().date(), time->max().date());
    }
}

// The history keeps a grade as the results screen's English text; a teacher reading German
// reads it in German, and a letter as it is.
void ProgressWindowTest::gradesShowInTheChosenLanguage() {
    QTranslator german;
    QVERIFY(german.load(QStringLiteral(NUMBROOK_CATALOGUES "/numbrook_de.qm")));
    QCoreApplication::installTranslator(&german);
    const auto restore = qScopeGuard([&] { QCoreApplication::removeTranslator(&german); });
    SessionTableModel model;
    SessionRow sentence;
    sentence.grade =
        QStringLiteral("GOOD TRY, YOU WILL DO BETTER NEXT TIME. LET TRY ONE MORE SESSION.");
    SessionRow letter;
    letter.grade = QStringLiteral("B");
    model.setRows({sentence, letter});
    const QString shown = model.data(model.index(0, SessionTableModel::kGrade)).toString();
    QCOMPARE(shown, QCoreApplication::translate("numbrook::Score", qPrintable(sentence.grade)));
    QVERIFY(shown != sentence.grade);
    QCOMPARE(model.data(model.index(1, SessionTableModel::kGrade)).toString(), QStringLiteral("B"));
}

// Anna missed 7 X 8 until 2026-11-06 and 56 ÷ 7 until 11-02, then got both right every day
// to 11-12: both learnt, due again on 11-26.
void ProgressWindowTest::practiseHandsOverTheMostMissed() {
    open();
    QVERIFY(choose(QStringLiteral("Anna")));
    QTest::mouseClick(&control<QPushButton>("practiseButton"), Qt::LeftButton);
    QCOMPARE(practised_.size(), 1);
    QList<ProblemBox> boxes = practised_.first();
    QCOMPARE(boxes.size(), 2);
    std::sort(boxes.begin(), boxes.end(),
              [](const ProblemBox& a, const ProblemBox& b) { return a.problem > b.problem; });
    QCOMPARE(boxes[0].problem, QStringLiteral("7 X 8"));
    QCOMPARE(boxes[0].operation, Operation::Multiplication);
    QCOMPARE(boxes[0].left, 7.0);
    QCOMPARE(boxes[0].right, 8.0);
    QCOMPARE(boxes[0].box, kLearntBox);
    QCOMPARE(boxes[0].lastAsked, QDateTime(QDate(2026, 11, 12), QTime(9, 0), Qt::UTC));
    QCOMPARE(boxes[1].problem, QStringLiteral("56 \u00F7 7"));
    QCOMPARE(boxes[1].operation, Operation::Division);
    QCOMPARE(boxes[1].left, 56.0);
    QCOMPARE(boxes[1].right, 7.0);

    QVERIFY(choose(QStringLiteral("All pupils")));
    QTest::mouseClick(&control<QPushButton>("practiseButton"), Qt::LeftButton);
    QCOMPARE(practised_.size(), 1);
}

void ProgressWindowTest::sessionsWithoutANameAreNamedAfterwards() {
    open();
    QVERIFY(choose(QStringLiteral("(no name)")));
    clickRow(0);
    clickRow(1, Qt::ControlModifier);
    QTest::keyClicks(&control<QLineEdit>("nameEdit"), QStringLiteral("  Cara "));
    QVERIFY(control<QPushButton>("nameButton").isEnabled());
    QTest::mouseClick(&control<QPushButton>("nameButton"), Qt::LeftButton);
    QVERIFY(answered());
    QVERIFY(window_->missedCounted());

    QCOMPARE(chooserLabels(), (QStringList{"All pupils", "Anna", "Ben", "Cara", "(no name)"}));
    QCOMPARE(chooser().currentText(), QStringLiteral("Cara"));
    QCOMPARE(tableColumn(SessionTableModel::kFinished),
             (QStringList{"11/30/26 10:00 AM", "11/29/26 10:00 AM"}));
    QCOMPARE(tableColumn(SessionTableModel::kPupil), (QStringList{"Cara", "Cara"}));
    QCOMPARE(missedRows(), (Rows{{"56 \u00F7 7", "2", "2"}}));
    QCOMPARE(control<QLineEdit>("nameEdit").text(), QString());

    QSqlQuery stored(db_);
    QVERIFY(stored.exec(QStringLiteral("SELECT id, pupil, pupil_key FROM sessions"
                                       " WHERE pupil_key = 'cara' ORDER BY id")));
    QStringList rows;
    while (stored.next())
        rows << stored.value(0).toString() + QLatin1Char('|') + stored.value(1).toString() +
                    QLatin1Char('|') + stored.value(2).toString();
    QCOMPARE(rows, (QStringList{"session-28|Cara|cara", "session-29|Cara|cara"}));

    QVERIFY(choose(QStringLiteral("(no name)")));
    QCOMPARE(tableRows().size(), 6);
}

void ProgressWindowTest::namingIsOfferedForOnePupilsSessions() {
    open();
    QPushButton& name = control<QPushButton>("nameButton");
    QLineEdit& edit = control<QLineEdit>("nameEdit");
    // All pupils' sessions together would mix children.
    QVERIFY(!edit.isEnabled());
    QVERIFY(!name.isEnabled());
    clickRow(0);
    QVERIFY(!edit.isEnabled());
    QVERIFY(!name.isEnabled());

    for (const char* pupil : {"Anna", "(no name)"}) {
        QVERIFY(choose(QString::fromUtf8(pupil)));
        QVERIFY2(edit.isEnabled(), pupil);
        edit.clear();
        QTest::keyClicks(&edit, QStringLiteral("Cara"));
        QVERIFY2(!name.isEnabled(), "no session chosen");
        clickRow(0);
        QVERIFY2(name.isEnabled(), pupil);
        edit.setText(QStringLiteral("   "));
        QVERIFY2(!name.isEnabled(), "only blanks typed");
    }
}

// Two children called Ben: the teacher picks the sessions of the other one and gives them
// another name; the chooser then lists both, each with their own sessions.
void ProgressWindowTest::chosenSessionsOfAPupilGetAnotherName() {
    open();
    QVERIFY(choose(QStringLiteral("Ben")));
    QCOMPARE(tableRows().size(), 10);
    // The newest five, PC-2's.
    clickRow(0);
    for (int row = 1; row < 5; ++row)
        clickRow(row, Qt::ControlModifier);
    QTest::keyClicks(&control<QLineEdit>("nameEdit"), QStringLiteral("Ben S."));
    QTest::mouseClick(&control<QPushButton>("nameButton"), Qt::LeftButton);
    QVERIFY(answered());
    QCOMPARE(chooserLabels(), (QStringList{"All pupils", "Anna", "Ben", "Ben S.", "(no name)"}));
    QCOMPARE(chooser().currentText(), QStringLiteral("Ben S."));
    QCOMPARE(tableColumn(SessionTableModel::kComputer), QStringList(5, QStringLiteral("PC-2")));
    QVERIFY(choose(QStringLiteral("Ben")));
    QCOMPARE(tableColumn(SessionTableModel::kComputer), QStringList(5, QStringLiteral("PC-1")));

    QSqlQuery stored(db_);
    QVERIFY(stored.exec(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE pupil = 'Ben S.'"
                                       " AND pupil_key = 'ben s.' AND host = 'PC-2'")));
    QVERIFY(stored.next());
    QCOMPARE(stored.value(0).toInt(), 5);
}

// A session is named only while it is still among the sessions it was chosen from: one named
// meanwhile on another computer keeps that name.
void ProgressWindowTest::aSessionNamedMeanwhileKeepsItsName() {
    QCOMPARE(nameSessions(db_, {QStringLiteral("session-00"), QStringLiteral("session-22")},
                          QStringLiteral("Zed"), PupilFilter::pupil(QString())),
             QString());
    QCOMPARE(nameSessions(db_, {QStringLiteral("session-01")}, QStringLiteral("Zed"),
                          PupilFilter::pupil(QStringLiteral("ben"))),
             QString());
    QSqlQuery stored(db_);
    QVERIFY(stored.exec(QStringLiteral("SELECT id, pupil FROM sessions WHERE id IN"
                                       " ('session-00', 'session-01', 'session-22') ORDER BY id")));
    QStringList rows;
    while (stored.next())
        rows << stored.value(0).toString() + QLatin1Char('|') + stored.value(1).toString();
    QCOMPARE(rows, (QStringList{"session-00|anna ", "session-01|anna ", "session-22|Zed"}));
    QCOMPARE(nameSessions(db_, {QStringLiteral("session-23")}, QStringLiteral(" ")),
             QStringLiteral("Type a name first."));
    QCOMPARE(nameSessions(db_, {QStringLiteral("session-23")}, QStringLiteral("Zed"),
                          PupilFilter::all()),
             QStringLiteral("Choose a pupil first."));
}

void ProgressWindowTest::tabGoesThroughEveryControlInOrder() {
    ProgressWindow& window = open();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(choose(QStringLiteral("(no name)")));
    clickRow(0);
    control<QLineEdit>("nameEdit").setText(QStringLiteral("Cara"));
    chooser().setFocus();
    QStringList order;
    for (int press = 0; press < 8; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, (QStringList{"sessionTable", "missedProblems", "nameEdit", "nameButton",
                                 "practiseButton", "exportButton", "closeButton", "pupilChooser"}));
}

void ProgressWindowTest::accessKeysReachTheControls() {
    ProgressWindow& window = open();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(choose(QStringLiteral("(no name)")));
    const auto alt = [&](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, key,
                        Qt::AltModifier);
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    };
    QCOMPARE(alt(Qt::Key_S), QStringLiteral("sessionTable"));
    QCOMPARE(alt(Qt::Key_M), QStringLiteral("missedProblems"));
    QCOMPARE(alt(Qt::Key_N), QStringLiteral("nameEdit"));
    QCOMPARE(alt(Qt::Key_U), QStringLiteral("pupilChooser"));
    // A button's access key clicks it a moment later, as it shows the button pressed.
    alt(Qt::Key_P);
    QTRY_COMPARE(practised_.size(), 1);
    QCOMPARE(practised_.first().size(), 1);
    QCOMPARE(practised_.first().first().problem, QStringLiteral("56 \u00F7 7"));
    alt(Qt::Key_X);
    QFileDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = window.findChild<QFileDialog*>(QStringLiteral("exportDialog"))));
    dialog->reject();
    QTRY_VERIFY(!window.findChild<QFileDialog*>(QStringLiteral("exportDialog")));
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    alt(Qt::Key_C);
    QTRY_VERIFY(!window.isVisible());
}

void ProgressWindowTest::escapeClosesTheWindow() {
    ProgressWindow& window = open();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    table().setFocus();
    QTest::keyClick(&table(), Qt::Key_Escape);
    QVERIFY(!window.isVisible());
}

void ProgressWindowTest::everyControlHasAScreenReaderName() {
    ProgressWindow& window = open();
    window.setHistoryProblem(QStringLiteral("The server did not answer."));
    const QList<std::pair<const char*, const char*>> names{
        {"historyProblem", "What happened to the history"},
        {"pupilChooser", "Pupil"},
        {"percentageChart", "Percentage of each session over time"},
        {"sessionTable", "Sessions"},
        {"missedProblems", "Problems missed most often"},
        {"missedStatus", "Missed problems"},
        {"nameEdit", "Name for the chosen sessions"},
        {"nameButton", "Give the chosen sessions this name"},
        {"practiseButton", "Practise due problems"},
        {"exportButton", "Export the history as a CSV file"},
        {"closeButton", "Close the progress window"}};
    for (const auto& [object, name] : names) {
        QWidget& widget = control<QWidget>(object);
        QCOMPARE(widget.accessibleName(), QString::fromUtf8(name));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&widget);
        QVERIFY2(accessible, object);
        // On this desktop a chooser's name is its choice, and its label comes as a relation.
        if (qobject_cast<QComboBox*>(&widget))
            continue;
        QCOMPARE(accessible->text(QAccessible::Name), QString::fromUtf8(name));
    }
    QStringList labels;
    for (const auto& [label, relation] :
         QAccessible::queryAccessibleInterface(&chooser())->relations(QAccessible::Label))
        labels << label->text(QAccessible::Name);
    QCOMPARE(labels, QStringList{QStringLiteral("Pupil:")});
    QCOMPARE(QAccessible::queryAccessibleInterface(&window)->text(QAccessible::Name),
             QStringLiteral("Numbrook progress"));
    // A window, which the desktop's accessibility bus calls a frame; a filler is passed over.
    QCOMPARE(QAccessible::queryAccessibleInterface(&window)->role(), QAccessible::Window);
    // Nothing the keyboard can reach is left without a name.
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->focusPolicy() & Qt::TabFocus && widget->isVisibleTo(&window) &&
            !widget->objectName().startsWith(QLatin1String("qt_")))
            QVERIFY2(!widget->accessibleName().isEmpty(),
                     qPrintable(QString::fromLatin1(widget->metaObject()->className()) +
                                QLatin1Char(' ') + widget->objectName()));
    }
}

void ProgressWindowTest::whatWentWrongIsShownInWords() {
    ProgressWindow& window = open();
    auto& line = control<QLabel>("historyProblem");
    QVERIFY(!line.isVisibleTo(&window));
    window.setHistoryProblem(QStringLiteral("The history file was damaged; it was moved aside."));
    QVERIFY(line.isVisibleTo(&window));
    QCOMPARE(line.text(), QStringLiteral("The history file was damaged; it was moved aside."));
    window.setHistoryProblem(QString());
    QVERIFY(!line.isVisibleTo(&window));

    ProgressWindow closed(QSqlDatabase(), [](QList<ProblemBox>) {});
    closed.setHistoryProblem(QStringLiteral("The server did not answer."));
    auto* closedLine = closed.findChild<QLabel*>(QStringLiteral("historyProblem"));
    QVERIFY(closedLine);
    QTRY_COMPARE_WITH_TIMEOUT(closedLine->text(),
                              QStringLiteral("The server did not answer.\n"
                                             "The history could not be read (it is not open)."),
                              kAnswerWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!closed.isReading(), kAnswerWaitMs);
    auto* closedChooser = closed.findChild<QComboBox*>(QStringLiteral("pupilChooser"));
    QCOMPARE(closedChooser->count(), 1);
    QVERIFY(!closed.findChild<QPushButton*>(QStringLiteral("practiseButton"))->isEnabled());
}

void ProgressWindowTest::oneWindowAtATime() {
    QList<ProblemBox> got;
    QList<ProblemBox> gotFirst;
    showProgressWindow(connection_, QString(), [&](QList<ProblemBox> m) { gotFirst = m; });
    ProgressWindow* first = progressWindow();
    QVERIFY(first);
    QVERIFY(first->isVisible());
    showProgressWindow(connection_, QString(), [&](QList<ProblemBox> m) { gotFirst = m; });
    showProgressWindow(connection_, QStringLiteral("The server did not answer."),
                       [&](QList<ProblemBox> m) { got = m; });
    QCOMPARE(progressWindow(), first);
    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(windows.begin(), windows.end(),
                           [](QWidget* w) { return qobject_cast<ProgressWindow*>(w) != nullptr; }),
             1);
    auto* line = first->findChild<QLabel*>(QStringLiteral("historyProblem"));
    QCOMPARE(line->text(), QStringLiteral("The server did not answer."));
    auto* chooser = first->findChild<QComboBox*>(QStringLiteral("pupilChooser"));
    QVERIFY(QTest::qWaitFor([&] { return chooser->findText(QStringLiteral("Ben")) > 0; },
                            kAnswerWaitMs));
    chooser->setCurrentIndex(chooser->findText(QStringLiteral("Ben")));
    QVERIFY(QTest::qWaitFor([&] { return first->boxesRead(); }, kAnswerWaitMs));
    QTest::mouseClick(first->findChild<QPushButton*>(QStringLiteral("practiseButton")),
                      Qt::LeftButton);
    // Ben's two problems missed, on PC-1: 7 X 8 and 3 + 4.
    QCOMPARE(got.size(), 2);
    QVERIFY2(gotFirst.isEmpty(), "the practice went to the call before the last");

    first->close(); // deletes itself
    QTRY_VERIFY(progressWindow() == nullptr);
    showProgressWindow(connection_, QString(), [](QList<ProblemBox>) {});
    QVERIFY(progressWindow());
}

// Counting the missed problems of a whole class reads an index of their own instead of every
// card; a history written before it existed gets it on its next opening.
void ProgressWindowTest::anOlderHistoryGainsTheMissedProblemsIndex() {
    const auto indexColumns = [this] {
        QSqlQuery query(db_);
        QStringList columns;
        if (query.exec(QStringLiteral("PRAGMA index_info(cards_by_problem)"))) {
            while (query.next())
                columns << query.value(2).toString();
        }
        return columns;
    };
    const QStringList expected{"operation", "left_operand", "right_operand", "problem", "correct"};
    QCOMPARE(indexColumns(), expected);

    QSqlQuery older(db_);
    QVERIFY(older.exec(QStringLiteral("DROP INDEX cards_by_problem")));
    // The outbox as version 2 had it, too.
    QVERIFY(older.exec(QStringLiteral("ALTER TABLE outbox DROP COLUMN change_count")));
    QVERIFY(older.exec(QStringLiteral("DROP TABLE outbox_changes")));
    QVERIFY(older.exec(QStringLiteral("UPDATE schema_version SET version = 2")));
    QCOMPARE(indexColumns(), QStringList());
    QCOMPARE(prepareHistorySchema(db_), QString());
    QCOMPARE(indexColumns(), expected);
    QVERIFY(older.exec(QStringLiteral("SELECT version FROM schema_version")));
    QVERIFY(older.next());
    QCOMPARE(older.value(0).toInt(), kHistorySchemaVersion);
    QVERIFY(!older.next());
}

// The window opens before anything is read, and says so until the answers are in.
void ProgressWindowTest::theWindowSaysWhileItReads() {
    window_ = std::make_unique<ProgressWindow>(db_, [](QList<ProblemBox>) {});
    window_->show();
    auto* status = window_->findChild<QLabel*>(QStringLiteral("readingStatus"));
    auto* busy = window_->findChild<QProgressBar*>(QStringLiteral("readingBusy"));
    QVERIFY(status);
    QVERIFY(busy);
    QVERIFY(status->isVisible());
    QCOMPARE(status->text(), QStringLiteral("Reading the class record\u2026"));
    QVERIFY(busy->isVisible());
    QCOMPARE(busy->minimum(), 0);
    QCOMPARE(busy->maximum(), 0); // a bar that moves without an end
    QCOMPARE(window_->cursor().shape(), Qt::BusyCursor);
    QVERIFY(window_->isReading());

    QVERIFY(answered());
    QVERIFY(!status->isVisible());
    QVERIFY(!busy->isVisible());
    QCOMPARE(window_->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(chooserLabels(), kPupils);
}

// A history longer than a batch of rows is listed whole, newest first, each session once: the
// table holds every row delivered, and the batches join without a gap or an overlap.
void ProgressWindowTest::everySessionIsListedInOrder() {
    const int count = ProgressReader::kFirstBatch + ProgressReader::kBatch + 1;
    {
        QSqlQuery clear(db_);
        QVERIFY(clear.exec(QStringLiteral("DELETE FROM cards")));
        QVERIFY(clear.exec(QStringLiteral("DELETE FROM sessions")));
    }
    insertGeneratedHistory(db_, count, 1, 3);
    open();
    QVERIFY(!window_->isReading());
    const SessionTableModel& model = window_->sessions();
    QCOMPARE(table().model()->rowCount(), count);
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.row(row).id;
    QStringList newestFirst;
    for (int i = count - 1; i >= 0; --i)
        newestFirst << QStringLiteral("generated-%1").arg(i, 6, 10, QLatin1Char('0'));
    QCOMPARE(ids, newestFirst);
}

// The reader answers on the window's thread, a turn of its event loop later: a sort asked for
// while the answer to the one before waits there must not be overtaken by that older answer.
void ProgressWindowTest::anAnswerOvertakenByANewerRequestIsDropped() {
    ProgressReader reader(ProgressSource::copyOf(connection_));
    QList<QStringList> shown;
    connect(&reader, &ProgressReader::sessionsRead, this,
            [&](const QList<SessionRow>& rows, bool, bool, const QString&) {
                QStringList times;
                for (const SessionRow& row : rows)
                    times << QString::number(row.elapsedSeconds);
                shown << times;
            });
    reader.readSessions(PupilFilter::pupil(QStringLiteral("ben")), kTime, Qt::AscendingOrder);
    // Without a turn of the event loop: the worker answers meanwhile, and its answer waits.
    std::this_thread::sleep_for(500ms);
    reader.readSessions(PupilFilter::pupil(QStringLiteral("ben")), kTime, Qt::DescendingOrder);
    QVERIFY(reader.isReading());
    QTRY_VERIFY_WITH_TIMEOUT(!reader.isReading(), kAnswerWaitMs);
    QCOMPARE(shown,
             (QList<QStringList>{{"122", "111", "107", "96", "85", "74", "70", "59", "48", "33"}}));
}

QTEST_MAIN(ProgressWindowTest)
// A session holding a code this program does not know (written by some other program, or by
// a later version) is not listed as though it held other operations: it is left out, the rest
// are listed, and one line names it and the code. Its cards are not offered for practice.
void ProgressWindowTest::aSessionOfAnUnknownOperationIsLeftOut_data() {
    QTest::addColumn<QString>("damage"); // plain SQL, on the session "session-12"
    QTest::addColumn<QString>("code");
    QTest::newRow("a sign of no operation among the session's")
        << "UPDATE sessions SET operations = '+%' WHERE id = 'session-12'"
        << "%";
    QTest::newRow("a card's code of no operation")
        << "UPDATE cards SET operation = 9 WHERE session_id = 'session-12' AND number = 1"
        << "9";
}

void ProgressWindowTest::aSessionOfAnUnknownOperationIsLeftOut() {
    QFETCH(QString, damage);
    QFETCH(QString, code);
    {
        QSqlQuery plain(db_);
        QVERIFY(plain.exec(damage));
    }
    const QString odd = QStringLiteral("session-12");
    QStringList warned;
    {
        CapturedWarnings warnings;
        open();
        QVERIFY(choose(QStringLiteral("Ben")));
        warned = warnings.linesWith(odd);
    }
    QStringList ids;
    const SessionTableModel& model = window_->sessions();
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.row(row).id;
    QCOMPARE(ids, (QStringList{"session-21", "session-20", "session-19", "session-18", "session-17",
                               "session-16", "session-15", "session-14", "session-13"}));
    // The window reads the sessions as often as it needs (all pupils, then the chosen one);
    // each read names it.
    QVERIFY(!warned.isEmpty());
    for (const QString& line : warned)
        QVERIFY2(line.contains(QLatin1Char('"') + code + QLatin1Char('"')), qPrintable(line));

    // One read of the whole history names it once.
    CapturedWarnings once;
    {
        SessionCursor cursor(db_);
        QCOMPARE(cursor.start(PupilFilter::all(), kFinished, Qt::DescendingOrder, 1), QString());
        QStringList all;
        QString error;
        while (!cursor.atEnd())
            for (const SessionRow& row : cursor.next(ProgressReader::kBatch, error))
                all << row.id;
        QCOMPARE(error, QString());
        QCOMPARE(all.size(), classOfThirty().size() - 1);
        QVERIFY(!all.contains(odd));
    }
    QCOMPARE(once.linesWith(odd).size(), 1);
    if (code == QLatin1String("9")) {
        // Its card of that code was the one 3 + 4 missed: it is not offered as an addition.
        for (const QStringList& row : missedRows())
            QVERIFY2(!row.at(0).startsWith(QLatin1String("3 + 4")), qPrintable(row.join(' ')));
    }
}

#include "tst_progresswindow.moc"
