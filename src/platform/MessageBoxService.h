#pragma once

#include <QString>

namespace numbrook {

// Button sets by the type codes the screens pass; the numbers are part of the dialog contract.
enum class MessageButtons : int {
    Ok = 0,
    QuestionOk = 32,
    YesNo = 4,
};

inline constexpr int kOkPressed = 1;
inline constexpr int kYesPressed = 6;
inline constexpr int kNoPressed = 7;

// The title every box carries when its caller gives none.
inline const QString& applicationTitle() {
    static const QString title = QStringLiteral("Numbrook");
    return title;
}

inline QString titleOrApplicationTitle(const QString& title) {
    return title.isEmpty() ? applicationTitle() : title;
}

// Modal message box; blocks its caller until a button is pressed and returns that button.
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual int show(const QString& text, MessageButtons buttons = MessageButtons::Ok,
                     const QString& title = {}) = 0;
};

} // namespace numbrook
