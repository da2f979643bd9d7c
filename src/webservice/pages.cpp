// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// HTML of the guestbook and registration pages.
#include "webservice/pages.h"

#include "webservice/rules.h"

#include <QCryptographicHash>
#include <QUrl>

namespace tavo::webservice {

namespace {

// The pages' one style block; the security policy allows it by its digest and nothing else inline.
const QString& Style() {
    static const QString style = QStringLiteral(
        "body{font-family:Verdana,sans-serif;background:#f4f1e8;color:#1e2a3a;max-width:40em;margin:2em auto;"
        "padding:0 1em}h1{color:#942850}.entry{background:#fff;border:1px solid #ccc;border-radius:4px;"
        "padding:.6em;margin:.6em 0}.meta{color:#666;font-size:.85em}.notice{font-weight:bold}"
        "label{display:block;margin-top:.6em}input,textarea{width:100%;box-sizing:border-box}"
        "table{border-collapse:collapse}td,th{text-align:left;padding:.2em 1em .2em 0}");
    return style;
}

QString TokenField(const QString& token) {
    return QStringLiteral("<input type=\"hidden\" name=\"form_token\" value=\"") + EscapeHtml(token) +
           QStringLiteral("\">");
}

QByteArray Document(const QString& title, const QString& body) {
    return (QStringLiteral("<!DOCTYPE html>\n<html lang=\"de\"><head><meta charset=\"utf-8\"><title>") +
            EscapeHtml(title) + QStringLiteral("</title><style>") + Style() +
            QStringLiteral("</style></head><body>") + body + QStringLiteral("</body></html>\n"))
        .toUtf8();
}

QString Notice(const QString& notice) {
    if (notice.isEmpty())
        return {};
    return QStringLiteral("<p class=\"notice\">") + EscapeHtml(notice) + QStringLiteral("</p>");
}

// One pass over the text; with `lineBreaks` each LF (and CR LF) becomes <br>.
void AppendEscaped(QString& out, const QString& text, bool lineBreaks) {
    out.reserve(out.size() + text.size() + text.size() / 8);
    const QChar* c = text.constData();
    const QChar* end = c + text.size();
    for (; c != end; ++c) {
        switch (c->unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'\'':
            out += QLatin1String("&#39;");
            break;
        case u'\r':
            if (!lineBreaks || c + 1 == end || c[1] != QLatin1Char('\n'))
                out += *c; // CR LF is one break, written for its LF
            break;
        case u'\n':
            if (lineBreaks)
                out += QLatin1String("<br>");
            else
                out += *c;
            break;
        default:
            out += *c;
        }
    }
}

void AppendEntry(QString& out, const CGuestbook::Entry& entry) {
    out += QLatin1String("<div class=\"entry\"><div class=\"meta\">");
    AppendEscaped(out, entry.author, false);
    out += QLatin1String(" &middot; ");
    out += entry.created.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    out += QLatin1String(" UTC</div><div>");
    AppendEscaped(out, entry.text, true);
    out += QLatin1String("</div></div>");
}

} // namespace

QByteArray StyleDigest() {
    return QCryptographicHash::hash(Style().toUtf8(), QCryptographicHash::Sha256).toBase64();
}

QString EscapeHtml(const QString& text) {
    QString out;
    AppendEscaped(out, text, false);
    return out;
}

QByteArray GuestbookPage(const QString& owner, const QList<CGuestbook::Entry>& entries, const QString& notice,
                         const QString& token) {
    const QString title = QStringLiteral("Gästebuch von ") + owner;
    QString body = QStringLiteral("<h1>") + EscapeHtml(title) + QStringLiteral("</h1>") + Notice(notice);
    if (entries.isEmpty())
        body += QStringLiteral("<p>Noch keine Einträge.</p>");
    for (const CGuestbook::Entry& entry : entries)
        AppendEntry(body, entry);
    const QString action =
        QStringLiteral("tavo_showgb.php?name=") + QString::fromLatin1(QUrl::toPercentEncoding(owner));
    body += QStringLiteral("<h2>Eintragen</h2><form method=\"post\" action=\"") + EscapeHtml(action) +
            QStringLiteral("\">") + TokenField(token) +
            QStringLiteral("<label>Dein Name <input name=\"author\" required maxlength=\"%1\"></label>"
                           "<label>Nachricht <textarea name=\"text\" rows=\"5\" required maxlength=\"%2\">"
                           "</textarea></label><p><button type=\"submit\">Eintragen</button></p></form>")
                .arg(kAuthorMax)
                .arg(kEntryMax);
    return Document(title, body);
}

QByteArray UnknownPlayerPage() {
    return Document(QStringLiteral("Gästebuch"),
                    QStringLiteral("<h1>Gästebuch</h1><p>Diesen registrierten Nicknamen gibt es nicht.</p>"));
}

QByteArray RegistrationPage(const QString& notice, bool done, const QString& token) {
    QString body = QStringLiteral("<h1>TAVO-Registrierung</h1>") + Notice(notice);
    if (!done)
        body +=
            QStringLiteral(
                "<p>Der Nickname besteht aus %1 bis %2 Buchstaben (A-Z, a-z) und Ziffern; das Kennwort hat "
                "%3 bis %4 Zeichen. Groß- und Kleinschreibung zählen beim Anmelden.</p>"
                "<form method=\"post\" action=\"register\">%5"
                "<label>Nickname <input name=\"name\" required minlength=\"%1\" maxlength=\"%2\" "
                "pattern=\"[A-Za-z0-9]+\"></label>"
                "<label>Kennwort <input type=\"password\" name=\"pass\" required minlength=\"%3\" "
                "maxlength=\"%4\"></label>"
                "<label>Kennwort wiederholen <input type=\"password\" name=\"pass2\" required "
                "minlength=\"%3\" maxlength=\"%4\"></label>"
                "<p><button type=\"submit\">Registrieren</button></p></form>")
                .arg(kNickMin)
                .arg(kNickMax)
                .arg(kPasswordMin)
                .arg(kPasswordMax)
                .arg(TokenField(token));
    return Document(QStringLiteral("TAVO-Registrierung"), body);
}

QByteArray RegistrationClosedPage() {
    return Document(QStringLiteral("TAVO-Registrierung"),
                    QStringLiteral("<h1>TAVO-Registrierung</h1><p>Die Registrierung ist geschlossen.</p>"));
}

QByteArray UnavailablePage() {
    return Document(
        QStringLiteral("TAVO"),
        QStringLiteral("<h1>TAVO</h1><p>Der Dienst ist gerade nicht erreichbar. Bitte versuche es "
                       "später wieder.</p>"));
}

QByteArray IndexPage(bool registrationOpen) {
    QString body = QStringLiteral("<h1>TAVO</h1><ul>");
    if (registrationOpen)
        body += QStringLiteral("<li><a href=\"register\">Registrieren</a></li>");
    body += QStringLiteral("<li><a href=\"servers\">Öffentliche Server</a></li></ul>"
                           "<h2>Gästebuch</h2><form method=\"get\" action=\"tavo_showgb.php\">"
                           "<label>Nickname <input name=\"name\" required maxlength=\"%1\" "
                           "pattern=\"[A-Za-z0-9]+\"></label><p><button type=\"submit\">Öffnen</button></p>"
                           "</form>")
                .arg(kNickFieldMax);
    return Document(QStringLiteral("TAVO"), body);
}

QByteArray ServerListPage(const QList<ListedServer>& servers) {
    QString body = QStringLiteral("<h1>Öffentliche Server</h1>");
    if (servers.isEmpty()) {
        body += QStringLiteral("<p>Im Moment ist kein öffentlicher Server eingetragen.</p>");
    } else {
        body += QStringLiteral("<table><tr><th>Server</th><th>Adresse</th></tr>");
        for (const ListedServer& server : servers) {
            body += QLatin1String("<tr><td>");
            AppendEscaped(body, server.name, false);
            body += QLatin1String("</td><td>");
            AppendEscaped(body, server.address, false);
            body += QLatin1String("</td></tr>");
        }
        body += QStringLiteral("</table>");
    }
    body += QStringLiteral("<p><a href=\".\">TAVO</a></p>");
    return Document(QStringLiteral("Öffentliche Server"), body);
}

} // namespace tavo::webservice
