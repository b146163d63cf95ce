#pragma once

#include "platform/HistoryRecorder.h"

#include <QStringList>
#include <vector>

namespace numbrook::testing {

// What the drill reported to the history, in order; passed on to `forwardTo` when set.
class RecordingHistory final : public HistoryRecorder {
public:
    struct Event {
        QString kind; // "started", "card", "ended", "named"
        SessionRecord session;
        CardRecord card;
        QString sessionId;
        QString name;
    };

    void sessionStarted(const SessionRecord& session) override {
        events.push_back({QStringLiteral("started"), session, {}, session.id, {}});
        if (forwardTo)
            forwardTo->sessionStarted(session);
    }
    void cardAnswered(const QString& sessionId, const CardRecord& card) override {
        events.push_back({QStringLiteral("card"), {}, card, sessionId, {}});
        if (forwardTo)
            forwardTo->cardAnswered(sessionId, card);
    }
    void sessionEnded(const SessionRecord& session) override {
        events.push_back({QStringLiteral("ended"), session, {}, session.id, {}});
        if (forwardTo)
            forwardTo->sessionEnded(session);
    }
    void pupilNamed(const QString& sessionId, const QString& name) override {
        events.push_back({QStringLiteral("named"), {}, {}, sessionId, name});
        if (forwardTo)
            forwardTo->pupilNamed(sessionId, name);
    }

    QStringList kinds() const {
        QStringList list;
        for (const Event& e : events)
            list << e.kind;
        return list;
    }

    std::vector<Event> events;
    HistoryRecorder* forwardTo = nullptr;
};

} // namespace numbrook::testing
