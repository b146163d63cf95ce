#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

namespace numbrook::testing {

// The warnings the program writes while one of these lives, from any thread, kept instead of
// printed; the handler there before comes back when it goes.
class CapturedWarnings {
public:
    CapturedWarnings() {
        current() = this;
        previous_ = qInstallMessageHandler(&CapturedWarnings::keep);
    }
    ~CapturedWarnings() {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    CapturedWarnings(const CapturedWarnings&) = delete;
    CapturedWarnings& operator=(const CapturedWarnings&) = delete;

    QStringList lines() const {
        QMutexLocker lock(&mutex_);
        return lines_;
    }
    // The lines that hold `text`.
    QStringList linesWith(const QString& text) const { return lines().filter(text); }

private:
    static CapturedWarnings*& current() {
        static CapturedWarnings* captured = nullptr;
        return captured;
    }
    static void keep(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        CapturedWarnings* self = current();
        if (!self)
            return;
        if (type != QtWarningMsg) {
            if (self->previous_)
                self->previous_(type, context, text);
            return;
        }
        QMutexLocker lock(&self->mutex_);
        self->lines_ << text;
    }

    mutable QMutex mutex_;
    QStringList lines_;
    QtMessageHandler previous_ = nullptr;
};

} // namespace numbrook::testing
