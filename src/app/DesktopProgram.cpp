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

namespace numbrook {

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
    // The program's end waits this long at most for the history's last writes.
    parts_->history.finish(std::chrono::milliseconds(200));
}

void DesktopProgram::start(bool openProgress) {
    // Opening the sound device takes a while on some sound servers, and a hung one never
    // answers: it is opened in the background once the pupil sees the welcome screen. The
    // progress window needs the history, which is not loaded before that either.
    parts_->flow.onFirstPaint([this, openProgress] {
        parts_->sound.startOpening();
        if (openProgress)
            parts_->flow.openProgress();
    });
    // The history (Qt SQL, the database) is loaded once a session may follow, in the
    // background, and never before the first frame.
    parts_->flow.onSessionSetup([this] { parts_->history.load(); });
    parts_->flow.setProgressOpener([this](ScreenFlow::PractiseCall practise) {
        parts_->history.whenReady([practise = std::move(practise)](HistoryModule& module) mutable {
            module.openProgressWindow(std::move(practise));
        });
    });
    parts_->flow.start();
}

} // namespace numbrook
