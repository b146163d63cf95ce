#include "platform/QtDialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>

namespace numbrook {

namespace {

// While a box is open, repeats of a held Return, Enter or Escape are dropped: the first press
// answers the box, and the repeats would go on to answer whatever box the answer opens next.
class HeldKeysPressOnce final : public QObject {
public:
    HeldKeysPressOnce() { qApp->installEventFilter(this); }
    ~HeldKeysPressOnce() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (!key->isAutoRepeat())
            return false;
        return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
               key->key() == Qt::Key_Escape;
    }
};

// Qt names the buttons of its boxes and the menu of a text field itself, through its own
// catalogues, which the program does not ship: the program's catalogues carry these under Qt's
// own contexts, so the one catalogue the program loads names them too.
[[maybe_unused]] const char* const kQtButtonTexts[] = {
    QT_TRANSLATE_NOOP("QPlatformTheme", "OK"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Cancel"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "&Yes"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "&No"),
};

// The menu of the input box's text field (right click), with its shortcuts.
[[maybe_unused]] const char* const kQtLineEditTexts[] = {
    QT_TRANSLATE_NOOP("QLineEdit", "&Undo"),      QT_TRANSLATE_NOOP("QLineEdit", "&Redo"),
    QT_TRANSLATE_NOOP("QLineEdit", "Cu&t"),       QT_TRANSLATE_NOOP("QLineEdit", "&Copy"),
    QT_TRANSLATE_NOOP("QLineEdit", "&Paste"),     QT_TRANSLATE_NOOP("QLineEdit", "Delete"),
    QT_TRANSLATE_NOOP("QLineEdit", "Select All"), QT_TRANSLATE_NOOP("QShortcut", "Ctrl"),
};

} // namespace

int messageBoxAnswer(MessageButtons buttons, int execResult) {
    switch (buttons) {
    case MessageButtons::YesNo:
        return execResult == QMessageBox::Yes ? kYesPressed : kNoPressed;
    case MessageButtons::Ok:
    case MessageButtons::QuestionOk:
        break;
    }
    return kOkPressed;
}

int QtMessageBox::show(const QString& text, MessageButtons buttons, const QString& title) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(titleOrApplicationTitle(title));
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        break;
    case MessageButtons::QuestionOk:
        box.setIcon(QMessageBox::Question);
        // Qt leaves the icon nameless, and a screen reader says "image" and nothing more.
        if (auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
            icon->setAccessibleName(
                QCoreApplication::translate("numbrook::QtMessageBox", "Question mark"));
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        break;
    }
    HeldKeysPressOnce once;
    return messageBoxAnswer(buttons, box.exec());
}

QString QtInputBox::ask(const QString& prompt, const QString& title, const QString& defaultText) {
    HeldKeysPressOnce once;
    bool ok = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), titleOrApplicationTitle(title), prompt,
                              QLineEdit::Normal, defaultText, &ok);
    return ok ? text : QString();
}

void QtSystemAlert::beep() {
    QApplication::beep();
}

} // namespace numbrook
