#pragma once

#include "app/PracticeRound.h"
#include "app/Services.h"
#include "app/SessionHistory.h"
#include "engine/DrillSession.h"
#include "engine/ProblemBoxes.h"
#include "engine/QuestionPool.h"
#include "engine/SessionRecord.h"
#include "engine/SoundModule.h"
#include "screenbase/QueuedBox.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTime>
#include <functional>
#include <memory>
#include <optional>

namespace numbrook {

class AboutBox;
class BackdropScreen;
class DrillScreen;
class OperationChoiceScreen;
class ResultsScreen;
class ScreenFlow;
class WelcomeScreen;

namespace testing {
struct FlowAccess;
}

inline const QString kProductTitle = QStringLiteral("NUMBROOK ");
inline const QString kVersionText = QStringLiteral(" VER. 4.00");

// One instance of each screen at most. Show creates a missing screen (running its load handler)
// and brings it to the front; Unload destroys it with the values its controls held; touching a
// screen that does not exist creates it without showing it. End closes everything at once.
template <typename S> class ScreenSlot {
public:
    S* get() const { return screen_.data(); }
    bool exists() const { return !screen_.isNull(); }

    // Returns null only when the program ended while the screen was loading.
    S* touch(ScreenFlow& flow);

    void unload() {
        if (S* s = screen_.data()) {
            screen_.clear();
            // The screen may be the one whose handler is running: destroy it once that
            // handler has returned to the event loop.
            s->closeByProgram();
            s->deleteLater();
        }
    }

private:
    QPointer<S> screen_;
};

// Which screen follows which, and the values that outlive any one screen: the operations
// ticked, the problem count, the session being drilled, the sound switch. What the history
// keeps of a session is SessionHistory's; which problems a practice asks, PracticeRound's.
class ScreenFlow : public QObject {
    Q_OBJECT
public:
    explicit ScreenFlow(Services services);
    ~ScreenFlow() override;

    Services& services() { return services_; }

    // Program start: Show the welcome screen; everything else follows from its load handler.
    void start();

    ScreenSlot<WelcomeScreen>& welcome() { return welcome_; }
    ScreenSlot<BackdropScreen>& backdrop() { return backdrop_; }
    ScreenSlot<OperationChoiceScreen>& operationChoice() { return operationChoice_; }
    ScreenSlot<DrillScreen>& drill() { return drill_; }
    ScreenSlot<ResultsScreen>& results() { return results_; }
    ScreenSlot<AboutBox>& about() { return about_; }

    // Show as defined above; modeless, the caller goes on at once.
    template <typename S> S* show(ScreenSlot<S>& slot);

    // End: every window closes at once; nothing is saved and no question is asked.
    void end();
    // A step that cannot go on: a message box says why, and End follows once it is closed.
    // The box opens after the action that failed has returned; within another box's work, at
    // once.
    void endSaying(const QString& text);
    // What ending does to the process; tests replace it to observe the end.
    void setEndAction(std::function<void()> action) { endAction_ = std::move(action); }

    // Hooks that run once, shortly after the first painted frame of the welcome screen.
    void onFirstPaint(std::function<void()> hook) { firstPaintHook_ = std::move(hook); }
    // Runs each time the operation-choice screen opens, the first point at which a session
    // and so the history may be needed.
    void onSessionSetup(std::function<void()> hook) { sessionSetupHook_ = std::move(hook); }

    // The drill's steps, in the order the pupil's actions run them.
    void ShowQuestion();
    void CheckAnswer(int k);
    void NextQuestion();

    const QString& programDirectory() const { return programDirectory_; }
    const OperationSet& tickedOperations() const { return ticked_; }
    double problemsPerSession() const { return problemsPerSession_; }
    QTime sessionStart() const { return sessionStart_; }
    bool soundOn() const { return soundOn_; }
    // The tune's last note, kept from card to card for the burst's pattern.
    double lastColumn() const { return lastColumn_; }
    // The session being drilled; none before the first pool is built.
    DrillSession* session() { return session_ ? &*session_ : nullptr; }
    bool poolRebuildPending() const { return poolRebuildPending_; }

