#include "FileSizeLimit.h"
#include "ScriptedDialogs.h"
#include "SkipOutsideCi.h"
#include "engine/ReinitialDialog.h"
#include "platform/SettingsFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace numbrook;
using numbrook::testing::ScriptedInputBoxes;
using numbrook::testing::ScriptedMessageBoxes;

Q_DECLARE_METATYPE(numbrook::ReinitialOutcome)

namespace {

const QString kLargestPrompt = QStringLiteral(
    "Numbrook randomly displays math problems with numbers between the largest and smallest "
    "number that you enter now.\nEnter the largest number, between -999 and 999, then select OK "
    "to continue.");
const QString kCountPrompt = QStringLiteral(
    "HOW MANY MATH PROBLEMS DO YOU WANT TO DO IN THIS SESSION?  ENTER NUMBER BETWEEN 1 AND 50.");
QString smallestPrompt(const QString& largest) {
    return QStringLiteral("Enter the smallest number, between -999 and  ") + largest +
           QStringLiteral(", then select OK to continue.");
}

const QString kTitle = QStringLiteral("NUMBROOK ");
const QByteArray kOldFile = QByteArrayLiteral("3,4,5\r\n");
constexpr double kOldCount = 33;

// The count the program goes on with: the one answered, else the one it had.
double countAfter(const ReinitialResult& result) {
    return result.problemsPerSession.value_or(kOldCount);
}

} // namespace

