#pragma once

#include "DialogAnswers.h"
#include "ProgramHarness.h"
#include "platform/QtCertificatePrinter.h"

#include <QDateTime>
#include <QMap>
#include <QStringList>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>

namespace numbrook {
class DrillScreen;
class OperationChoiceScreen;
class ResultsScreen;
} // namespace numbrook

namespace numbrook::testing {

// The settings the file must hold.
struct StoredSettings {
    double smallest = 1;
    double largest = 9;
    double count = 50;

    QByteArray line() const {
        return QByteArray::number(qint64(smallest)) + ',' + QByteArray::number(qint64(largest)) +
               ',' + QByteArray::number(qint64(count)) + "\r\n";
    }
};

// The real printer, counting the certificates it was given.
class CountingPrinter final : public CertificatePrinter {
public:
    explicit CountingPrinter(const Clock& clock) : printer_(clock) {}
    PrintOutcome printClientArea(QWidget& window) override {
        ++calls;
        return printer_.printClientArea(window);
    }
    int calls = 0;

private:
    QtCertificatePrinter printer_;
};

// What a run did, so that the test can see the mix reached every path.
struct SoakCounts {
    int sessions = 0; // played to the results screen
    int programRuns = 0;
    int endedWithKeyE = 0;
    int nothingTickedWarnings = 0;
    int reinitialSaved = 0;
    int reinitialCancelled = 0;
    int pdfsSaved = 0;
    int pdfsRead = 0;
    int f2Cancelled = 0;
    int soundSwitches = 0;
    int answers = 0;
    int practices = 0; // sessions over a practice pool of missed problems
};

// One soak run: plays whole sessions through the real screens with a random mix of what a
// pupil does, drawn from `seed`, and checks each session. A failed check is reported through
// QTest with the seed and the steps of the session, and stops the run.
class SoakRun {
public:
    SoakRun(std::uint32_t seed, const QString& home, bool canReadPdfs)
        : seed_(seed), random_(seed), home_(home), canReadPdfs_(canReadPdfs) {}

    // Plays at least `atLeast` and at most `atMost` sessions, stopping between sessions once
    // `budget` has passed; returns false at the first inconsistency.
    bool play(int atLeast, int atMost, std::chrono::steady_clock::duration budget);
    const SoakCounts& counts() const { return counts_; }

private:
    enum class Entry { Welcome, Drill };

    bool fail(const QString& what, int line);
    void step(const QString& what) { trace_ << what; }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
    int between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    void advanceClock() { program_->clock.advance(between(1, 40)); }
    QString settingsPath() const {
        return program_->programDirectory.path() + QStringLiteral("/ini");
    }

    bool startProgram();
    bool startFromOperationChoice();
    bool startPractice();
    bool toggleBox(OperationChoiceScreen& form, int box);
    bool checkBoxes(OperationChoiceScreen& form);
    bool nextWithNothingTicked(OperationChoiceScreen& form);
    bool runReinitial(OperationChoiceScreen& form, AnswerMix countMix, bool mustComplete);
    bool checkSettingsFile();

    bool playCards(bool& programEnded);
    bool playCard(int card, bool endHere, bool& programEnded);
    bool cardAction(int rightPosition, bool& answered);
    bool answer(int k, bool byKey, int rightPosition, bool& answered);
    bool switchSound();
    bool checkSoundIcons();
    void typeOnDrill(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    void pressF2();

    bool checkHandOver();
    bool leaveResults();
    bool checkPrinted(const QString& name);
    bool checkProgramEnded();
    QString randomName();

    DrillScreen& drill() const;
    ResultsScreen& results() const;
    QString drillText(const QString& name) const;
    QString resultsText(const char* name) const;

    const std::uint32_t seed_;
    std::mt19937 random_;
    const QString home_;
    const bool canReadPdfs_;

    FakeClock printClock_; // names the PDFs; a second per certificate keeps every name new
    CountingPrinter printer_{printClock_};
    std::unique_ptr<ProgramHarness> program_;

    Entry entry_ = Entry::Welcome;
    std::optional<StoredSettings> file_;
    std::array<bool, 4> ticked_{};
    std::array<bool, 4> sessionOperations_{};
    bool soundOn_ = false;
    int sessionCards_ = 0;
    // The questions of the practice being drilled, none for an ordinary session; each is asked
    // once a session.
    QStringList practice_;
    int practiceCards_ = 0;
    QStringList asked_;
    // The practice's problems still in the first box, with when each was last asked: the due
    // ones, since the harness's date never reaches the day any later box falls due.
    QMap<QString, QDateTime> firstBox_;
    // The problems the session deals before any card comes back, and the cards missed at their
    // first answer among them, to come back in that order.
    QStringList dealt_;
    QStringList comeBack_;
    // The due problems a practice session deals: the longest overdue first, the settings' count
    // at most.
    void dealDue();
    int right_ = 0;
    QTime sessionStart_;
    int attempts_ = 0;
    int nextPdfToRead_ = 0;
    QStringList trace_;
    SoakCounts counts_;
};

} // namespace numbrook::testing
