#include "app/HistoryLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace numbrook {

namespace {

using Clock = std::chrono::steady_clock;
const QString kModuleFile = QStringLiteral("numbrook-history.so");

} // namespace

struct DeferredHistory::Loading {
    std::mutex mutex;
    std::condition_variable arrived;
    bool done = false;
    bool abandoned = false; // the program stopped waiting; nothing is handed back
    LoadedHistoryModule result;
    std::thread thread;
};

QStringList historyModuleCandidates() {
    const QDir program(QCoreApplication::applicationDirPath());
    return {program.filePath(kModuleFile),
            QDir::cleanPath(program.filePath(QStringLiteral(NUMBROOK_INSTALLED_MODULE_DIR) +
                                             QLatin1Char('/') + kModuleFile))};
}

LoadedHistoryModule loadHistoryModule(const QStringList& candidates) {
    QString problem = QStringLiteral("the history module is not installed");
    for (const QString& path : candidates) {
        if (!QFileInfo(path).isFile())
            continue;
        // The library stays loaded for the rest of the run: the module's threads live on.
        QLibrary library(path);
        if (!library.load()) {
            problem =
                QStringLiteral("the history module cannot be loaded: ") + library.errorString();
            continue;
        }
        using Entry = HistoryModule* (*)();
        const auto entry = reinterpret_cast<Entry>(library.resolve("numbrook_history_module"));
        if (!entry) {
            problem = QStringLiteral("the history module has no entry point");
            continue;
        }
        if (HistoryModule* module = entry())
            return {module, {}};
    }
    return {nullptr, problem};
}

DeferredHistory::DeferredHistory(QStringList candidates) : candidates_(std::move(candidates)) {}

DeferredHistory::~DeferredHistory() {
    if (!loading_)
        return;
    std::unique_lock lock(loading_->mutex);
    loading_->abandoned = true;
    const bool done = loading_->done;
    lock.unlock();
    if (loading_->thread.joinable()) {
        if (done)
            loading_->thread.join();
        else
            loading_->thread.detach();
    }
}

void DeferredHistory::load() {
    if (loading_)
        return;
    loading_ = std::make_shared<Loading>();
    loading_->thread = std::thread([loading = loading_, candidates = candidates_, self = this] {
        LoadedHistoryModule loaded = loadHistoryModule(candidates);
        std::lock_guard lock(loading->mutex);
        loading->done = true;
        loading->result = loaded;
        loading->arrived.notify_all();
        // Under the lock, so that the program cannot stop waiting (and destroy `self`) between
        // the test and the posting; a posted call to a destroyed object is dropped by Qt.
        if (!loading->abandoned)
            QMetaObject::invokeMethod(
                self, [self, loaded] { self->arrived(loaded); }, Qt::QueuedConnection);
    });
}

void DeferredHistory::arrived(LoadedHistoryModule loaded) {
    if (module_ || failed_)
        return;
    if (!loaded.module) {
        failed_ = true;
        problem_ = loaded.problem;
        waiting_.clear();
        uses_.clear();
        return;
    }
    module_ = loaded.module;
    module_->startWriting();
    for (auto& event : std::exchange(waiting_, {}))
        event(module_->recorder());
    for (auto& use : std::exchange(uses_, {}))
        use(*module_);
}

void DeferredHistory::whenReady(std::function<void(HistoryModule&)> use) {
    if (module_) {
        use(*module_);
        return;
    }
    if (failed_)
        return;
    uses_.push_back(std::move(use));
    load();
}

void DeferredHistory::forward(std::function<void(HistoryRecorder&)> event) {
    if (module_)
        event(module_->recorder());
    else if (!failed_)
        waiting_.push_back(std::move(event));
}

bool DeferredHistory::finish(std::chrono::milliseconds localLimit,
                             std::chrono::milliseconds serverLimit) {
    const auto deadline = Clock::now() + localLimit;
    if (!module_ && !failed_ && loading_) {
        std::unique_lock lock(loading_->mutex);
        if (loading_->arrived.wait_until(lock, deadline, [this] { return loading_->done; })) {
            const LoadedHistoryModule loaded = loading_->result;
            lock.unlock();
            arrived(loaded);
        }
    }
    if (module_)
        return module_->finishWrites(std::chrono::duration_cast<std::chrono::milliseconds>(std::max(
                                         Clock::duration::zero(), deadline - Clock::now())),
                                     serverLimit);
    // A module still loading is left to the end of the process too.
    return !loading_ || failed_;
}

void DeferredHistory::sessionStarted(const SessionRecord& session) {
    forward([session](HistoryRecorder& r) { r.sessionStarted(session); });
}

void DeferredHistory::cardAnswered(const QString& sessionId, const CardRecord& card) {
    forward([sessionId, card](HistoryRecorder& r) { r.cardAnswered(sessionId, card); });
}

void DeferredHistory::sessionEnded(const SessionRecord& session) {
    forward([session](HistoryRecorder& r) { r.sessionEnded(session); });
}

void DeferredHistory::pupilNamed(const QString& sessionId, const QString& name) {
    forward([sessionId, name](HistoryRecorder& r) { r.pupilNamed(sessionId, name); });
}

} // namespace numbrook
