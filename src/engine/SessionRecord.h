#pragma once

#include "engine/QuestionPool.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace numbrook {

// One card of a session as the history keeps it, written when its first answer is given.
struct CardRecord {
    int number = 0;  // 1-based, in the order the cards were dealt
    QString problem; // as the card showed it, "28 ÷ 7"
    Operation operation = Operation::Addition;
    double left = 0; // the operands as the question shows them
    double right = 0;
    double rightAnswer = 0;
    std::optional<double> firstAnswer; // the number on the card the pupil chose first
    bool correct = false;
};

// One session as the history keeps it. The record is made when the first card is dealt and
// completed when the results screen appears; a session left with Exit stays unfinished, with
// the cards answered so far.
struct SessionRecord {
    QString id;    // made when the session starts; unique across computers
    QString host;  // the computer's host name
    QString pupil; // the name typed for the certificate, as storedName keeps it; empty: none
    QDateTime startedUtc;
    QDateTime finishedUtc; // when the results screen appeared, or when the session was left
    OperationSet operations;
    double smallest = 0;
    double largest = 0;
    int problemsAsked = 0;
    int rightFirst = 0;
    double percentage = 0; // 0..100, as the results screen shows it
    QString grade;         // the grade letter, or the encouragement below 70 %
    qint64 elapsedSeconds = 0;
    bool finished = false;
    bool practice = false; // a practice of missed problems
};

// A problem a pupil missed, as the progress window lists it and a practice session asks it.
struct MissedProblem {
    QString problem;
    Operation operation = Operation::Addition;
    double left = 0;
    double right = 0;
    int timesAsked = 0;
    int timesMissed = 0;
};

// Who a pupil is: the name as storedName keeps it (trimmed, without control characters),
// case-folded, in Unicode's composed normal form (NFC), so that a name typed with a combining
// accent is the same pupil as one typed with the accented letter. Empty for a session without a
// name.
QString pupilKey(const QString& name);

// The longest name the history keeps, in UTF-16 code units as QString counts them.
inline constexpr qsizetype kStoredNameLength = 200;

// A name as the history keeps it, wherever it was typed: without control characters (C0, DEL,
// C1), line and paragraph separators, the marks, embeddings, overrides and isolates that turn
// the direction of the text around them, and half surrogate pairs; trimmed; and at most
// kStoredNameLength long, cut between characters. A name is one line that reads as typed in the
// progress window's chooser and the CSV alike, whatever was pasted into the box.
QString storedName(const QString& typed);

} // namespace numbrook
