#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <array>

namespace numbrook {

// What the results screen says about a finished session.
struct SessionResult {
    double score = 0;        // right answers / questions asked, the exact fraction
    QString banner;          // the score line, or an encouragement sentence below 70 %
    double bannerPoints = 0; // the banner's font size for that text
    QString gradeLetter;     // "A", "B", "C" or empty
    QString scoreLine;       // the score line, even where the banner shows a sentence instead
};

SessionResult scoreSession(int rightAnswers, int questionsAsked);

// Where each grade letter begins: a score at or above `score` (the exact fraction) earns
// `letter`, unless a higher boundary is reached too. Lowest first.
struct GradeBoundary {
    double score;
    const char* letter;
};
inline constexpr std::array<GradeBoundary, 3> kGradeBoundaries{
    {{0.7, "C"}, {0.8, "B"}, {0.9, "A"}}};

// 85 for a score of 0.845: the score as a whole percentage, halves away from zero.
int wholePercent(double score);
// "85%" in English, "85 %" with a no-break space where the language writes it so.
QString percentText(double score);

// hh:mm:ss from start to now. A session that passes midnight still shows its true length.
QString elapsedText(QTime start, QTime now);

QString timeLine(QTime start, QTime now);
QString questionLine(int questionsAsked);
// In the short date format of the program's locale (the system's, or the language's chosen
// with --lang), with the year in full where the translation asks for it.
QString certificateDate(QDate today);
QString dateLine(QDate today);

} // namespace numbrook
