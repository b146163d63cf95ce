#pragma once

#include "shell/DoubleClickGuard.h"
#include "shell/Screen.h"

namespace numbrook {

class KeyPreview;
class SSPanel;

// Form3: the results screen, which doubles as the certificate. PRINT and F2 put the pupil's
// name on it and print it; then the pupil chooses another session or the end.
class ResultsScreen : public Screen {
    Q_OBJECT
public:
    explicit ResultsScreen(ScreenFlow& flow);
    void load() override;

    void printClicked();
    void nextClicked();
    void certificateKey();

protected:
    void closeRequested() override;

private:
    enum class Route { FromPanels, FromF2 };

    SSPanel& panel(const char* name) const;
    // PRINT and NEXT by mouse, keyboard or screen reader.
    void pressed(void (ResultsScreen::*action)());
    void printCertificate(const QString& name);
    void askForAnotherSession(Route route);

    KeyPreview* keyPreview_ = nullptr;
    DoubleClickGuard freshScreen_;
};

} // namespace numbrook
