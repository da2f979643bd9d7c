// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading queries and forms strictly, and answering requests, also after the handler has returned.
#pragma once

#include "webservice/httpserver.h"
#include "webservice/pagelanguage.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

namespace tavo::webservice {

class CDatabase;
class CMetrics;

// Longer queries are refused before any of their values is looked at.
inline constexpr qsizetype kMaxQueryBytes = 2048;
inline constexpr qsizetype kMaxFormBytes = 8192;

using Fields = QHash<QString, QString>;

// The decoded values of exactly `keys`: nothing when a key is missing, repeated or unknown,
// or when the raw text is longer than `maxBytes`.
std::optional<Fields> ParseQuery(const CHttpRequest& request, const QStringList& keys);
// The first value of `key` in the request's query, as QUrlQuery::queryItemValue() gives it.
QString QueryValue(const CHttpRequest& request, const QString& key);
// The same for an application/x-www-form-urlencoded body.
std::optional<Fields> ParseForm(const CHttpRequest& request, const QStringList& keys);

QByteArray Bytes(std::string_view text);

// What an answer is counted under and checked against.
struct ReplyContext {
    QString route; // the script or page, for the metrics
    CMetrics* metrics = nullptr;
    // When a statement fails while the request is handled, the answer is 503: the stored rows
    // were not read, so no answer built from them may look like one.
    const CDatabase* db = nullptr;
    // The language of the pages the answer may be, as the browser asked.
    PageLanguage language = PageLanguage::German;
};

// An answer that may be sent later; dropped when the connection has gone meanwhile.
class CReply {
public:
    CReply(CHttpResponder responder, QString what, ReplyContext context = {});
    CReply(const CReply&) = delete;
    CReply& operator=(const CReply&) = delete;

    void Text(const QByteArray& body, Status status = Status::Ok);
    void Html(const QByteArray& body, Status status = Status::Ok);
    void Redirect(const QByteArray& location);
    void Error(Status status);
    // 405 for a method the resource does not take, naming those it does (`allow`, such as "GET").
    void NotAllowed(const QByteArray& allow);
    // Answers 503 with the kind of body the request expects.
    void Unavailable(bool html = false);

    PageLanguage Language() const { return m_context.language; }
    // Whether a statement failed since the request came in or since Resume.
    bool StorageFailed() const;
    // Where the handling goes on after a wait (a hash, a probe): other requests' failures meanwhile
    // are not this one's.
    void Resume();

private:
    bool Usable(Status status);
    bool Diverted(Status status, bool html);

    CHttpResponder m_responder;
    QString m_what; // method, path and peer, for the log
    ReplyContext m_context;
    quint64 m_failuresAtStart = 0;
    bool m_sent = false;
};

} // namespace tavo::webservice
