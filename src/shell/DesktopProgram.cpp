#include "shell/DesktopProgram.h"

#include "engine/ProgramState.h"
#include "platform/CertificatePrinter.h"
#include "platform/Clock.h"
#include "platform/QtDialogs.h"
#include "platform/QtProgramLocation.h"
#include "platform/RandomSource.h"
#include "platform/SilentSoundDriver.h"
#include "screens/FontFaces.h"
#include "shell/ScreenFlow.h"

namespace numbrook {

namespace {

class NoPrinter final : public CertificatePrinter {
public:
    PrintOutcome printClientArea(QWidget&) override { return {PrintOutcome::Kind::Failed, {}}; }
};

} // namespace

struct DesktopProgram::Parts {
    QtMessageBox messages;
    QtInputBox input;
    SystemClock clock;
    ClockSeededRandom random;
    SilentSoundDriver sound;
    QtSystemAlert alert;
    NoPrinter printer;
    QtProgramLocation location;
    ProgramState state;
    ScreenFlow flow{state, Services{messages, input, clock, random, sound, alert, printer, location}};
};

DesktopProgram::DesktopProgram() {
    installFontSubstitutions();
    parts_ = std::make_unique<Parts>();
}

DesktopProgram::~DesktopProgram() = default;

void DesktopProgram::start() { parts_->flow.start(); }

} // namespace numbrook
