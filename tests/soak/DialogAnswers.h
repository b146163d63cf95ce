#pragma once

#include <QString>
#include <random>

namespace numbrook::testing {

// One answer typed into a Re-initial input box, with what the dialog must make of it.
struct DialogAnswer {
    enum class Kind {
        Number,     // floored holds the floor of the value typed (an infinity for an overflow)
        NotANumber, // the same box is asked again
        Cancel,     // empty or blank: the dialog stops and changes nothing
    };
    QString text;
    Kind kind = Kind::Number;
    double floored = 0;
};

enum class AnswerMix {
    Range,      // largest or smallest: anything a pupil might type
    Count,      // problem count: anything, out-of-range counts included
    ShortCount, // problem count 1 to 5 in any spelling, so the session stays short
};

// Each mix includes empty, huge ("1e999"), negative, fractional, exponent and garbage
// answers; ShortCount only spellings of 1 to 5.
DialogAnswer randomDialogAnswer(std::mt19937& random, AnswerMix mix);

} // namespace numbrook::testing
