#include "app/DesktopProgram.h"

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
    ScreenFlow flow{Services{messages, input, clock, random, sound, alert, printer, location}};
};

DesktopProgram::DesktopProgram() {
    installFontSubstitutions();
    parts_ = std::make_unique<Parts>();
}

DesktopProgram::~DesktopProgram() = default;

void DesktopProgram::start(bool openProgress) {
    // Opening the sound device takes a while on some sound servers, and a hung one never
    // answers: it is opened in the background once the pupil sees the welcome screen. The
    // progress window needs the history, which is not loaded before that either.
    parts_->flow.onFirstPaint([this, openProgress] {
        parts_->sound.startOpening();
        if (openProgress)
            parts_->flow.openProgress();
    });
    parts_->flow.start();
}

} // namespace numbrook