class TestReinitialDialog : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    ScriptedInputBoxes inputs_;
    ScriptedMessageBoxes messages_;

    QString iniPath() const { return dir_->filePath(QStringLiteral("ini")); }
    QByteArray fileContent() const {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        QFile file(iniPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kOldFile);
        file.close();

        inputs_ = ScriptedInputBoxes{};
        messages_ = ScriptedMessageBoxes{};
    }

    void promptsTitlesAndDefaults() {
        inputs_.queue({QStringLiteral("20"), QStringLiteral("5"), QStringLiteral("10")});
        SettingsFile file(dir_->path());
        const ReinitialResult result = ReinitialDialog(kTitle, inputs_, messages_, file);
        QCOMPARE(result.outcome, ReinitialOutcome::Saved);

        QCOMPARE(inputs_.asked.size(), std::size_t{3});
        QCOMPARE(inputs_.asked[0].prompt, kLargestPrompt);
        QCOMPARE(inputs_.asked[1].prompt, smallestPrompt(QStringLiteral("20")));
        QCOMPARE(inputs_.asked[2].prompt, kCountPrompt);
        const QString defaults[] = {QStringLiteral("9"), QStringLiteral("1"), QStringLiteral("50")};
        for (std::size_t i = 0; i < 3; ++i) {
            QCOMPARE(inputs_.asked[i].title, kTitle);
            QCOMPARE(inputs_.asked[i].defaultText, defaults[i]);
        }
        QCOMPARE(fileContent(), QByteArray("5,20,10\r\n"));
        QCOMPARE(countAfter(result), 10.0);
        QVERIFY(messages_.shown.empty());
    }

    void answers_data() {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<ReinitialOutcome>("outcome");
        QTest::addColumn<QString>("largestInPrompt"); // as the second prompt carries it
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<double>("problemsPerSession");
        QTest::addColumn<int>("promptsAsked");

        const auto saved = [](const char* name, const QStringList& answers, const char* largest,
                              const QByteArray& file, double count) {
            QTest::newRow(name) << answers << ReinitialOutcome::Saved
                                << QString::fromLatin1(largest) << file << count << 3;
        };
        saved("largest above range", {"1500", "1", "50"}, "999", "1,999,50\r\n", 50);
        saved("largest below range", {"-1000", "1", "50"}, "-999", "1,-999,50\r\n", 50);
        saved("largest fraction floors", {"12.7", "1", "50"}, "12", "1,12,50\r\n", 50);
        saved("negative fraction floors down", {"-3.5", "1", "50"}, "-4", "1,-4,50\r\n", 50);
        saved("largest overflow", {"1e999", "1", "50"}, "999", "1,999,50\r\n", 50);
        saved("smallest overflow", {"9", "-1e999", "50"}, "9", "-999,9,50\r\n", 50);
        saved("smallest clamped", {"9", "5000", "50"}, "9", "999,9,50\r\n", 50);
        saved("smallest above largest kept in order", {"2", "10", "5"}, "2", "10,2,5\r\n", 5);
        saved("blanks around", {"  7  ", " 3", "12 "}, "7", "3,7,12\r\n", 12);
        saved("exponent", {"2e1", "5", "1e1"}, "20", "5,20,10\r\n", 10);
        saved("count zero", {"9", "1", "0"}, "9", "1,9,50\r\n", 50);
        saved("count above", {"9", "1", "51"}, "9", "1,9,50\r\n", 50);
        saved("count negative", {"9", "1", "-7"}, "9", "1,9,50\r\n", 50);
        saved("count 50.9", {"9", "1", "50.9"}, "9", "1,9,50\r\n", 50);
        saved("count one", {"9", "1", "1"}, "9", "1,9,1\r\n", 1);
        saved("count 0.5 floors to zero", {"9", "1", "0.5"}, "9", "1,9,50\r\n", 50);
        saved("count overflow", {"9", "1", "1e999"}, "9", "1,9,50\r\n", 50);
        saved("largest underflow", {"1e-999", "1", "50"}, "0", "1,0,50\r\n", 50);
        saved("smallest negative underflow", {"9", "-1e-999", "50"}, "9", "0,9,50\r\n", 50);
        saved("count underflow", {"9", "1", "1e-999"}, "9", "1,9,50\r\n", 50);

        QTest::newRow("not a number asks the largest again")
            << QStringList{"abc", "12,7", "20", "5", "10"} << ReinitialOutcome::Saved << "20"
            << QByteArray("5,20,10\r\n") << 10.0 << 5;
        QTest::newRow("not a number asks the count again")
            << QStringList{"20", "5", "ten", "10"} << ReinitialOutcome::Saved << "20"
            << QByteArray("5,20,10\r\n") << 10.0 << 4;

        const auto cancelled = [](const char* name, const QStringList& answers, const char* largest,
                                  int asked) {
            QTest::newRow(name) << answers << ReinitialOutcome::Cancelled
                                << QString::fromLatin1(largest) << kOldFile << kOldCount << asked;
        };
        cancelled("cancel at largest", {""}, "", 1);
        cancelled("blank answer at largest", {"   "}, "", 1);
        cancelled("cancel at smallest", {"20", ""}, "20", 2);
        cancelled("cancel at count", {"20", "5", ""}, "20", 3);
        cancelled("cancel after a re-ask", {"abc", ""}, "", 2);
    }

    void answers() {
        QFETCH(QStringList, answers);
        QFETCH(QString, largestInPrompt);
        QFETCH(int, promptsAsked);

        inputs_.queue(answers);
        SettingsFile file(dir_->path());
        const ReinitialResult result = ReinitialDialog(kTitle, inputs_, messages_, file);
        QTEST(result.outcome, "outcome");

        QTEST(fileContent(), "file");
        QTEST(countAfter(result), "problemsPerSession");
        QCOMPARE(static_cast<int>(inputs_.asked.size()), promptsAsked);
        for (const auto& asked : inputs_.asked) {
            if (asked.prompt.startsWith(QStringLiteral("Enter the smallest")))
                QCOMPARE(asked.prompt, smallestPrompt(largestInPrompt));
        }
        QVERIFY(messages_.shown.empty());
    }

    void reaskShowsTheSamePrompt() {
        inputs_.queue({QStringLiteral("abc"), QStringLiteral("9"), QStringLiteral("x"),
                       QStringLiteral("1"), QStringLiteral("?"), QStringLiteral("50")});
        SettingsFile file(dir_->path());
        QCOMPARE(ReinitialDialog(kTitle, inputs_, messages_, file).outcome,
                 ReinitialOutcome::Saved);
        QCOMPARE(inputs_.asked.size(), std::size_t{6});
        for (std::size_t i = 0; i < 6; i += 2) {
            QCOMPARE(inputs_.asked[i + 1].prompt, inputs_.asked[i].prompt);
            QCOMPARE(inputs_.asked[i + 1].defaultText, inputs_.asked[i].defaultText);
        }
    }

    void unwritableFileIsReported() {
        QFile plain(dir_->filePath(QStringLiteral("plainfile")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        SettingsFile file(dir_->filePath(QStringLiteral("plainfile")),
                          [](const QString&) { return true; });
        inputs_.queue({QStringLiteral("20"), QStringLiteral("5"), QStringLiteral("10")});

        const ReinitialResult result = ReinitialDialog(kTitle, inputs_, messages_, file);
        QCOMPARE(result.outcome, ReinitialOutcome::SaveFailed);
        // The count answered is still the one the coming session asks.
        QCOMPARE(countAfter(result), 10.0);

        QCOMPARE(messages_.shown.size(), std::size_t{1});
        const auto& message = messages_.shown.front();
        const QString lead = QStringLiteral("The settings could not be saved: ");
        QVERIFY2(message.text.startsWith(lead), qPrintable(message.text));
        QVERIFY2(message.text.size() > lead.size(), qPrintable(message.text));
        QCOMPARE(message.title, kTitle);
        QCOMPARE(message.buttons, MessageButtons::Ok);
    }

    void fullDiskKeepsTheOldFile() {
#ifdef Q_OS_UNIX
        SettingsFile file(dir_->path());
        inputs_.queue({QStringLiteral("-999"), QStringLiteral("-999"), QStringLiteral("50")});
        ReinitialOutcome outcome = ReinitialOutcome::Saved;
        {
            testing::FileSizeLimit limit(4);
            QVERIFY(limit.active());
            outcome = ReinitialDialog(kTitle, inputs_, messages_, file).outcome;
        }
        QCOMPARE(outcome, ReinitialOutcome::SaveFailed);
        QCOMPARE(fileContent(), kOldFile);
        QCOMPARE(messages_.shown.size(), std::size_t{1});
#else
        NUMBROOK_SKIP_OUTSIDE_CI(QStringLiteral("needs a file size limit"));
#endif
    }
};

QTEST_GUILESS_MAIN(TestReinitialDialog)
#include "tst_reinitialdialog.moc"
