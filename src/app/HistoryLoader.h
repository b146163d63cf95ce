#pragma once

#include "platform/HistoryModule.h"

#include <QObject>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace numbrook {

// Where the history module may lie: beside the program (the build tree), then in the library
// folder it is installed to.
QStringList historyModuleCandidates();

struct LoadedHistoryModule {
    HistoryModule* module = nullptr;
    QString problem; // why no module could be loaded, one line
};

// Loads the module on the calling thread, for the command line.
LoadedHistoryModule loadHistoryModule(const QStringList& candidates);

// The history as the program sees it. The module (Qt SQL, Qt Charts and the database) is loaded
// on a thread of its own when load() is first called, never before: the drill's records wait
// here meanwhile and go to the module once it is ready. No call ever waits for the module,
// except finish() at program end, for a bounded time.
class DeferredHistory final : public QObject, public HistoryRecorder {
    Q_OBJECT
public:
    explicit DeferredHistory(QStringList candidates = historyModuleCandidates());
    ~DeferredHistory() override;

    // Starts loading the module in the background, the first time only.
    void load();
    // Runs `use` on this thread once the module is ready: at once when it is, later when it is
    // loading. Starts loading. Dropped when the module cannot be loaded.
    void whenReady(std::function<void(HistoryModule&)> use);
    HistoryModule* module() const { return module_; }
    // Why the module could not be loaded; "" while loading or when it was.
    QString problem() const { return problem_; }

    // At program end: waits at most `localLimit` in all for the module and its local writes,
    // then at most `serverLimit` for its sends to the class server (HistoryModule::finishWrites).
    // False when a thread of the history (loading the module, or writing) is still inside a
    // stalled call and is left to the end of the process.
    bool finish(std::chrono::milliseconds localLimit,
                std::chrono::milliseconds serverLimit = std::chrono::milliseconds(0));

    void sessionStarted(const SessionRecord& session) override;
    void cardAnswered(const QString& sessionId, const CardRecord& card) override;
    void sessionEnded(const SessionRecord& session) override;
    void pupilNamed(const QString& sessionId, const QString& name) override;

    struct Loading;

private:
    void forward(std::function<void(HistoryRecorder&)> event);
    void arrived(LoadedHistoryModule loaded);

    QStringList candidates_;
    std::shared_ptr<Loading> loading_;
    HistoryModule* module_ = nullptr;
    QString problem_;
    bool failed_ = false;
    std::vector<std::function<void(HistoryRecorder&)>> waiting_;
    std::vector<std::function<void(HistoryModule&)>> uses_;
};

} // namespace numbrook
