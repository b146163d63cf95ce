// A stand-in for the history module, for the loader's tests: its entry waits until the file
// named by NUMBROOK_TEST_MODULE_GATE exists (as a slow disk or a large library would keep the
// real one), then hands out a module that remembers what it was told. exportCsv answers with
// the calls remembered, one per line, so that the test can read them.
#include "platform/HistoryModule.h"

#include <QFileInfo>
#include <QStringList>
#include <mutex>
#include <thread>

namespace {

class RememberingModule final : public numbrook::HistoryModule, public numbrook::HistoryRecorder {
public:
    numbrook::HistoryRecorder& recorder() override { return *this; }
    bool finishWrites(std::chrono::milliseconds, std::chrono::milliseconds) override {
        note(QStringLiteral("finish"));
        return true;
    }
    void openProgressWindow(std::function<void(QList<numbrook::ProblemBox>, QString)>) override {
        note(QStringLiteral("progress"));
    }
    QString exportCsv(const QString&, bool) override {
        std::lock_guard lock(mutex_);
        return calls_.join(QLatin1Char('\n'));
    }
    Forgetting forgetPupil(const QString& name) override {
        note(QStringLiteral("forget ") + name);
        return {};
    }

    QString writeReport(const QString&, const QString&) override { return {}; }

    void sessionStarted(const numbrook::SessionRecord& s) override {
        note(QStringLiteral("started ") + s.id);
    }
    void cardAnswered(const QString& id, const numbrook::CardRecord& c) override {
        note(QStringLiteral("card %1 %2").arg(id).arg(c.number));
    }
    void sessionEnded(const numbrook::SessionRecord& s) override {
        note(QStringLiteral("ended ") + s.id);
    }
    void pupilNamed(const QString& id, const QString& name) override {
        note(QStringLiteral("named %1 %2").arg(id, name));
    }

private:
    void note(const QString& call) {
        std::lock_guard lock(mutex_);
        calls_ << call;
    }
    std::mutex mutex_;
    QStringList calls_;
};

} // namespace

extern "C" Q_DECL_EXPORT numbrook::HistoryModule* numbrook_history_module() {
    const QString gate = qEnvironmentVariable("NUMBROOK_TEST_MODULE_GATE");
    for (int waited = 0; !gate.isEmpty() && !QFileInfo::exists(gate) && waited < 6000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    static RememberingModule module;
    return &module;
}
