// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The keys and values tavo-server checks.
#include "server/settingscheck.h"

#include "net/wire.h"

#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace tavo::server {

namespace {

// Checks the settings and collects all findings instead of stopping at the first. CheckSettings
// warns about unknown keys from the file itself, then tests the values of the CSettings it is
// given, where an empty value counts as not set. IsPositiveNumber holds for whole numbers from 1
// up that fit an int.
bool IsPositiveNumber(const QString& text) {
    bool ok = false;
    return text.toInt(&ok) > 0 && ok;
}

} // namespace

SettingsFindings CheckSettings(const QString& file, const CSettings& settings, const ServerConfig& config) {
    SettingsFindings found;
    // Without a file there are no keys to warn about, but the values below are still tested.
    if (QFileInfo::exists(file)) {
        const QSettings ini(file, QSettings::IniFormat);
        for (const QString& key : ini.allKeys())
            if (!KnownSettingKeys().contains(key))
                found.warnings << QStringLiteral("%1: %2 is a key neither the game nor tavo-server knows")
                                      .arg(file, key);
    }
    const QString host = settings.Value(setting::kHostName);
    if (!host.isEmpty() && !net::IsValidNickname(host.toStdString()))
        found.errors << QStringLiteral("host_name wants 2 to 19 letters and digits");
    const QString base = settings.Value(setting::kServiceBase);
    // StrictMode makes a malformed address invalid; the tolerant default would try to repair it.
    const QUrl url(base, QUrl::StrictMode);
    if (!base.isEmpty() && (!url.isValid() || url.scheme() != QLatin1String("https") ||
                            url.host().isEmpty() || !base.endsWith(QLatin1Char('/'))))
        found.errors << QStringLiteral("service_base wants an https address ending in /");
    // Here the command line and the settings must agree: a public name is of no use without an
    // address to list it at.
    if (base.isEmpty() && !config.publicName.isEmpty())
        found.errors << QStringLiteral(
            "--public needs the web service's address: service_base in the settings "
            "or TAVO_SERVICE_BASE");
    for (const char* key : {setting::kRequestTimeoutMs, setting::kConnectTimeoutMs, setting::kListingRetryMs,
                            setting::kListingRenewMs})
        if (!settings.Value(key).isEmpty() && !IsPositiveNumber(settings.Value(key)))
            found.errors << QStringLiteral("%1 wants a number of milliseconds").arg(QLatin1String(key));
    const QString ca = settings.Value(setting::kCaCertificate);
    // isReadable() is also false for a missing file, so one test covers both cases.
    if (!ca.isEmpty() && !QFileInfo(ca).isReadable())
        found.errors << QStringLiteral("ca_certificate %1 cannot be read").arg(ca);
    return found;
}

} // namespace tavo::server
