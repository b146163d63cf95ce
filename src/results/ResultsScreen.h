#pragma once

#include "engine/Score.h"
#include "screenbase/DoubleClickGuard.h"
#include "screenbase/Screen.h"

namespace numbrook {

class Clock;
class KeyPreview;
class SSPanel;

// The lines of the results screen besides the score itself.
struct ResultLines {
    QString time;
    QString questions;
    QString date;
    QString title;
};

// Form3: the results screen, which doubles as the certificate. PRINT and F2 ask for the
// pupil's name on it; NEXT asks for another session.
class ResultsScreen : public Screen {
    Q_OBJECT
public:
    explicit ResultsScreen(const Clock& clock);

    void prepare(const QString& title);
    void showResult(const SessionResult& result, const ResultLines& lines);
    // The name goes on the certificate and PRINT and NEXT leave it, so the page shows neither.
    void showNameForPrinting(const QString& name);

Q_SIGNALS:
    void printRequested();
    void nextRequested();
    void certificateKeyPressed();

private:
    // PRINT and NEXT by mouse, keyboard or screen reader.
    void pressed(void (ResultsScreen::*signal)());

    KeyPreview* keyPreview_ = nullptr;
    DoubleClickGuard freshScreen_;
    SSPanel* next_ = nullptr;       // Panel3D1
    SSPanel* grade_ = nullptr;      // Panel3D2
    SSPanel* print_ = nullptr;      // Panel3D3
    SSPanel* date_ = nullptr;       // Panel3D4
    SSPanel* title_ = nullptr;      // Panel3D5
    SSPanel* questions_ = nullptr;  // Panel3D6
    SSPanel* name_ = nullptr;       // Panel3D7
    SSPanel* time_ = nullptr;       // Panel3D8
    SSPanel* banner_ = nullptr;     // Panel3D9
};

} // namespace numbrook
