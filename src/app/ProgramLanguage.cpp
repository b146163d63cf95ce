#include "app/ProgramLanguage.h"

#include <QCoreApplication>
#include <cstdio>

namespace numbrook {

namespace {

const QString kOption = QStringLiteral("--lang");

bool spoken(const QString& language) {
    return programLanguages().contains(language);
}

QString twoLetters(QLocale::Language language) {
    return QLocale(language).name().section(QLatin1Char('_'), 0, 0);
}

QString preferredChoice(const QStringList& preferred) {
    // The first language the program speaks wins, English as soon as it comes: "en" before
    // "de" stays English.
    for (const QString& tag : preferred) {
        const QString language = twoLetters(QLocale(tag).language());
        if (spoken(language))
            return language;
    }
    return QStringLiteral("en");
}

std::optional<QString> optionValue(const QStringList& arguments, bool& missingValue) {
    missingValue = false;
    // The first argument is the program itself.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == kOption) {
            if (i + 1 < arguments.size())
                return arguments[i + 1];
            missingValue = true;
            return std::nullopt;
        }
        if (argument.startsWith(kOption + QLatin1Char('=')))
            return argument.mid(kOption.size() + 1);
    }
    return std::nullopt;
}

QString catalogueFor(const QString& language) {
    return QStringLiteral(":/i18n/numbrook_%1.qm").arg(language);
}

} // namespace

LanguageChoice chooseLanguage(const QStringList& arguments, const QLocale& system) {
    // uiLanguages() is the system's list of preferences (LANGUAGE, then the locale).
    return chooseLanguage(arguments, system, system.uiLanguages());
}

LanguageChoice chooseLanguage(const QStringList& arguments, const QLocale& system,
                              const QStringList& preferred) {
    LanguageChoice choice;
    choice.language = preferredChoice(preferred);
    bool missingValue = false;
    const std::optional<QString> asked = optionValue(arguments, missingValue);
    if (missingValue) {
        choice.problem = QStringLiteral("--lang needs a language: %1")
                             .arg(programLanguages().join(QStringLiteral(", ")));
        return choice;
    }
    if (!asked)
        return choice;
    const QString language = asked->trimmed().toLower();
    if (!spoken(language)) {
        choice.problem = QStringLiteral("no language \"%1\"; the program speaks %2")
                             .arg(*asked, programLanguages().join(QStringLiteral(", ")));
        return choice;
    }
    choice.language = language;
    // Asked for the system's own language, the system's conventions stay (de_AT keeps its own
    // dates); another language brings its home conventions.
    if (twoLetters(system.language()) != language)
        choice.conventions = QLocale(language);
    return choice;
}

ProgramLanguage::~ProgramLanguage() {
    undo();
}

void ProgramLanguage::undo() {
    if (installed_)
        QCoreApplication::removeTranslator(&translator_);
    installed_ = false;
    if (conventionsSet_)
        QLocale::setDefault(QLocale::system());
    conventionsSet_ = false;
    language_ = QStringLiteral("en");
}

bool ProgramLanguage::apply(const LanguageChoice& choice) {
    undo();
    if (choice.language != QLatin1String("en")) {
        if (!translator_.load(catalogueFor(choice.language)))
            return false;
        QCoreApplication::installTranslator(&translator_);
        installed_ = true;
    }
    if (choice.conventions) {
        QLocale::setDefault(*choice.conventions);
        conventionsSet_ = true;
    }
    language_ = choice.language;
    return true;
}

void applyProgramLanguage(ProgramLanguage& language, const QStringList& arguments) {
    const LanguageChoice choice = chooseLanguage(arguments, QLocale::system());
    if (!choice.problem.isEmpty())
        std::fprintf(stderr, "numbrook: %s\n", qPrintable(choice.problem));
    if (!language.apply(choice))
        std::fprintf(stderr, "numbrook: the %s texts are missing; showing English\n",
                     qPrintable(choice.language));
}

} // namespace numbrook
