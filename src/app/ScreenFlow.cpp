#include "app/ScreenFlow.h"

#include "app/SessionPool.h"
#include "controls/LayoutBuilder.h"
#include "drill/DrillScreen.h"
#include "engine/FeedbackColours.h"
#include "engine/NumberText.h"
#include "engine/ReinitialDialog.h"
#include "engine/Score.h"
#include "platform/CertificatePrinter.h"
#include "platform/Clock.h"
#include "platform/InputBoxService.h"
#include "platform/MessageBoxService.h"
#include "platform/ProgramLocation.h"
#include "platform/RandomSource.h"
#include "platform/SettingsFile.h"
#include "results/ResultsScreen.h"
#include "setup/OperationChoiceScreen.h"
#include "shell/AboutBox.h"
#include "shell/HelpText.h"
#include "shell/WelcomeScreen.h"

#include <QCoreApplication>
#include <QPixmapCache>
#include <QTimer>
#include <chrono>
#include <stdexcept>

namespace numbrook {

namespace {

// Time for the window system to activate the welcome screen after its first paint, far longer
// than it takes; the pupil cannot act sooner.
constexpr std::chrono::milliseconds kFirstScreenSettles{100};

QString whereTheCertificateWent(const PrintOutcome& outcome) {
    using NotPrinted = PrintOutcome::NotPrinted;
    using NotSaved = PrintOutcome::NotSaved;
    if (outcome.kind == PrintOutcome::Kind::SavedAsPdf) {
        switch (outcome.notPrinted) {
        case NotPrinted::NoPrinter:
            return ScreenFlow::tr("No printer could be used, so the certificate was saved as a PDF "
                                  "file:\n") +
                   outcome.detail;
        case NotPrinted::NoAnswer:
            return ScreenFlow::tr("The printer did not answer, so the certificate was saved as a "
                                  "PDF file:\n") +
                   outcome.detail;
        case NotPrinted::Refused:
            return ScreenFlow::tr("The printer would not print the certificate, so it was saved "
                                  "as a PDF file:\n") +
                   outcome.detail;
        }
    }
    switch (outcome.notSaved) {
    case NotSaved::NoFolder:
        return ScreenFlow::tr("The certificate could not be printed, and there is no home folder "
                              "to save it in.");
    case NotSaved::FolderNotMade:
        return ScreenFlow::tr("The certificate could not be printed, and the folder to save it "
                              "in could not be made:\n") +
               outcome.detail;
    case NotSaved::FileNotWritten:
        return ScreenFlow::tr("The certificate could not be printed, and it could not be saved "
                              "as a PDF file:\n") +
               outcome.detail;
    case NotSaved::NothingToPrint:
        break;
    }
    return ScreenFlow::tr("The certificate could not be printed: the window has nothing to "
                          "print.");
}

} // namespace

ScreenFlow::ScreenFlow(Services services)
    : services_(services), sound_(services.sound, services.random),
      endAction_([] { QCoreApplication::exit(0); }), practice_(services.random),
      history_(services.history, services.clock), box_(*this) {
    // Every screen is built anew each time it is shown, and Qt files what it draws for a
    // window (its icon at each size the window system takes, the bevels of its push buttons)
    // under numbers that belong to that window's own icon and palette, so no later window finds
    // it again. Cached, it would fill Qt's pixmap cache to its limit within a hundred or so
    // sessions, after which Qt 6.4 keeps the name of every pixmap it drops for the rest of the
    // run. The screens keep their own pictures; nothing else is drawn often enough to need it.
    QPixmapCache::setCacheLimit(0);
}

ScreenFlow::~ScreenFlow() {
    delete about_.get();
    delete results_.get();
    delete drill_.get();
    delete operationChoice_.get();
    delete welcome_.get();
    delete backdrop_.get();
}

void ScreenFlow::start() {
    show(welcome_);
}

void ScreenFlow::end() {
    if (ended_)
        return;
    // Exit, a closed window or a failing step: the session is kept up to its last answer.
    if (session_)
        history_.leave(*session_);
    ended_ = true;
    about_.unload();
    results_.unload();
    drill_.unload();
    operationChoice_.unload();
    welcome_.unload();
    backdrop_.unload();
    if (endAction_)
        endAction_();
}

void ScreenFlow::endSaying(const QString& text) {
    box_.openAlways([this, text] {
        services_.messages.show(text);
        end();
    });
}

void ScreenFlow::resetLastColumn() {
    lastColumn_ = kPoolLastColumn;
}

// ---- welcome and about

WelcomeScreen* ScreenFlow::create(WelcomeScreen*) {
    auto* s = new WelcomeScreen;
    connect(s, &WelcomeScreen::exitRequested, this, &ScreenFlow::end);
    connect(s, &Screen::closeRequested, this, &ScreenFlow::end);
    connect(s, &WelcomeScreen::aboutRequested, this, [this] { show(about_); });
    connect(s, &WelcomeScreen::continueRequested, this, [this] {
        if (show(operationChoice_) && sessionSetupHook_)
            sessionSetupHook_();
    });
    connect(s, &WelcomeScreen::progressRequested, this, &ScreenFlow::openProgress);
    connect(s, &WelcomeScreen::helpRequested, this, [this] {
        box_.open([this] {
            services_.messages.show(helpMessage(), MessageButtons::QuestionOk, kProductTitle);
        });
    });
    connect(s, &WelcomeScreen::firstPainted, this, [this] {
        // Not inside the first paint, and not before the first screen is whole: the focus frame
        // follows the first paint as soon as the window system activates the window, and work
        // started before it (the sound device's libraries on another thread) holds it up.
        QTimer::singleShot(kFirstScreenSettles, this, [this] {
            if (auto hook = std::exchange(firstPaintHook_, nullptr))
                hook();
        });
    });
    return s;
}

void ScreenFlow::load(WelcomeScreen& screen) {
    show(backdrop_);
    drill_.unload();
    results_.unload();
    screen.centreOnDisplay();
    screen.repaint();
    show(welcome_);
    services_.random.reseed();
    screen.setWindowTitle(kProductTitle);
    programDirectory_ = withoutTrailingSeparator(services_.location.directoryOfProgram());
}

BackdropScreen* ScreenFlow::create(BackdropScreen*) {
    return new BackdropScreen;
}

AboutBox* ScreenFlow::create(AboutBox*) {
    auto* s = new AboutBox;
    connect(s, &AboutBox::okPressed, this, [this] { about_.unload(); });
    connect(s, &Screen::closeRequested, this, [this] { about_.unload(); });
    return s;
}

void ScreenFlow::load(AboutBox& screen) {
    screen.showTexts(kProductTitle, kVersionText);
}

// ---- operation choice

OperationChoiceScreen* ScreenFlow::create(OperationChoiceScreen*) {
    auto* s = new OperationChoiceScreen(services_.messages);
    connect(s, &OperationChoiceScreen::operationsSampled, this,
            [this](OperationSet ticked) { ticked_ = ticked; });
    connect(s, &OperationChoiceScreen::nextRequested, this, &ScreenFlow::beginDrill);
    connect(s, &OperationChoiceScreen::reinitialRequested, this, &ScreenFlow::reinitial);
    return s;
}

void ScreenFlow::load(OperationChoiceScreen& screen) {
    screen.prepare();
}

void ScreenFlow::beginDrill() {
    operationChoice_.unload();
    practice_.stop();
    if (!buildPoolOrEnd(*this))
        return;
    sessionStart_ = services_.clock.timeOfDay();
    soundOn_ = true;
    if (DrillScreen* drill = drill_.touch(*this))
        drill->showSoundSwitch(true);
    show(drill_);
}

void ScreenFlow::practise(QList<ProblemBox> boxes, const QString& pupil) {
    if (ended_)
        return;
    std::optional<DrillSession> session =
        practice_.begin(std::move(boxes), pupil, programDirectory_, now());
    if (!session)
        return;
    // The session on screen is kept up to its last answer, with its own figures, before the
    // practice takes its place.
    if (session_)
        history_.leave(*session_);
    startPractice(std::move(*session));
    poolRebuildPending_ = false;
    operationChoice_.unload();
    // A session on screen gives way: the practice deals its first card on a fresh drill screen.
    drill_.unload();
    sessionStart_ = services_.clock.timeOfDay();
    soundOn_ = true;
    if (DrillScreen* drill = drill_.touch(*this))
        drill->showSoundSwitch(true);
    show(drill_);
}

void ScreenFlow::startPractice(DrillSession session) {
    problemsPerSession_ = session.problemsPerSession();
    resetLastColumn();
    session_.emplace(std::move(session));
}

QDateTime ScreenFlow::now() const {
    return QDateTime(services_.clock.today(), services_.clock.timeOfDay());
}

void ScreenFlow::openProgress() {
    if (ended_ || !progressOpener_)
        return;
    progressOpener_(
        [flow = QPointer<ScreenFlow>(this)](QList<ProblemBox> boxes, const QString& pupil) {
            if (flow)
                flow->practise(std::move(boxes), pupil);
        });
}

void ScreenFlow::reinitial() {
    box_.open([this] {
        SettingsFile settings(programDirectory_);
        const ReinitialResult result =
            ReinitialDialog(kProductTitle, services_.input, services_.messages, settings);
        if (result.problemsPerSession)
            problemsPerSession_ = *result.problemsPerSession;
    });
}

// ---- drill

DrillScreen* ScreenFlow::create(DrillScreen*) {
    auto* s = new DrillScreen(services_.clock, services_.random);
    connect(s, &DrillScreen::answerChosen, this, &ScreenFlow::CheckAnswer);
    connect(s, &DrillScreen::nextRequested, this, &ScreenFlow::NextQuestion);
    connect(s, &DrillScreen::exitRequested, this, &ScreenFlow::exitDrill);
    connect(s, &Screen::closeRequested, this, &ScreenFlow::end);
    connect(s, &DrillScreen::soundSwitched, this, [this](bool on) { soundOn_ = on; });
    return s;
}

void ScreenFlow::load(DrillScreen& screen) {
    screen.showSoundSwitch(soundOn_);
    ShowQuestion();
}

void ScreenFlow::ShowQuestion() {
    DrillScreen* drill = drill_.get();
    if (!drill)
        return;
    drill->clearCard();
    const bool chained = poolRebuildPending_;
    if (poolRebuildPending_) {
        poolRebuildPending_ = false;
        // Another session after a practice asks what is due by now, the practice's own answers
        // counted, with wrong answers drawn afresh.
        if (std::optional<DrillSession> again = practice_.again(programDirectory_, now()))
            startPractice(std::move(*again));
        else if (!buildPoolOrEnd(*this))
            return;
    }
    // A drill screen opened before any pool was built deals from an empty pool, with the
    // card counter not yet started.
    const bool counting = session_.has_value();
    if (!counting)
        session_.emplace(QuestionPool{}, problemsPerSession_);
    drill->prepareCard(kProductTitle, tr("Question %1 of %2")
                                          .arg(counting ? session_->questionNumber() : 0)
                                          .arg(plainDecimal(session_->problemsPerSession())));
    try {
        drill->showCard(session_->dealNextCard(services_.random));
        if (counting && session_->questionNumber() == 1)
            history_.begin(SessionOpening{sessionStart_, chained, ticked_, smallest_, largest_,
                                          practice_.practising(), practice_.pupil()},
                           *session_);
        welcome_.unload();
        results_.unload();
        drill->cardShown();
    } catch (const std::exception& error) {
        endSaying(QStringLiteral(" HERE ") + QString::fromUtf8(error.what()));
    }
}

void ScreenFlow::CheckAnswer(int k) {
    DrillScreen* drill = drill_.get();
    if (!drill || !session_)
        return;
    DrillFeedback& feedback = drill->feedback();
    const bool right = k == session_->card().correctPosition;
    feedback.markPressed(k);
    // Sounds block until they have played: what changed so far must be on screen first.
    if (!right && soundOn_) {
        drill->repaint();
        sound_.WrongAnswerBuzz();
        sound_.WrongAnswerBuzz();
    }
    feedback.showNeutralFace(k);
    if (right)
        feedback.showSmilingFace(k);
    drill->sayJudgement(right);
    if (right && soundOn_) {
        drill->repaint();
        lastColumn_ = sound_.PlayRewardTune().burstAspect(lastColumn_);
        lastColumn_ = sound_.PlayRewardTune().burstAspect(lastColumn_);
    }
    const std::size_t row = static_cast<std::size_t>(session_->card().row);
    const AnswerOutcome outcome = session_->answer(k);
    history_.cardAnswered(*session_, k, outcome);
    if (outcome.counted)
        practice_.firstAnswer(session_->pool().at(row), outcome.right, now());
}

void ScreenFlow::NextQuestion() {
    DrillScreen* drill = drill_.get();
    if (!drill || !session_)
        return;
    services_.alert.beep();
    drill->feedback().drawBurst(lastColumn_);
    if (session_->advance() == NextOutcome::SessionOver) {
        show(results_);
        return;
    }
    // Dealing is the one step that can fail; ShowQuestion reports that and ends the program.
    ShowQuestion();
    if (ended_)
        return;
    drill->feedback().resetAnswerCaptions();
}

void ScreenFlow::exitDrill() {
    if (DrillScreen* drill = drill_.get())
        drill->feedback().clearDrawing();
    end();
}

// ---- results

ResultsScreen* ScreenFlow::create(ResultsScreen*) {
    auto* s = new ResultsScreen(services_.clock);
    connect(s, &ResultsScreen::printRequested, this, [this] {
        box_.open([this] {
            printCertificate(services_.input.ask(tr("Please enter your name")));
            askForAnotherSession(Route::FromPanels);
        });
    });
    connect(s, &ResultsScreen::nextRequested, this,
            [this] { box_.open([this] { askForAnotherSession(Route::FromPanels); }); });
    connect(s, &ResultsScreen::certificateKeyPressed, this, [this] {
        box_.open([this] {
            const QString name = services_.input.ask(
                tr("PLEASE ENTER YOUR NAME FOR THE CERTIFICATE"), tr("ENTER YOUR NAME"));
            if (name.isEmpty())
                return;
            printCertificate(name);
            askForAnotherSession(Route::FromF2);
        });
    });
    connect(s, &Screen::closeRequested, this, &ScreenFlow::end);
    return s;
}

void ScreenFlow::load(ResultsScreen& screen) {
    const int asked = session_ ? session_->questionsAsked() : 0;
    const int right = session_ ? session_->rightAnswers() : 0;
    screen.prepare(kProductTitle);
    drill_.unload();
    screen.centreOnDisplay();
    screen.setBackgroundColour(toQColor(randomBackgroundColour(services_.random)));
    const Clock& clock = services_.clock;
    const QString time = timeLine(sessionStart_, clock.timeOfDay());
    const SessionResult result = scoreSession(right, asked);
    screen.showResult(
        result, ResultLines{time, questionLine(asked), dateLine(clock.today()), kProductTitle});
    if (session_)
        history_.finish(*session_,
                        result.gradeLetter.isEmpty() ? result.banner : result.gradeLetter);
}

void ScreenFlow::printCertificate(const QString& name) {
    ResultsScreen* screen = results_.get();
    if (!screen)
        return;
    // The certificate shows the name as the box took it; the history keeps it cleaned.
    screen->showNameForPrinting(name);
    history_.nameForCertificate(name);
    const PrintOutcome outcome = services_.printer.printClientArea(screen->clientArea());
    // Printing nothing in silence would pass a failure off as success: say where the page went.
    if (outcome.kind != PrintOutcome::Kind::Printed)
        services_.messages.show(whereTheCertificateWent(outcome), MessageButtons::Ok,
                                kProductTitle);
}

void ScreenFlow::askForAnotherSession(Route route) {
    const int answer = services_.messages.show(tr("Do you want to run another session?"),
                                               MessageButtons::YesNo, kProductTitle);
    if (answer != kYesPressed) {
        end();
        return;
    }
    // After F2, or a practice with nothing left due, the pupil goes back to the ordinary
    // sessions.
    if (route == Route::FromF2 || (practice_.practising() && !practice_.hasDue(now()))) {
        practice_.stop();
        show(welcome_);
        return;
    }
    // The session start stays: a chain of sessions is timed from its first session, results
    // screens between them included.
    poolRebuildPending_ = true;
    show(drill_);
}

} // namespace numbrook
