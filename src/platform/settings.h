// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's settings: addresses of the web service and its pages, read once at start.
#pragma once

#include <QString>
#include <QStringList>

#include <map>

namespace tavo {

// Keys of tavo.conf; the environment variable TAVO_<KEY in capitals> overrides each.
// None has a built-in value: a feature whose address is missing fails with its own message.
namespace setting {
inline constexpr const char* kHomePage = "home_page";
inline constexpr const char* kHelpPage = "help_page";
inline constexpr const char* kRegistrationPage = "registration_page";
inline constexpr const char* kSoundDownloadPage = "sound_download_page";
inline constexpr const char* kContactEmail = "contact_email";
inline constexpr const char* kCreditLine = "credit_line";
inline constexpr const char* kServiceBase = "service_base";     // https address of the scripts, ending in "/"
inline constexpr const char* kGuestbookPage = "guestbook_page"; // http address of the guestbook page's folder
inline constexpr const char* kDownloadPage = "download_page";
inline constexpr const char* kSupportEmail = "support_email";
inline constexpr const char* kCaCertificate =
    "ca_certificate"; // PEM file of a self-hosted service's authority
inline constexpr const char* kRequestTimeoutMs = "request_timeout_ms"; // 20000 when not set
inline constexpr const char* kHostName =
    "host_name"; // tavo-server's green in the player list, "Spieler4" when not set
inline constexpr const char* kConnectTimeoutMs = "connect_timeout_ms"; // 10000 when not set
// tavo-server's first pause before listing again (doubled up to 5 minutes), 15000 when not set,
// and how often it renews its listing, 600000 when not set.
inline constexpr const char* kListingRetryMs = "listing_retry_ms";
inline constexpr const char* kListingRenewMs = "listing_renew_ms";
// The window's language: "de", "en", or not set for the desktop's ("Einstellungen > Sprache").
inline constexpr const char* kLanguage = "language";
} // namespace setting

// Every key above, for telling a misspelt one.
const QStringList& KnownSettingKeys();

class CSettings {
public:
    // From `file` (INI) when given, else tavo.conf in the user's configuration directory; then the
    // environment.
    static CSettings Load(const QString& file = {});
    // Where Load() looks when no file is given.
    static QString DefaultFile();

    QString Value(const char* key) const;
    void Set(const char* key, const QString& value) { m_values[key] = value; }
    // Writes the key into the settings file it was loaded from (an empty value removes it) and takes
    // the value here as well, even where the environment gives the key (which counts again at the
    // next start); false when the file cannot be written. The rest of the file stays as it is, its
    // comments and order too.
    bool Store(const char* key, const QString& value);
    // The environment gives the key, so a value stored in the file counts only without it.
    bool FromEnvironment(const char* key) const;
    // The file Load() read and Store() writes.
    const QString& File() const { return m_file; }

private:
    std::map<QString, QString> m_values;
    QString m_file;
};

// For a feature whose web service address is not set: names the menu that sets it, in place of the
// message that blames the internet connection.
QString ServiceNotSetText(const QString& feature);

} // namespace tavo
