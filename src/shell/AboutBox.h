#pragma once

#include "screenbase/Screen.h"

namespace numbrook {

class AboutBox : public Screen {
    Q_OBJECT
public:
    AboutBox();
    void showTexts(const QString& title, const QString& version);

Q_SIGNALS:
    // OK is the box's only way out, so the window manager's close should do what OK does.
    void okPressed();

protected:
    void hideEvent(QHideEvent* event) override;
};

} // namespace numbrook
