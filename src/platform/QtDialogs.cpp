#include "platform/QtDialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace numbrook {

int QtMessageBox::show(const QString& text, MessageButtons buttons, const QString& title) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(titleOrApplicationTitle(title));
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::QuestionOk:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    }
    const int pressed = box.exec();
    if (pressed == QMessageBox::Yes)
        return kYesPressed;
    if (pressed == QMessageBox::No)
        return kNoPressed;
    return kOkPressed;
}

QString QtInputBox::ask(const QString& prompt, const QString& title, const QString& defaultText) {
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
