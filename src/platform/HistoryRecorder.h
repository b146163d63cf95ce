#pragma once

#include "engine/SessionRecord.h"

namespace numbrook {

// Where the drill reports what the history keeps. Calls return at once: the writing happens
// elsewhere, and a failure to write never reaches the drill.
class HistoryRecorder {
public:
    virtual ~HistoryRecorder() = default;

    // A session's first card has been dealt: its record is made, unfinished and without cards.
    virtual void sessionStarted(const SessionRecord& session) = 0;
    // A card's first answer was given.
    virtual void cardAnswered(const QString& sessionId, const CardRecord& card) = 0;
    // The results screen appeared (session.finished) or the session was left with Exit.
    virtual void sessionEnded(const SessionRecord& session) = 0;
    // A name was typed for the certificate of this session.
    virtual void pupilNamed(const QString& sessionId, const QString& name) = 0;
};

// Keeps nothing: for tests that do not look at the history.
class NoHistory final : public HistoryRecorder {
public:
    void sessionStarted(const SessionRecord&) override {}
    void cardAnswered(const QString&, const CardRecord&) override {}
    void sessionEnded(const SessionRecord&) override {}
    void pupilNamed(const QString&, const QString&) override {}
};

} // namespace numbrook
