// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Query and form parsing, and the answers with their headers.
#include "webservice/reply.h"

#include "webservice/database.h"
#include "webservice/log.h"
#include "webservice/metrics.h"
#include "webservice/pages.h"

#include <QUrlQuery>

namespace tavo::webservice {

namespace {

// The text begins with none of the characters the game reads as success.
const QByteArray kErrorBody = "Error";

// The key=value items of a query with nothing encoded, split as QUrlQuery splits them; an item
// without "=" has a value without data. Stops when visit returns false, and says whether it ran to the end.
template <typename Visit> bool EachPlainItem(QByteArrayView text, Visit visit) {
    for (qsizetype from = 0; from < text.size();) {
        qsizetype amp = text.indexOf('&', from);
        if (amp < 0)
            amp = text.size();
        const QByteArrayView item = text.sliced(from, amp - from);
        const qsizetype equals = item.indexOf('=');
        if (!visit(equals < 0 ? item : item.first(equals),
                   equals < 0 ? QByteArrayView() : item.sliced(equals + 1)))
            return false;
        from = amp + 1;
    }
    return true;
}

// A missing value stays null, as QUrlQuery gives it; an empty one is empty.
QString Latin1OrNull(QByteArrayView value) {
    return value.data() ? QString::fromLatin1(value) : QString();
}

std::optional<Fields> ParseEncoded(const QByteArray& raw, qsizetype maxBytes, const QStringList& keys,
                                   bool plusIsSpace) {
    if (raw.size() > maxBytes)
        return std::nullopt;
    Fields fields;
    const auto take = [&](QString key, QString value) {
        if (!keys.contains(key) || fields.contains(key))
            return false;
        fields.insert(std::move(key), std::move(value));
        return true;
    };
    if (IsPlainUrlText(raw) && !(plusIsSpace && raw.contains('+'))) {
        if (!EachPlainItem(raw, [&](QByteArrayView key, QByteArrayView value) {
                return take(QString::fromLatin1(key), Latin1OrNull(value));
            }))
            return std::nullopt;
    } else {
        QByteArray text = raw;
        if (plusIsSpace)
            text.replace('+', ' ');
        const QUrlQuery query(QString::fromLatin1(text));
        for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
            if (!take(key, value))
                return std::nullopt;
    }
    if (fields.size() != keys.size())
        return std::nullopt;
    return fields;
}

// No scripts, no frames around the pages, forms posted only back here, the one style block only.
const QByteArray& SecurityPolicy() {
    // Built at the first HTML answer and then kept; the style it is derived from is constant too.
    static const QByteArray policy = "default-src 'none'; style-src 'sha256-" + StyleDigest() +
                                     "'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'";
    return policy;
}

} // namespace

std::optional<Fields> ParseQuery(const CHttpRequest& request, const QStringList& keys) {
    return ParseEncoded(request.query(), kMaxQueryBytes, keys, false);
}

QString QueryValue(const CHttpRequest& request, const QString& key) {
    const QByteArray& query = request.query();
    if (!IsPlainUrlText(query))
        return QUrlQuery(request.url()).queryItemValue(key);
    QString found;
    EachPlainItem(query, [&](QByteArrayView name, QByteArrayView value) {
        if (QLatin1String(name) != key)
            return true;
        found = Latin1OrNull(value);
        return false;
    });
    return found;
}

std::optional<Fields> ParseForm(const CHttpRequest& request, const QStringList& keys) {
    return ParseEncoded(request.body(), kMaxFormBytes, keys, true);
}

// Copies the characters by length, so the view needs no terminating zero and may end before the
// result does.
QByteArray Bytes(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

CReply::CReply(CHttpResponder responder, QString what, ReplyContext context)
    : m_responder(std::move(responder)), m_what(std::move(what)), m_context(std::move(context)) {
    Resume();
}

bool CReply::StorageFailed() const {
    return m_context.db && m_context.db->Failures() != m_failuresAtStart;
}

void CReply::Resume() {
    if (m_context.db)
        m_failuresAtStart = m_context.db->Failures();
}

// An answer made while the database failed is replaced by 503.
bool CReply::Diverted(Status status, bool html) {
    if (m_sent || static_cast<int>(status) >= 500 || !StorageFailed())
        return false;
    Unavailable(html);
    return true;
}

void CReply::Unavailable(bool html) {
    if (html)
        Html(UnavailablePage(m_context.language), Status::ServiceUnavailable);
    else
        Error(Status::ServiceUnavailable);
}

bool CReply::Usable(Status status) {
    if (m_sent)
        return false;
    m_sent = true;
    if (m_context.metrics)
        m_context.metrics->CountRequest(m_context.route.isEmpty() ? QStringLiteral("other") : m_context.route,
                                        static_cast<int>(status));
    if (!m_responder.IsOpen()) {
        qCInfo(lcService).noquote() << m_what << "gone before the answer";
        return false;
    }
    if (lcService().isInfoEnabled()) {
        QByteArray line = m_what.toUtf8();
        line.append(' ').append(QByteArray::number(static_cast<int>(status)));
        LogInfo(line);
    }
    return true;
}

void CReply::Text(const QByteArray& body, Status status) {
    static const HttpHeaders headers = {{"Content-Type", "text/plain"}, {"Cache-Control", "no-store"}};
    if (!Diverted(status, false) && Usable(status))
        m_responder.Write(status, headers, body);
}

void CReply::Html(const QByteArray& body, Status status) {
    static const HttpHeaders headers = {{"Content-Type", "text/html; charset=utf-8"},
                                        {"Cache-Control", "no-store"},
                                        {"Content-Security-Policy", SecurityPolicy()},
                                        {"X-Content-Type-Options", "nosniff"},
                                        {"X-Frame-Options", "DENY"},
                                        // Not no-referrer: browsers then post our own forms with
                                        // "Origin: null", which the forms refuse as another site's.
                                        {"Referrer-Policy", "same-origin"}};
    if (!Diverted(status, true) && Usable(status))
        m_responder.Write(status, headers, body);
}

void CReply::Redirect(const QByteArray& location) {
    if (!Diverted(Status::SeeOther, true) && Usable(Status::SeeOther))
        m_responder.Write(Status::SeeOther, {{"Location", location}, {"Content-Type", "text/plain"}},
                          QByteArray());
}

void CReply::Error(Status status) {
    Text(kErrorBody, status);
}

void CReply::NotAllowed(const QByteArray& allow) {
    if (Usable(Status::MethodNotAllowed))
        m_responder.Write(Status::MethodNotAllowed,
                          {{"Allow", allow}, {"Content-Type", "text/plain"}, {"Cache-Control", "no-store"}},
                          kErrorBody);
}

} // namespace tavo::webservice
