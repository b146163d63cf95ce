#pragma once

#include "engine/ProgramState.h"
#include "app/Services.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace numbrook {

class AboutBox;
class BackdropScreen;
class DrillScreen;
class OperationChoiceScreen;
class ResultsScreen;
class Screen;
class ScreenFlow;
class WelcomeScreen;

// One instance of each screen at most. Show creates a missing screen (running its load handler)
// and brings it to the front; Unload destroys it with the values its controls held; touching a
// screen that does not exist creates it without showing it. End closes everything at once.
template <typename S> class ScreenSlot {
public:
    S* get() const { return screen_.data(); }
    bool exists() const { return !screen_.isNull(); }

    // Returns null only when the program ended while the screen was loading.
    S* touch(ScreenFlow& flow) {
        if (!screen_) {
            screen_ = new S(flow);
            screen_->load();
        }
        return screen_.data();
    }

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

class ScreenFlow : public QObject {
    Q_OBJECT
public:
    ScreenFlow(ProgramState& state, Services services);
    ~ScreenFlow() override;

    ProgramState& state() { return state_; }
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
    template <typename S> S* show(ScreenSlot<S>& slot) {
        if (ended_)
            return nullptr;
        S* s = slot.touch(*this);
        if (s && !ended_)
            present(*s);
        return ended_ ? nullptr : s;
    }

    // End: every window closes at once; nothing is saved and no question is asked.
    void end();
    bool hasEnded() const { return ended_; }
    // What ending does to the process; tests replace it to observe the end.
    void setEndAction(std::function<void()> action) { endAction_ = std::move(action); }

    // Hooks that run once, after the first painted frame of the welcome screen.
    void onFirstPaint(std::function<void()> hook) { firstPaintHook_ = std::move(hook); }
    void welcomePainted();

private:
    void present(Screen& screen);

    ProgramState& state_;
    Services services_;
    ScreenSlot<WelcomeScreen> welcome_;
    ScreenSlot<BackdropScreen> backdrop_;
    ScreenSlot<OperationChoiceScreen> operationChoice_;
    ScreenSlot<DrillScreen> drill_;
    ScreenSlot<ResultsScreen> results_;
    ScreenSlot<AboutBox> about_;
    bool ended_ = false;
    std::function<void()> endAction_;
    std::function<void()> firstPaintHook_;
};

} // namespace numbrook
