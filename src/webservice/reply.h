// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading queries and forms strictly, and answering requests, also after the handler has returned.
#pragma once

#include "webservice/httpserver.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

namespace tavo::webservice {

// Longer queries are refused before any of their values is looked at.
inline constexpr qsizetype kMaxQueryBytes = 2048;
inline constexpr qsizetype kMaxFormBytes = 8192;

using Fields = QHash<QString, QString>;

// The decoded values of exactly `keys`: nothing when a key is missing, repeated or unknown,
// or when the raw text is longer than `maxBytes`.
std::optional<Fields> ParseQuery(const CHttpRequest& request, const QStringList& keys);
// The same for an application/x-www-form-urlencoded body.
std::optional<Fields> ParseForm(const CHttpRequest& request, const QStringList& keys);

QByteArray Bytes(std::string_view text);

// An answer that may be sent later; dropped when the connection has gone meanwhile.
class CReply {
public:
    CReply(CHttpResponder responder, QString what);
    CReply(const CReply&) = delete;
    CReply& operator=(const CReply&) = delete;

    void Text(const QByteArray& body, Status status = Status::Ok);
    void Html(const QByteArray& body, Status status = Status::Ok);
    void Redirect(const QByteArray& location);
    void Error(Status status);
    // 405 for a method the resource does not take, naming those it does (`allow`, such as "GET").
    void NotAllowed(const QByteArray& allow);

private:
    bool Usable(Status status);

    CHttpResponder m_responder;
    QString m_what; // method, path and peer, for the log
    bool m_sent = false;
};

} // namespace tavo::webservice
