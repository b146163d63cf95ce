#include "results/ResultsScreen.h"

#include "drill/DrillScreen.h"
#include "engine/FeedbackColours.h"
#include "engine/Score.h"
#include "platform/CertificatePrinter.h"
#include "platform/Clock.h"
#include "platform/InputBoxService.h"
#include "platform/MessageBoxService.h"
#include "platform/RandomSource.h"
#include "controls/FontFaces.h"
#include "controls/LayoutBuilder.h"
#include "controls/SSPanel.h"
#include "shell/KeyPreview.h"
#include "app/ScreenFlow.h"
#include "shell/WelcomeScreen.h"

namespace numbrook {

namespace {

QString whereTheCertificateWent(const PrintOutcome& outcome) {
    using NotPrinted = PrintOutcome::NotPrinted;
    using NotSaved = PrintOutcome::NotSaved;
    if (outcome.kind == PrintOutcome::Kind::SavedAsPdf) {
        switch (outcome.notPrinted) {
        case NotPrinted::NoPrinter:
            return QStringLiteral("No printer could be used, so the certificate was saved as a PDF "
                                  "file:\n") +
                   outcome.detail;
        case NotPrinted::NoAnswer:
            return QStringLiteral("The printer did not answer, so the certificate was saved as a "
                                  "PDF file:\n") +
                   outcome.detail;
        case NotPrinted::Refused:
            return QStringLiteral("The printer would not print the certificate, so it was saved "
                                  "as a PDF file:\n") +
                   outcome.detail;
        }
    }
    switch (outcome.notSaved) {
    case NotSaved::NoFolder:
        return QStringLiteral("The certificate could not be printed, and there is no home folder "
                              "to save it in.");
    case NotSaved::FolderNotMade:
        return QStringLiteral("The certificate could not be printed, and the folder to save it "
                              "in could not be made:\n") +
               outcome.detail;
    case NotSaved::FileNotWritten:
        return QStringLiteral("The certificate could not be printed, and it could not be saved "
                              "as a PDF file:\n") +
               outcome.detail;
    case NotSaved::NothingToPrint:
        break;
    }
    return QStringLiteral("The certificate could not be printed: the window has nothing to "
                          "print.");
}

} // namespace

ResultsScreen::ResultsScreen(ScreenFlow& flow)
    : Screen(flow, resultsLayout()), freshScreen_(flow.services().clock) {
    SSPanel& print = panel("Panel3D3");
    SSPanel& next = panel("Panel3D1");
    connect(&print, &SSPanel::clicked, this, [this] { pressed(&ResultsScreen::printClicked); });
    connect(&next, &SSPanel::clicked, this, [this] { pressed(&ResultsScreen::nextClicked); });
    // Keyboard users reach both with Tab: NEXT first, then PRINT.
    print.setActsAsButton(true);
    next.setActsAsButton(true);
    panel("Panel3D7").setShrinkToFit(true);
    keyPreview_ = new KeyPreview(*this, [this](int code, bool repeated) {
        if (code != kKeyF2)
            return false;
        if (!repeated)
            certificateKey();
        return true;
    });
}

void ResultsScreen::pressed(void (ResultsScreen::*action)()) {
    // The screen opens where the drill's NEXT QUESTION was, under the pointer: the second half
    // of a double click there would land on PRINT or NEXT.
    if (freshScreen_.tooSoon())
        return;
    (this->*action)();
}

SSPanel& ResultsScreen::panel(const char* name) const {
    return control<SSPanel>(QString::fromLatin1(name));
}

void ResultsScreen::load() {
    ScreenFlow& f = flow();
    ProgramState& state = f.state();
    RandomSource& random = f.services().random;
    const Clock& clock = f.services().clock;

    state.questionNumber -= 1;
    setWindowTitle(state.productTitle);
    keyPreview_->setEnabled(true);
    f.drill().unload();
    centreOnDisplay();
    setBackgroundColour(toQColor(randomBackgroundColour(random)));

    const SessionResult result = scoreSession(state.rightAnswerCount, state.questionNumber);
    SSPanel& banner = panel("Panel3D9");
    QFont bannerFont = banner.font();
    bannerFont.setPointSizeF(result.bannerPoints);
    banner.setFont(bannerFont);
    banner.setText(result.banner);
    panel("Panel3D2").setText(result.gradeLetter);
    panel("Panel3D7").setText(QString());
    panel("Panel3D8").setText(timeLine(state.sessionStart, clock.timeOfDay()));
    panel("Panel3D6").setText(questionLine(state.questionNumber));
    panel("Panel3D4").setText(dateLine(clock.today()));
    panel("Panel3D5").setText(state.productTitle);
    // Panels name themselves after their text; the two that act as buttons say what they do.
    panel("Panel3D3").setAccessibleName(QStringLiteral("Print certificate"));
    panel("Panel3D1").setAccessibleName(QStringLiteral("Next: another session or the end"));
    panel("Panel3D7").setAccessibleName(QStringLiteral("Name: "));
    freshScreen_.restart();
}

void ResultsScreen::printClicked() {
    const QString name = flow().services().input.ask(QStringLiteral("Please enter your name"));
    printCertificate(name);
    askForAnotherSession(Route::FromPanels);
}

void ResultsScreen::nextClicked() {
    askForAnotherSession(Route::FromPanels);
}

void ResultsScreen::certificateKey() {
    const QString name =
        flow().services().input.ask(QStringLiteral("PLEASE ENTER YOUR NAME FOR THE CERTIFICATE"),
                                    QStringLiteral("ENTER YOUR NAME"));
    if (name.isEmpty())
        return;
    printCertificate(name);
    askForAnotherSession(Route::FromF2);
}

void ResultsScreen::printCertificate(const QString& name) {
    panel("Panel3D7").setText(name);
    panel("Panel3D7").setAccessibleName(QStringLiteral("Name: ") + name);
    panel("Panel3D1").hide();
    panel("Panel3D3").hide();
    repaint();
    const PrintOutcome outcome = flow().services().printer.printClientArea(clientArea());
    // Printing nothing in silence would pass a failure off as success: say where the page went.
    if (outcome.kind != PrintOutcome::Kind::Printed)
        flow().services().messages.show(whereTheCertificateWent(outcome), MessageButtons::Ok,
                                        flow().state().productTitle);
}

void ResultsScreen::askForAnotherSession(Route route) {
    ScreenFlow& f = flow();
    const int answer =
        f.services().messages.show(QStringLiteral("Do you want to run another session?"),
                                   MessageButtons::YesNo, f.state().productTitle);
    if (answer != kYesPressed) {
        f.end();
        return;
    }
    if (route == Route::FromF2) {
        f.show(f.welcome());
        return;
    }
    // The session start stays: a chain of sessions is timed from its first session, results
    // screens between them included.
    f.state().poolRebuildPending = true;
    f.show(f.drill());
}

void ResultsScreen::closeRequested() {
    flow().end();
}

} // namespace numbrook
