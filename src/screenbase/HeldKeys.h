#pragma once

namespace numbrook {

// Makes every repeat of a held key arrive marked as a repeat (QKeyEvent::isAutoRepeat), which
// the screens and dialogs rely on to act once per press. Safe to call more than once.
//
// An X server repeats a held key as a release and a new press with the same server time. Qt
// tells such a pair from two real presses by looking for the press when it handles the
// release; on a busy machine the press has not always arrived yet, and then comes as a new
// press. Its time still gives it away.
void markEveryKeyRepeat();

} // namespace numbrook
