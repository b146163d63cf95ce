#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <optional>

namespace numbrook {

// The languages the program speaks, as two-letter codes, English first. English is the
// program's own and needs no catalogue; the others are the catalogues built into the program
// (translations/), as the build lists them.
const QStringList& programLanguages();

struct LanguageChoice {
    QString language = QStringLiteral("en");
    // How dates and typed numbers are written; unset: as the system writes them.
    std::optional<QLocale> conventions;
    // Why a --lang given was not used, for the pupil's terminal; empty when nothing went wrong.
    QString problem;
};

// `--lang xx` or `--lang=xx` among the program's arguments wins; otherwise the first language
// the system prefers (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) that the program speaks, English
// when it speaks none of them. A language other than the system's own brings that language's
// own conventions with it; otherwise the system's stay.
LanguageChoice chooseLanguage(const QStringList& arguments, const QLocale& system);
// The same with the system's preferences given as language tags ("de-AT", "en"), first first.
LanguageChoice chooseLanguage(const QStringList& arguments, const QLocale& system,
                              const QStringList& preferred);

// Puts a choice into effect for the whole program: its catalogue goes first in the
// application's translators, its conventions become the default locale. Undone on destruction.
class ProgramLanguage {
public:
    ProgramLanguage() = default;
    ~ProgramLanguage();
    ProgramLanguage(const ProgramLanguage&) = delete;
    ProgramLanguage& operator=(const ProgramLanguage&) = delete;

    // False, and English stays, when the language's catalogue is missing.
    bool apply(const LanguageChoice& choice);
    QString language() const { return language_; }

private:
    void undo();

    QTranslator translator_;
    bool installed_ = false;
    bool conventionsSet_ = false;
    QString language_ = QStringLiteral("en");
};

// Chooses from the arguments and the system locale and applies it; a --lang the program cannot
// use is reported on stderr and the system's choice is used instead.
void applyProgramLanguage(ProgramLanguage& language, const QStringList& arguments);

} // namespace numbrook
