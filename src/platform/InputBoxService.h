#pragma once

#include <QString>

namespace numbrook {

// Modal one-line input box: OK gives the field's text, Cancel the empty text.
class InputBoxService {
public:
    virtual ~InputBoxService() = default;
    virtual QString ask(const QString& prompt, const QString& title = {},
                        const QString& defaultText = {}) = 0;
};

} // namespace numbrook
