#include "shell/WelcomeScreen.h"

#include "controls/SSCommand.h"
#include "platform/Display.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenuBar>
#include <QScreen>

namespace numbrook {

WelcomeScreen::WelcomeScreen() : Screen(welcomeLayout()) {
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("menuBar"));
    menuBar_->setNativeMenuBar(false);

    QMenu* file = menuBar_->addMenu(tr("Exit"));
    file->setObjectName(QStringLiteral("mfile"));
    file->menuAction()->setObjectName(QStringLiteral("mfile"));
    QAction* exit = file->addAction(tr("E&xit"));
    exit->setObjectName(QStringLiteral("mexit"));
    connect(exit, &QAction::triggered, this, &WelcomeScreen::exitRequested);

    QMenu* help = menuBar_->addMenu(tr("Help"));
    help->setObjectName(QStringLiteral("Helps"));
    help->menuAction()->setObjectName(QStringLiteral("Helps"));
    QAction* contents = help->addAction(tr("Contents"));
    contents->setObjectName(QStringLiteral("mnucontents"));
    connect(contents, &QAction::triggered, this, &WelcomeScreen::helpRequested);
    QAction* line = help->addSeparator();
    line->setObjectName(QStringLiteral("mline"));
    QAction* about = help->addAction(tr("About"));
    about->setObjectName(QStringLiteral("mabout"));
    connect(about, &QAction::triggered, this, &WelcomeScreen::aboutRequested);
    QAction* progress = help->addAction(tr("Progress..."));
    progress->setObjectName(QStringLiteral("mprogress"));
    connect(progress, &QAction::triggered, this, &WelcomeScreen::progressRequested);

    QAction* next = menuBar_->addAction(tr("Continue"));
    next->setObjectName(QStringLiteral("mcontinue"));
    connect(next, &QAction::triggered, this, &WelcomeScreen::continueRequested);

    // A menu names itself after its window title, which a popup never shows: give it the
    // title on the menu bar, so that a screen reader says which menu opened.
    for (QMenu* menu : {file, help})
        menu->setAccessibleName(menu->title());

    setMenuBar(menuBar_);
    control<QWidget>(QStringLiteral("Picture2")).setAccessibleName(tr("Numbrook welcome banner"));
    // An empty box behind the banner: nothing to show a keyboard or a screen reader.
    control<QWidget>(QStringLiteral("Picture1")).setFocusPolicy(Qt::NoFocus);
    // The welcome line is a button by design but does nothing when pressed: a focus frame on
    // it would promise a press. A screen reader still reads it as text.
    auto& welcomeLine = control<SSCommand>(QStringLiteral("Command3D1"));
    welcomeLine.setDisplayOnly(true);
    welcomeLine.setFocusPolicy(Qt::NoFocus);
    clientArea().installEventFilter(this);
}

QAction& WelcomeScreen::action(const QString& name) const {
    auto* found = findChild<QAction*>(name);
    Q_ASSERT_X(found, "WelcomeScreen::action", qPrintable(name));
    return *found;
}

bool WelcomeScreen::eventFilter(QObject* watched, QEvent* event) {
    if (!painted_ && watched == &clientArea() && event->type() == QEvent::Paint) {
        painted_ = true;
        Q_EMIT firstPainted();
    }
    return Screen::eventFilter(watched, event);
}

BackdropScreen::BackdropScreen() : Screen(backdropLayout(), Border::Backdrop) {
    setWindowTitle(QString());
    // Without a caption a screen reader would announce a nameless window.
    setAccessibleName(
        QCoreApplication::translate("numbrook::BackdropScreen", "Numbrook background"));
}

void BackdropScreen::present() {
    // A Wayland client can neither keep a window below the others nor refuse it the keyboard:
    // there the backdrop would be one more window in front of the pupil, so the compositor's
    // own desktop stands in for it.
    if (!windowSystemKeepsWindowsBehind())
        return;
    // The whole display: a maximised window stops at the work area (icewm kept 26 px of the
    // desktop in view along its taskbar, and icewm holds a plain window of the display's size
    // to the work area too), and without a window manager a request for a state is never
    // carried out, so the geometry is set as well.
    if (const QScreen* display = screen())
        setGeometry(display->geometry());
    showFullScreen();
    lower();
}

bool BackdropScreen::event(QEvent* event) {
    // Should a window manager activate it all the same, it goes back behind the screens.
    if (event->type() == QEvent::WindowActivate)
        lower();
    return Screen::event(event);
}

} // namespace numbrook
