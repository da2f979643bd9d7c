// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// HTML of the guestbook and registration pages.
#include "webservice/pages.h"

#include "webservice/rules.h"

#include <QtGlobal>

#include <QCryptographicHash>
#include <QUrl>

namespace tavo::webservice {

namespace {

// The pages' one style block; the security policy allows it by its digest and nothing else inline.
const QString& Style() {
    // Document writes this string between the style tags with nothing added, and StyleDigest
    // hashes the same string, so an edit here changes both together. Even a space added around it
    // in Document would make the digest wrong and the browser drop the style.
    static const QString style = QStringLiteral(
        "body{font-family:Verdana,sans-serif;background:#f4f1e8;color:#1e2a3a;max-width:40em;margin:2em auto;"
        "padding:0 1em}h1{color:#942850}.entry{background:#fff;border:1px solid #ccc;border-radius:4px;"
        "padding:.6em;margin:.6em 0}.meta{color:#666;font-size:.85em}.notice{font-weight:bold}"
        "label{display:block;margin-top:.6em}input,textarea{width:100%;box-sizing:border-box}"
        "table{border-collapse:collapse}td,th{text-align:left;padding:.2em 1em .2em 0}");
    return style;
}

// The token stands inside a quoted attribute, so it is escaped like any other text. The field's
// name is what the posted form carries it under.
QString TokenField(const QString& token) {
    return QStringLiteral("<input type=\"hidden\" name=\"form_token\" value=\"") + EscapeHtml(token) +
           QStringLiteral("\">");
}

QString T(PageLanguage language, const char* german) {
    return PageText(language, german);
}

// Escapes the title but inserts the body as it is. Callers therefore pass the title as plain text
// and must have escaped everything from outside that they put into the body.
QByteArray Document(PageLanguage language, const QString& title, const QString& body) {
    return (QStringLiteral("<!DOCTYPE html>\n<html lang=\"") + LanguageCode(language) +
            QStringLiteral("\"><head><meta charset=\"utf-8\"><title>") + EscapeHtml(title) +
            QStringLiteral("</title><style>") + Style() + QStringLiteral("</style></head><body>") + body +
            QStringLiteral("</body></html>\n"))
        .toUtf8();
}

// Takes plain text and escapes it here, so a notice cannot carry markup. An empty one adds no
// paragraph at all.
QString Notice(const QString& notice) {
    if (notice.isEmpty())
        return {};
    return QStringLiteral("<p class=\"notice\">") + EscapeHtml(notice) + QStringLiteral("</p>");
}

// One pass over the text; with `lineBreaks` each LF (and CR LF) becomes <br>.
void AppendEscaped(QString& out, const QString& text, bool lineBreaks) {
    // Leaves room for an eighth more than the text, 900 characters for 800, so that a few entities
    // fit without growing the string again.
    out.reserve(out.size() + text.size() + text.size() / 8);
    const QChar* c = text.constData();
    const QChar* end = c + text.size();
    for (; c != end; ++c) {
        // Quotes are replaced as well as the angle brackets and the ampersand, so the result fits
        // a quoted attribute as well as element text. Each character is looked at once, which
        // keeps the ampersand of an entity just written from being escaped again.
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
            // The test for the end comes before the look at the next character. With line breaks
            // on, CR LF gives one <br>, while a CR on its own is copied unchanged.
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

// Writes straight into the page's body. The author stays on one line, while the message keeps its
// line breaks.
void AppendEntry(QString& out, const CGuestbook::Entry& entry) {
    out += QLatin1String("<div class=\"entry\"><div class=\"meta\">");
    AppendEscaped(out, entry.author, false);
    out += QLatin1String(" &middot; ");
    // Printed as it stands, without conversion, and labelled UTC below, so the entry's time must
    // already be in UTC.
    out += entry.created.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    out += QLatin1String(" UTC</div><div>");
    AppendEscaped(out, entry.text, true);
    out += QLatin1String("</div></div>");
}

} // namespace

QByteArray StyleDigest() {
    // Hashes the UTF-8 bytes, the same encoding Document sends; the browser compares its own
    // digest of the block with this one.
    return QCryptographicHash::hash(Style().toUtf8(), QCryptographicHash::Sha256).toBase64();
}

QString EscapeHtml(const QString& text) {
    QString out;
    AppendEscaped(out, text, false);
    return out;
}

QByteArray GuestbookPage(const QString& owner, const QList<CGuestbook::Entry>& entries, const QString& notice,
                         const QString& token, PageLanguage language) {
    // The owner's name goes in after translation, where the translated text has its %1. The title
    // is still unescaped here: the heading escapes it below and Document does so for the title
    // element.
    const QString title =
        T(language, QT_TRANSLATE_NOOP("tavo::webservice::Pages", "Gästebuch von %1")).arg(owner);
    QString body = QStringLiteral("<h1>") + EscapeHtml(title) + QStringLiteral("</h1>") + Notice(notice);
    if (entries.isEmpty())
        body += QStringLiteral("<p>") +
                T(language, QT_TRANSLATE_NOOP("tavo::webservice::Pages", "Noch keine Einträge.")) +
                QStringLiteral("</p>");
    for (const CGuestbook::Entry& entry : entries)
        AppendEntry(body, entry);
    // Two encodings for two layers: percent-encoding keeps a space or ampersand in the name inside
    // the one query value, and EscapeHtml then fits the address into the attribute.
    // Percent-encoded text is plain ASCII, so fromLatin1 loses nothing.
    const QString action =
        QStringLiteral("tavo_showgb.php?name=") + QString::fromLatin1(QUrl::toPercentEncoding(owner));
    // The form is opened here and closed by the translated text. Translations go in as markup,
    // unescaped, so they must keep the tags, the field names and both placeholders.
    body += QStringLiteral("<h2>") + T(language, QT_TRANSLATE_NOOP("tavo::webservice::Pages", "Eintragen")) +
            QStringLiteral("</h2><form method=\"post\" action=\"") + EscapeHtml(action) +
            QStringLiteral("\">") + TokenField(token) +
            T(language,
              QT_TRANSLATE_NOOP("tavo::webservice::Pages",
                                "<label>Dein Name <input name=\"author\" required maxlength=\"%1\"></label>"
                                "<label>Nachricht <textarea name=\"text\" rows=\"5\" required "
                                "maxlength=\"%2\"></textarea></label><p><button "
                                "type=\"submit\">Eintragen</button></p></form>"))
                .arg(kAuthorMax)
                .arg(kEntryMax);
    return Document(language, title, body);
}

QByteArray UnknownPlayerPage(PageLanguage language) {
    // A fixed text with nothing from the request in it, so it can go into the heading without
    // escaping.
    const QString title = T(language, QT_TRANSLATE_NOOP("tavo::webservice::Pages", "Gästebuch"));
    return Document(language, title,
                    QStringLiteral("<h1>") + title + QStringLiteral("</h1><p>") +
                        T(language, QT_TRANSLATE_NOOP("tavo::webservice::Pages",
                                                      "Diesen registrierten Nicknamen gibt es nicht.")) +
                        QStringLiteral("</p>"));
}

QByteArray RegistrationPage(const QString& notice, bool done, const QString& token, PageLanguage language) {
    const QString title = T(language, QT_TRANSLATE_NOOP("tavo::webservice::Pages", "TAVO-Registrierung"));
    QString body = QStringLiteral("<h1>") + title + QStringLiteral("</h1>") + Notice(notice);
    // Once done, the page holds only the heading and the notice. Each placeholder is filled
    // wherever it occurs, so the limits in the sentence and in the input fields cannot differ. The
    // token field is filled in last, so that a percent sign and digit in it are not taken for a
    // placeholder by a later arg.
    if (!done)
        body +=
            T(language, QT_TRANSLATE_NOOP(
                            "tavo::webservice::Pages",
                            "<p>Der Nickname besteht aus %1 bis %2 Buchstaben (A-Z, a-z) und Ziffern; das "
                            "Kennwort hat %3 bis %4 Zeichen. Groß- und Kleinschreibung zählen beim "
                            "Anmelden.</p><form method=\"post\" action=\"register\">%5"
                            "<label>Nickname <input name=\"name\" required minlength=\"%1\" "
                            "maxlength=\"%2\" pattern=\"[A-Za-z0-9]+\"></label>"
                            "<label>Kennwort <input type=\"password\" name=\"pass\" required "
                            "minlength=\"%3\" maxlength=\"%4\"></label>"
                            "<label>Kennwort wiederholen <input type=\"password\" name=\"pass2\" "
                            "required minlength=\"%3\" maxlength=\"%4\"></label>"
                            "<p><button type=\"submit\">Registrieren</button></p></form>"))
                .arg(kNickMin)
                .arg(kNickMax)
                .arg(kPasswordMin)
                .arg(kPasswordMax)
                .arg(TokenField(token));
    return Document(language, title, body);
}

QByteArray RegistrationClosedPage(PageLanguage language) {
    const QString title = T(language, QT_TRANSLATE_NOOP("tavo::webservice::Pages", "TAVO-Registrierung"));
    return Document(
        language, title,
        QStringLiteral("<h1>") + title + QStringLiteral("</h1><p>") +
            T(language, QT_TRANSLATE_NOOP("tavo::webservice::Pages", "Die Registrierung ist geschlossen.")) +
            QStringLiteral("</p>"));
}

QByteArray UnavailablePage(PageLanguage language) {
    // Needs no data beyond the language, so it can be made while the database fails; CReply sends
    // it with status 503 in place of the answer.
    return Document(
        language, QStringLiteral("TAVO"),
        QStringLiteral("<h1>TAVO</h1><p>") +
            T(language, QT_TRANSLATE_NOOP("tavo::webservice::Pages",
                                          "Der Dienst ist gerade nicht erreichbar. Bitte versuche es "
                                          "später wieder.")) +
            QStringLiteral("</p>"));
}

QByteArray IndexPage(bool registrationOpen, PageLanguage language) {
    // The list opened here is closed inside the translated text below, so a translation has to
    // keep the closing tag.
    QString body = QStringLiteral("<h1>TAVO</h1><ul>");
    if (registrationOpen)
        body += QStringLiteral("<li><a href=\"register\">") +
                T(language, QT_TRANSLATE_NOOP("tavo::webservice::Pages", "Registrieren")) +
                QStringLiteral("</a></li>");
    // The form uses GET, so the nickname arrives as the name parameter of tavo_showgb.php, the
    // same address the guestbook's own form posts to.
    body += T(language, QT_TRANSLATE_NOOP("tavo::webservice::Pages",
                                          "<li><a href=\"servers\">Öffentliche Server</a></li></ul>"
                                          "<h2>Gästebuch</h2><form method=\"get\" action=\"tavo_showgb.php\">"
                                          "<label>Nickname <input name=\"name\" required maxlength=\"%1\" "
                                          "pattern=\"[A-Za-z0-9]+\"></label><p><button "
                                          "type=\"submit\">Öffnen</button></p></form>"))
                .arg(kNickFieldMax);
    return Document(language, QStringLiteral("TAVO"), body);
}

QByteArray ServerListPage(const QList<ListedServer>& servers, PageLanguage language) {
    const QString title = T(language, QT_TRANSLATE_NOOP("tavo::webservice::Pages", "Öffentliche Server"));
    QString body = QStringLiteral("<h1>") + title + QStringLiteral("</h1>");
    if (servers.isEmpty()) {
        body += QStringLiteral("<p>") +
                T(language, QT_TRANSLATE_NOOP("tavo::webservice::Pages",
                                              "Im Moment ist kein öffentlicher Server eingetragen.")) +
                QStringLiteral("</p>");
    } else {
        // The translated text opens the table and writes its header row; the closing tag follows
        // after the loop. An empty list gets a sentence instead of a bare header.
        body += T(language, QT_TRANSLATE_NOOP("tavo::webservice::Pages",
                                              "<table><tr><th>Server</th><th>Adresse</th></tr>"));
        for (const ListedServer& server : servers) {
            body += QLatin1String("<tr><td>");
            // Name and address are both treated as outside text and escaped directly into the
            // body, without a temporary string for each cell.
            AppendEscaped(body, server.name, false);
            body += QLatin1String("</td><td>");
            AppendEscaped(body, server.address, false);
            body += QLatin1String("</td></tr>");
        }
        body += QStringLiteral("</table>");
    }
    // The relative link leads to the directory the page is served from, so it holds under a path
    // prefix too.
    body += QStringLiteral("<p><a href=\".\">TAVO</a></p>");
    return Document(language, title, body);
}

} // namespace tavo::webservice