    // A practice of the problems due among the boxes of the pupil the progress window hands
    // over: it starts as a session from the operation-choice screen does (session start now,
    // sound on), over a pool of those problems alone, and is recorded under the name of the
    // pupil they were chosen for ("" for none) until a name typed for a certificate replaces it.
    // Another session chained to it practises what is due by then, for the same pupil. Nothing
    // happens when none of them is due or can be asked.
    void practise(QList<ProblemBox> boxes, const QString& pupil = {});
    // Whether the session being drilled is a practice; the history records it.
    bool practising() const { return practice_.practising(); }
    const PracticeRound& practice() const { return practice_; }

    // The progress window lives with the history, which the program loads only after its first
    // frame: whoever loads it hands over how to open the window. `practise` starts a practice.
    using PractiseCall = std::function<void(QList<ProblemBox> boxes, QString pupil)>;
    void setProgressOpener(std::function<void(PractiseCall practise)> opener) {
        progressOpener_ = std::move(opener);
    }
    // Help, "Progress...": opens the window, or does nothing while there is no history.
    void openProgress();

    // Builds the session's question pool; see SessionPool.h.
    void startSession(DrillSession session) { session_.emplace(std::move(session)); }
    void setProblemsPerSession(double count) { problemsPerSession_ = count; }
    // The number range the session's pool was drawn from, for its record.
    void setSessionRange(double smallest, double largest) {
        smallest_ = smallest;
        largest_ = largest;
    }
    void resetLastColumn();

private:
    template <typename S> friend class ScreenSlot;
    // Sets the values the screens before a step would have left, for tests of that step alone.
    friend struct testing::FlowAccess;
    WelcomeScreen* create(WelcomeScreen*);
    BackdropScreen* create(BackdropScreen*);
    OperationChoiceScreen* create(OperationChoiceScreen*);
    DrillScreen* create(DrillScreen*);
    ResultsScreen* create(ResultsScreen*);
    AboutBox* create(AboutBox*);
    void load(WelcomeScreen& screen);
    void load(BackdropScreen&) {}
    void load(OperationChoiceScreen& screen);
    void load(DrillScreen& screen);
    void load(ResultsScreen& screen);
    void load(AboutBox& screen);

    void beginDrill();
    void reinitial();
    void exitDrill();
    enum class Route { FromPanels, FromF2 };
    void printCertificate(const QString& name);
    void askForAnotherSession(Route route);
    // A practice's session takes over from whatever was being drilled.
    void startPractice(DrillSession session);
    // The clock's local date and time, which the boxes count days by.
    QDateTime now() const;

    Services services_;
    SoundModule sound_;
    ScreenSlot<WelcomeScreen> welcome_;
    ScreenSlot<BackdropScreen> backdrop_;
    ScreenSlot<OperationChoiceScreen> operationChoice_;
    ScreenSlot<DrillScreen> drill_;
    ScreenSlot<ResultsScreen> results_;
    ScreenSlot<AboutBox> about_;
    bool ended_ = false;
    std::function<void()> endAction_;
    std::function<void()> firstPaintHook_;
    std::function<void()> sessionSetupHook_;
    std::function<void(PractiseCall)> progressOpener_;

    QString programDirectory_;
    OperationSet ticked_;
    double problemsPerSession_ = kDefaultProblemsPerSession;
    std::optional<DrillSession> session_;
    double lastColumn_ = 0;
    bool poolRebuildPending_ = false;
    QTime sessionStart_;
    bool soundOn_ = false;
    double smallest_ = 0;
    double largest_ = 0;

    PracticeRound practice_;
    SessionHistory history_;
    // Help, Re-initial and the results screen's questions: one box, or one chain of them, at
    // a time, each opened after the action that asks for it has returned.
    QueuedBox box_;
};

template <typename S> S* ScreenSlot<S>::touch(ScreenFlow& flow) {
    if (!screen_) {
        screen_ = flow.create(static_cast<S*>(nullptr));
        flow.load(*screen_);
    }
    return screen_.data();
}

template <typename S> S* ScreenFlow::show(ScreenSlot<S>& slot) {
    if (ended_)
        return nullptr;
    S* s = slot.touch(*this);
    if (s && !ended_)
        s->present();
    return ended_ ? nullptr : s;
}

} // namespace numbrook
