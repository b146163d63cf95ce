#include "engine/Score.h"

#include "engine/Rounding.h"

#include <QCoreApplication>
#include <QLocale>

namespace numbrook {

namespace {

constexpr double kBannerPointsScore = 20;
constexpr double kBannerPointsSentence = 14;
constexpr int kSecondsPerDay = 24 * 60 * 60;

} // namespace

int wholePercent(double score) {
    return static_cast<int>(roundHalfAway(score * 100));
}

QString percentText(double score) {
    // German, French and Spanish set the sign apart by a space that never breaks from the
    // number; the catalogue says how its language writes it.
    return QCoreApplication::translate("numbrook::Score", "%1%",
                                       "a whole percentage; the number, then the percent sign")
        .arg(wholePercent(score));
}

SessionResult scoreSession(int rightAnswers, int questionsAsked) {
    SessionResult result;
    // The drill hands over only after at least one card; a zero count would divide by zero.
    result.score = questionsAsked > 0 ? static_cast<double>(rightAnswers) / questionsAsked : 0.0;
    result.bannerPoints = kBannerPointsScore;
    result.scoreLine = QCoreApplication::translate("numbrook::Score", "YOU MADE %1, YOUR GRADE IS:")
                           .arg(percentText(result.score));
    result.banner = result.scoreLine;
    // The bands go by the exact fraction, not by the rounded percentage.
    if (result.score < 0.6) {
        result.bannerPoints = kBannerPointsSentence;
        result.banner = QCoreApplication::translate(
            "numbrook::Score", "GOOD TRY, YOU WILL DO BETTER NEXT TIME. LET TRY ONE MORE SESSION.");
    } else if (result.score < kGradeBoundaries[0].score) {
        result.bannerPoints = kBannerPointsSentence;
        result.banner = QCoreApplication::translate(
            "numbrook::Score",
            "VERY GOOD TRY, YOU WILL DO BETTER NEXT TIME. LET TRY ONE MORE SESSION.");
    }
    for (const GradeBoundary& boundary : kGradeBoundaries) {
        if (result.score >= boundary.score)
            result.gradeLetter = QString::fromLatin1(boundary.letter);
    }
    return result;
}

QString elapsedText(QTime start, QTime now) {
    int seconds = start.secsTo(now);
    if (seconds < 0)
        seconds += kSecondsPerDay;
    // The way of writing a length of time is the language's: a Qt time format.
    return QLocale().toString(QTime(0, 0).addSecs(seconds),
                              QCoreApplication::translate("numbrook::Score", "hh:mm:ss",
                                                          "elapsed time: hours, minutes, seconds"));
}

QString timeLine(QTime start, QTime now) {
    return QCoreApplication::translate("numbrook::Score", "TOTAL TIME ELAPSED : %1")
        .arg(elapsedText(start, now));
}

QString questionLine(int questionsAsked) {
    return QCoreApplication::translate("numbrook::Score", "TOTAL NUMBER OF QUESTION : %1")
        .arg(questionsAsked);
}

QString certificateDate(QDate today) {
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // A certificate is kept for years, and a two-digit year reads as a code to teachers in
    // some languages; the catalogue says whether its language wants the year in full. The
    // order and the separators stay the locale's.
    const QString year = QCoreApplication::translate(
        "numbrook::Score", "yy",
        "the certificate's year: yy keeps the short date as it is, yyyy writes the year in full");
    const QLatin1String fullYear("yyyy");
    if (year == fullYear && !format.contains(fullYear))
        format.replace(QLatin1String("yy"), fullYear);
    return locale.toString(today, format);
}

QString dateLine(QDate today) {
    return QCoreApplication::translate("numbrook::Score", "TODAY'S DATE : %1")
        .arg(certificateDate(today));
}

} // namespace numbrook
