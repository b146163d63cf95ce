#pragma once

#include "shell/Screen.h"

class QAction;
class QMenu;
class QMenuBar;

namespace numbrook {

// startfrm: the welcome screen with the program's only menu bar.
class WelcomeScreen : public Screen {
    Q_OBJECT
public:
    explicit WelcomeScreen(ScreenFlow& flow);
    void load() override;

    QMenuBar& menuBar() const { return *menuBar_; }
    QAction& action(const QString& name) const;

protected:
    void closeRequested() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showHelp();

    QMenuBar* menuBar_ = nullptr;
    bool painted_ = false;
};

// startfor: the empty, captionless backdrop that covers the display behind the screens.
class BackdropScreen : public Screen {
    Q_OBJECT
public:
    explicit BackdropScreen(ScreenFlow& flow);
    void present() override;

protected:
    bool event(QEvent* event) override;
};

} // namespace numbrook
