#pragma once

#include "FakeClock.h"
#include "RecordingHistory.h"
#include "RecordingPrinter.h"
#include "RecordingSoundDriver.h"
#include "ScriptedDialogs.h"
#include "ScriptedRandom.h"
#include "app/ScreenFlow.h"
#include "platform/HistoryRecorder.h"
#include "platform/ProgramLocation.h"

#include <QTemporaryDir>

namespace numbrook::testing {

class TemporaryProgramLocation final : public ProgramLocation {
public:
    QString directoryOfProgram() const override { return directory; }
    QString directory;
};

// The whole program wired to doubles: scripted dialogs and random values, a fixed clock,
// recorded sound and printing, and a program directory of its own. Ending the program is
// recorded instead of quitting the test.
class ProgramHarness {
public:
    // printerInstead replaces the recording printer, for tests that print for real.
    explicit ProgramHarness(CertificatePrinter* printerInstead = nullptr);
    // For tests that answer real dialogs on a real desktop: these boxes replace the scripted
    // ones, which then stay unused.
    ProgramHarness(MessageBoxService& messagesInstead, InputBoxService& inputInstead);
    // For tests that play through a real sound device: the recording driver stays unused.
    explicit ProgramHarness(SoundDriver& soundInstead);
    ~ProgramHarness();

    ScriptedMessageBoxes messages;
    ScriptedInputBoxes input;
    FakeClock clock;
    ScriptedRandom random;
    RecordingSoundDriver sound;
    RecordingAlert alert;
    RecordingPrinter printer;
    TemporaryProgramLocation location;
    // Records what the drill reports; forwards it to a real history when a test sets one.
    RecordingHistory history;
    QTemporaryDir programDirectory;
    ScreenFlow flow;
    // The session being drilled.
    DrillSession& session() {
        if (!flow.session())
            qFatal("no session is being drilled");
        return *flow.session();
    }

    // The settings file the next pool build reads, as its bytes.
    void writeSettings(const QByteArray& bytes);
    // Program start → Continue → NEXT with the boxes as the operation-choice screen opens
    // them (Addition only): the drill screen shows its first card.
    void startSession();

    bool ended() const { return endCount_ > 0; }
    int endCount() const { return endCount_; }

    // Lets deferred deletions of unloaded screens run, as the event loop would.
    static void settle();

private:
    int endCount_ = 0;
};

} // namespace numbrook::testing
