#pragma once

#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <memory>

namespace numbrook::testing {

// A window of the results screen's size with a few of its lines, for printing tests that must
// not depend on the results screen itself. Its dark background marks the certificate's area on
// a rendered page, in colour or in grey.
inline const QColor kStandInBackground{0, 128, 128};
inline constexpr int kStandInWidth = 640;
inline constexpr int kStandInHeight = 456;

struct StandInLine {
    const char* objectName;
    QString text;
    int top;
};

inline const StandInLine kStandInLines[] = {
    {"Banner", QStringLiteral("YOU MADE 85%, YOUR GRADE IS:"), 24},
    {"NameLine", QStringLiteral("JANE DOE"), 120},
    {"TimeLine", QStringLiteral("TOTAL TIME ELAPSED : 00:03:25"), 220},
    {"TitleLine", QStringLiteral("NUMBROOK"), 400},
};

inline std::unique_ptr<QWidget> makeStandInCertificate() {
    auto window = std::make_unique<QWidget>();
    window->setFixedSize(kStandInWidth, kStandInHeight);
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, kStandInBackground);
    window->setPalette(palette);
    for (const StandInLine& line : kStandInLines) {
        auto* label = new QLabel(line.text, window.get());
        label->setObjectName(QString::fromLatin1(line.objectName));
        QFont font = label->font();
        font.setPointSize(16);
        label->setFont(font);
        label->setGeometry(20, line.top, kStandInWidth - 40, 40);
    }
    return window;
}

} // namespace numbrook::testing
