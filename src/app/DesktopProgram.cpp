#include "app/DesktopProgram.h"

#include "app/HistoryLoader.h"
#include "app/ScreenFlow.h"
#include "controls/FontFaces.h"
#include "platform/CertificatePrinter.h"
#include "platform/Clock.h"
#include "platform/ClockSeededRandom.h"
#include "platform/QtCertificatePrinter.h"
#include "platform/QtDialogs.h"
#include "platform/QtProgramLocation.h"
#include "platform/SdlSoundDriver.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

namespace numbrook {

namespace {

// A thread of the history still inside a stalled call at the program's end (its records are in
// the local file, the side file or the outbox by then): the process ends without tearing down
// the libraries that thread may come back to.
bool historyLeftBehind = false;

} // namespace

struct DesktopProgram::Parts {
    QtMessageBox messages;
    QtInputBox input;
    SystemClock clock;
    ClockSeededRandom random;
    SdlSoundDriver sound;
    QtSystemAlert alert;
    QtCertificatePrinter printer{clock};
    QtProgramLocation location;
    DeferredHistory history;
    ScreenFlow flow{
        Services{messages, input, clock, random, sound, alert, printer, location, history}};
};

DesktopProgram::DesktopProgram() {
    installFontSubstitutions();
    parts_ = std::make_unique<Parts>();
}

DesktopProgram::~DesktopProgram() {
    // Every window has closed by now. The program's end then spends at most a second on the
    // history's last local writes (what is left goes to the side file beside the history) and
    // at most two on the class server (what is left stays in the outbox for the next run).
    if (!parts_->history.finish(std::chrono::seconds(1), std::chrono::seconds(2)))
        historyLeftBehind = true;
}

void DesktopProgram::start(bool openProgress) {
    // Nothing but the first screen comes before the first screen: the sound device, the
    // settings file and the history wait until the pupil goes on. Opening the sound device
    // takes a while on some sound servers, and a hung one never answers, so it is opened in the
    // background as soon as a session may follow; the history (Qt SQL, the database) is loaded
    // then too.
    parts_->flow.onSessionSetup([this] {
        parts_->sound.startOpening();
        parts_->history.load();
    });
    // The progress window can start a practice without the operation-choice screen.
    parts_->flow.setProgressOpener([this](ScreenFlow::PractiseCall practise) {
        parts_->sound.startOpening();
        parts_->history.whenReady([practise = std::move(practise)](HistoryModule& module) mutable {
            module.openProgressWindow(std::move(practise));
        });
    });
    if (openProgress)
        parts_->flow.onFirstPaint([this] { parts_->flow.openProgress(); });
    parts_->flow.start();
}

int leaveQt(int exitCode) {
    if (historyLeftBehind || QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(exitCode);
    }
    return exitCode;
}

} // namespace numbrook
