#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <utility>
#include <vector>

namespace numbrook::testing {

// Points HOME and the XDG base folders at a fresh temporary folder while it lives, so code that
// writes to the user's folders (documents, settings) writes there and never into the real ones.
class TemporaryHome {
public:
    TemporaryHome() {
        const QByteArray home = QDir(dir_.path()).absolutePath().toLocal8Bit();
        redirect("HOME", home);
        redirect("XDG_CONFIG_HOME", home + "/.config");
        redirect("XDG_DATA_HOME", home + "/.local/share");
        redirect("XDG_CACHE_HOME", home + "/.cache");
    }
    ~TemporaryHome() {
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return QDir(dir_.path()).absolutePath(); }

    // Leaves no printer within reach: CUPS is asked at a socket where nothing listens, with
    // its client configuration from this empty home, so printing takes the PDF fallback.
    void cutOffPrinters() {
        redirect("CUPS_SERVER", QFile::encodeName(path() + QStringLiteral("/no-cupsd.sock")));
        redirect("CUPS_SERVERROOT", QFile::encodeName(path()));
        redirect("LPDEST", std::nullopt);
        redirect("PRINTER", std::nullopt);
    }

private:
    void redirect(const char* name, const std::optional<QByteArray>& value) {
        saved_.emplace_back(name, qEnvironmentVariableIsSet(name)
                                      ? std::optional<QByteArray>(qgetenv(name))
                                      : std::nullopt);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }

    QTemporaryDir dir_;
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

} // namespace numbrook::testing
