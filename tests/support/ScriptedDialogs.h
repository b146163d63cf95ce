#pragma once

#include "platform/InputBoxService.h"
#include "platform/MessageBoxService.h"

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace numbrook::testing {

// A box is opened once the action that asks for it has returned to the event loop: this opens
// every box asked for so far, as the event loop would next, and runs what follows each.
inline void openQueuedBoxes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

struct ShownMessage {
    QString text;
    MessageButtons buttons;
    QString title; // as the pupil sees it: the application title when none was given
};

struct AskedInput {
    QString prompt;
    QString title;
    QString defaultText;
};

// Answers message boxes from a script and records each one. An unscripted box answers with
// its first button (OK, or Yes for Yes/No) so that a test never blocks on a dialog.
class ScriptedMessageBoxes final : public MessageBoxService {
public:
    int show(const QString& text, MessageButtons buttons, const QString& title) override {
        shown.push_back({text, buttons, titleOrApplicationTitle(title)});
        if (onShow)
            onShow(shown.back());
        if (!answers.empty()) {
            const int a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == MessageButtons::YesNo ? kYesPressed : kOkPressed;
    }

    std::deque<int> answers;
    std::vector<ShownMessage> shown;
    std::function<void(const ShownMessage&)> onShow; // runs while the box would be open
};

// Answers input boxes from a script (an empty text stands for Cancel) and records each one.
// An unscripted box is cancelled.
class ScriptedInputBoxes final : public InputBoxService {
public:
    QString ask(const QString& prompt, const QString& title, const QString& defaultText) override {
        asked.push_back({prompt, titleOrApplicationTitle(title), defaultText});
        if (onAsk)
            onAsk();
        if (answers.empty())
            return {};
        QString a = answers.front();
        answers.pop_front();
        return a;
    }

    void queue(const QStringList& texts) {
        for (const QString& t : texts)
            answers.push_back(t);
    }

    std::deque<QString> answers;
    std::vector<AskedInput> asked;
    std::function<void()> onAsk; // runs while the box would be open
};

} // namespace numbrook::testing
