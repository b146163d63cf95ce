#pragma once

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace numbrook::testing {

// The catalogues in translations/, as their two-letter languages: a new catalogue there is
// checked with no change to the tests, and one the build leaves out fails them.
inline QStringList cataloguedLanguages() {
    QStringList languages;
    const QDir folder(QStringLiteral(NUMBROOK_TRANSLATIONS_DIR));
    for (const QString& name :
         folder.entryList({QStringLiteral("numbrook_*.ts")}, QDir::Files, QDir::Name))
        languages << name.mid(9, name.size() - 12);
    return languages;
}

// What the tests expect to read in a language, beside its catalogue in translations/
// (numbrook_xx.json); empty, with the reason in problem, when it cannot be read.
inline QJsonObject languageExpectations(const QString& language, QString& problem) {
    const QString path = QDir(QStringLiteral(NUMBROOK_TRANSLATIONS_DIR))
                             .filePath(QStringLiteral("numbrook_%1.json").arg(language));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject()) {
        problem = QStringLiteral("%1 is not a JSON object: %2").arg(path, error.errorString());
        return {};
    }
    return document.object();
}

} // namespace numbrook::testing
