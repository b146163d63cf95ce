#pragma once

#include "screenbase/Screen.h"

class QAction;
class QMenu;
class QMenuBar;

namespace numbrook {

// startfrm: the welcome screen with the program's only menu bar.
class WelcomeScreen : public Screen {
    Q_OBJECT
public:
    WelcomeScreen();

    QMenuBar& menuBar() const { return *menuBar_; }
    QAction& action(const QString& name) const;

Q_SIGNALS:
    void continueRequested();
    void aboutRequested();
    void progressRequested();
    void helpRequested();
    void exitRequested();
    // The first frame of the window is being painted.
    void firstPainted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenuBar* menuBar_ = nullptr;
    bool painted_ = false;
};

// startfor: the empty, captionless backdrop that covers the display behind the screens.
class BackdropScreen : public Screen {
    Q_OBJECT
public:
    BackdropScreen();
    void present() override;

protected:
    bool event(QEvent* event) override;
};

} // namespace numbrook
