// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Registration and guestbook requests; the HTML itself is in pages.cpp.
#include "webservice/forms.h"

#include "online/servicecontract.h"
#include "webservice/accounts.h"
#include "webservice/guestbook.h"
#include "webservice/limits.h"
#include "webservice/listings.h"
#include "webservice/log.h"
#include "webservice/pages.h"
#include "webservice/rules.h"
#include "webservice/secrets.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QThreadPool>
#include <QUrl>
#include <QtConcurrent>

namespace tavo::webservice {

namespace {

// Answers people's browsers: registration, guestbooks with their signing form, the front page and
// the server list. Registration and Guestbook take GET and POST alike and hand a POST on to
// Register or Sign, which store something only when the form brings a token that FormToken made
// for that very form. A password is hashed on the thread pool, and the answer follows in this
// object's thread. Guestbook pages are cached with the token inside them, so the cache depends on
// the token's age and on the secret, and a signature drops the book's pages through Forget.
constexpr int kMaxPendingRegistrations = 16;
constexpr int kPageCacheKiB = 32 * 1024;
// A form's token is good for two hours; a kept page gets a fresh one after one.
constexpr qint64 kTokenSeconds = 7200;
constexpr qint64 kTokenRenewSeconds = 3600;
constexpr qint64 kSharedPageSeconds = 2; // in whole seconds: younger than two seconds
const QString kRegistrationForm = QStringLiteral("register");
// Only marked for translation here: PageText looks it up in the language of each request.
const char* const kStaleForm = QT_TRANSLATE_NOOP(
    "tavo::webservice::Pages",
    "Das Formular ist abgelaufen oder kam nicht von dieser Seite. Bitte lade die Seite neu.");

// Lower case, so that a token from the page of "Anna" also fits a post to "anna": both are one
// book.
QString BookForm(const QString& owner) {
    return QStringLiteral("guestbook ") + owner.toLower();
}

// The origin a browser names when it posts: it must be the page's own, if named at all.
bool FromThisSite(const CHttpRequest& request) {
    const QByteArray origin = request.header("origin");
    if (origin.isEmpty())
        return true;
    // With the scheme "https" the separator is at 5, and what follows from 8 on, host and port,
    // must equal the Host header. An origin of "null" has no separator and is refused. The scheme
    // itself is not compared.
    const qsizetype scheme = origin.indexOf("://");
    return scheme > 0 && origin.mid(scheme + 3) == request.header("host");
}

QString Key(const char* key) {
    return QString::fromLatin1(key);
}

// A guestbook page as kept, by its owner's name as asked for and its language.
QString PageKey(const QString& owner, PageLanguage language) {
    return LanguageCode(language) + QLatin1Char(':') + owner;
}

bool IsPost(const CHttpRequest& request) {
    return request.method() == CHttpRequest::Method::Post;
}

} // namespace

// The configuration and the pool are kept by reference and must outlive this object.
CForms::CForms(Stores stores, const Config& config, QThreadPool& pool)
    : m_stores(stores), m_config(config), m_pool(pool), m_pages(kPageCacheKiB) {
    // Without ShareWithInstances each start draws its own secret, so forms handed out before a
    // restart no longer fit after it.
    m_formSecret.resize(32);
    for (char& byte : m_formSecret)
        byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
}

void CForms::ShareWithInstances(const QByteArray& formSecret) {
    m_formSecret = formSecret;
    m_shared = true;
    // The kept pages hold tokens made with the former secret, which FormFits would now refuse.
    m_pages.clear();
}

// The time it was made and a keyed digest of the form's name and that time: only this service makes
// it, and only for that form.
QString CForms::FormToken(const QString& form) const {
    // In hexadecimal: 1700000000 becomes "6553f100". The digits travel openly in the token, and
    // the digest keeps them from being changed.
    const QByteArray issued = QByteArray::number(QDateTime::currentSecsSinceEpoch(), 16);
    const QByteArray mac = QMessageAuthenticationCode::hash(form.toUtf8() + ' ' + issued, m_formSecret,
                                                            QCryptographicHash::Sha256);
    return QString::fromLatin1(issued + '.' +
                               mac.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool CForms::FormFits(const CHttpRequest& request, const QString& form, const QString& token) const {
    // Neither the hexadecimal time nor the URL form of base64 contains a dot, so the first one is
    // the border. Up to 16 digits are let through, as many as 64 bits need; a value too large for
    // qint64 clears `ok` below.
    const qsizetype dot = token.indexOf(QLatin1Char('.'));
    if (!FromThisSite(request) || dot <= 0 || dot > 16)
        return false;
    bool ok = false;
    const qint64 issued = token.left(dot).toLongLong(&ok, 16);
    const qint64 age = QDateTime::currentSecsSinceEpoch() - issued;
    // A token issued at 1000 fits up to and including 8200. One dated ahead of this clock is
    // refused as well.
    if (!ok || age < 0 || age > kTokenSeconds)
        return false;
    // Computed over the digits as they were sent, not over the parsed number, and with the name of
    // the form expected here, so a registration token does not open a guestbook.
    const QByteArray mac = QMessageAuthenticationCode::hash(form.toUtf8() + ' ' + token.left(dot).toLatin1(),
                                                            m_formSecret, QCryptographicHash::Sha256);
    return ConstantTimeEqual(
        QByteArray::fromBase64(token.mid(dot + 1).toLatin1(), QByteArray::Base64UrlEncoding), mac);
}

QString CForms::RegistrationToken() const {
    return FormToken(kRegistrationForm);
}

QString CForms::BookToken(const QString& owner) const {
    return FormToken(BookForm(owner));
}

void CForms::Registration(const CHttpRequest& request, const ReplyPtr& reply) {
    // Comes before the split into GET and POST, so a form loaded while registration was open is
    // refused too.
    if (!m_config.registrationOpen)
        return reply->Html(RegistrationClosedPage(reply->Language()), Status::Forbidden);
    if (!ParseQuery(request, {}))
        return reply->Error(Status::BadRequest);
    if (IsPost(request))
        return Register(request, reply);
    reply->Html(RegistrationPage({}, false, RegistrationToken(), reply->Language()));
}

void CForms::Register(const CHttpRequest& request, const ReplyPtr& reply) {
    const PageLanguage language = reply->Language();
    // Each refusal carries the form with a new token, so the player can correct it and send it
    // again without reloading.
    const auto page = [this, language](const char* notice, bool done = false) {
        return RegistrationPage(PageText(language, notice), done, RegistrationToken(), language);
    };
    const auto form = ParseForm(request, {Key("name"), Key("pass"), Key("pass2"), Key("form_token")});
    if (!form)
        return reply->Html(
            page(QT_TRANSLATE_NOOP("tavo::webservice::Pages", "Das Formular war unvollständig.")),
            Status::BadRequest);
    // Before any look at the name, so that a post without a fitting token learns nothing about
    // which names exist.
    if (!FormFits(request, kRegistrationForm, form->value("form_token")))
        return reply->Html(page(kStaleForm), Status::Forbidden);
    const QString name = form->value("name");
    const QString password = form->value("pass");
    QString problem;
    // The first rule broken gives the only message. The question to the account store comes last,
    // after the checks that need no lookup.
    if (!IsNickname(name) || IsDefaultName(name))
        problem =
            PageText(language, QT_TRANSLATE_NOOP("tavo::webservice::Pages",
                                                 "Der Nickname muss aus %1 bis %2 Buchstaben (A-Z, a-z) "
                                                 "und Ziffern bestehen."))
                .arg(kNickMin)
                .arg(kNickMax);
    else if (password.size() < kPasswordMin || password.size() > kPasswordMax)
        problem = PageText(language, QT_TRANSLATE_NOOP("tavo::webservice::Pages",
                                                       "Das Kennwort muss %1 bis %2 Zeichen lang sein."))
                      .arg(kPasswordMin)
                      .arg(kPasswordMax);
    else if (password != form->value("pass2"))
        problem = PageText(language, QT_TRANSLATE_NOOP("tavo::webservice::Pages",
                                                       "Die beiden Kennwörter stimmen nicht überein."));
    else if (m_stores.accounts.Exists(name))
        problem = PageText(language,
                           QT_TRANSLATE_NOOP("tavo::webservice::Pages", "Diesen Nickname gibt es schon."));
    if (!problem.isEmpty())
        return reply->Html(RegistrationPage(problem, false, RegistrationToken(), language),
                           Status::UnprocessableEntity);
    const QString address = PeerAddress(request);
    // Only asked here; it is counted once the account has been added, so a mistyped form costs the
    // player nothing.
    if (!m_stores.limits.Allows(CLimits::Kind::RegistrationsPerAddress, address))
        return reply->Html(page(QT_TRANSLATE_NOOP("tavo::webservice::Pages",
                                                  "Von dieser Adresse wurden in der letzten Stunde zu viele "
                                                  "Nicknamen registriert. Bitte versuche es später wieder.")),
                           Status::TooManyRequests);
    // Hashing is slow on purpose. With 16 under way the next one is turned away rather than
    // queued.
    if (m_pendingRegistrations >= kMaxPendingRegistrations)
        return reply->Error(Status::ServiceUnavailable);
    ++m_pendingRegistrations;
    const int iterations = m_config.pbkdf2Iterations;
    // The worker gets copies and touches no member. The continuation has `this` as its context and
    // therefore runs in this object's thread, where it may change the counter and use the stores.
    QtConcurrent::run(&m_pool, [password, iterations] {
        return HashPassword(password, iterations);
    }).then(this, [this, reply, name, address, language](const PasswordHash& hash) {
        // First and on every path: a count not given back would take one of the 16 places for
        // good.
        --m_pendingRegistrations;
        reply->Resume();
        // The name may have been taken while the hash was being computed, so Exists is answered
        // here a second time.
        switch (m_stores.accounts.AddHashed(name, hash, false)) {
        case CAccounts::AddResult::Added:
            m_stores.limits.Count(CLimits::Kind::RegistrationsPerAddress, address);
            qCInfo(lcService).noquote() << "registered" << name;
            return reply->Html(RegistrationPage(
                PageText(language,
                         QT_TRANSLATE_NOOP("tavo::webservice::Pages",
                                           "Willkommen, %1! Du kannst Dich jetzt im Spiel anmelden."))
                    .arg(name),
                true, RegistrationToken(), language));
        case CAccounts::AddResult::Exists:
            return reply->Html(
                RegistrationPage(PageText(language, QT_TRANSLATE_NOOP("tavo::webservice::Pages",
                                                                      "Diesen Nickname gibt es schon.")),
                                 false, RegistrationToken(), language),
                Status::UnprocessableEntity);
        case CAccounts::AddResult::Invalid:
        case CAccounts::AddResult::Failed:
            if (reply->StorageFailed())
                return reply->Unavailable(true);
            return reply->Error(Status::InternalServerError);
        }
    });
}

void CForms::Guestbook(const CHttpRequest& request, const ReplyPtr& reply) {
    const auto fields = ParseQuery(request, {Key("name")});
    if (!fields || !IsPlainName(fields->value("name"), 1, kNickFieldMax))
        return reply->Error(Status::BadRequest);
    const QString owner = fields->value("name");
    const PageLanguage language = reply->Language();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // A kept page is answered without asking the database. Only pages of registered owners get
    // into the cache, since others return before the insert below.
    if (!IsPost(request)) {
        // Kept until signed, or until its form's token grows old.
        const CachedPage* page = m_pages.object(PageKey(owner, language));
        // A page aged 3599 seconds is still served, and its token then holds for another 3601:
        // whoever opens it has more than an hour to sign.
        if (page && now - page->rendered < (m_shared ? kSharedPageSeconds : kTokenRenewSeconds))
            return reply->Html(page->html);
    }
    if (!m_stores.accounts.IsRegistered(owner))
        return reply->Html(UnknownPlayerPage(language), Status::NotFound);
    if (IsPost(request))
        return Sign(request, owner, reply);
    // `now` was read before the token is made, so the page never counts as younger than its token.
    auto page = std::make_unique<CachedPage>(CachedPage{
        GuestbookPage(owner, m_stores.guestbook.Entries(owner), {}, BookToken(owner), language), now});
    // Answered before the insert: the cache takes ownership and may delete a page at once if it
    // costs more than the whole limit.
    reply->Html(page->html);
    // In KiB, plus one so that no page is free: 5000 bytes cost 4 + 1 = 5.
    const auto cost = static_cast<qsizetype>(page->html.size() / 1024 + 1);
    m_pages.insert(PageKey(owner, language), page.release(), cost);
}

// A book is one for all spellings of its owner's name, in every language.
void CForms::Forget(const QString& owner) {
    // A copy of the keys, so that removing pages does not disturb the loop. Everything after a
    // key's first colon is the owner's name.
    const QList<QString> keys = m_pages.keys();
    for (const QString& key : keys)
        if (key.section(QLatin1Char(':'), 1).compare(owner, Qt::CaseInsensitive) == 0)
            m_pages.remove(key);
}

void CForms::Sign(const CHttpRequest& request, const QString& owner, const ReplyPtr& reply) {
    const QString address = PeerAddress(request);
    // One limit for the book, however the owner's name is written in the request.
    const QString book = owner.toLower();
    const PageLanguage language = reply->Language();
    // Rendered afresh with a new token and never cached, since it carries a notice meant for one
    // visitor. It captures by reference and must not outlive this call.
    const auto page = [&](const QString& notice) {
        return GuestbookPage(owner, m_stores.guestbook.Entries(owner), notice, BookToken(owner), language);
    };
    if (!m_stores.limits.Allows(CLimits::Kind::EntriesPerAddress, address) ||
        !m_stores.limits.Allows(CLimits::Kind::EntriesPerBook, book))
        return reply->Html(
            page(PageText(language, QT_TRANSLATE_NOOP("tavo::webservice::Pages",
                                                      "Es wurden gerade zu viele Einträge "
                                                      "geschrieben. Bitte versuche es später wieder."))),
            Status::TooManyRequests);
    const auto form = ParseForm(request, {Key("author"), Key("text"), Key("form_token")});
    // An incomplete form skips this test, having no token to read, and gets the notice below
    // instead.
    if (form && !FormFits(request, BookForm(owner), form->value("form_token")))
        return reply->Html(page(PageText(language, kStaleForm)), Status::Forbidden);
    if (!form || !m_stores.guestbook.Add(owner, form->value("author"), form->value("text"))) {
        const QString notice =
            PageText(language, QT_TRANSLATE_NOOP("tavo::webservice::Pages",
                                                 "Der Eintrag braucht einen Namen (bis %1 "
                                                 "Zeichen) und eine Nachricht (bis %2 Zeichen)."))
                .arg(kAuthorMax)
                .arg(kEntryMax);
        return reply->Html(page(notice), Status::BadRequest);
    }
    // Only an entry that was added counts, against both the address and the book.
    m_stores.limits.Count(CLimits::Kind::EntriesPerAddress, address);
    m_stores.limits.Count(CLimits::Kind::EntriesPerBook, book);
    // Before the redirect, or the browser would be sent back to a kept page without the new entry.
    Forget(owner);
    // Back to the page by GET, so that reloading it does not sign twice.
    reply->Redirect("tavo_showgb.php?name=" + QUrl::toPercentEncoding(owner));
}

void CForms::Index(const CHttpRequest& request, const ReplyPtr& reply) {
    if (!ParseQuery(request, {}))
        return reply->Error(Status::BadRequest);
    const bool english = reply->Language() == PageLanguage::English;
    // Each page is made once, at the first request. Both sets exist because the setting is read
    // anew each time.
    static const QByteArray open[] = {IndexPage(true), IndexPage(true, PageLanguage::English)};
    static const QByteArray closed[] = {IndexPage(false), IndexPage(false, PageLanguage::English)};
    reply->Html((m_config.registrationOpen ? open : closed)[english ? 1 : 0]);
}

void CForms::Servers(const CHttpRequest& request, const ReplyPtr& reply) {
    if (!ParseQuery(request, {}))
        return reply->Error(Status::BadRequest);
    const QByteArray shown = m_stores.listings.Show();
    // Before the comparison below, so that the outcome of a failed read never replaces the page
    // made from a good list.
    if (reply->StorageFailed())
        return reply->Unavailable(true);
    // Made anew only when the list changed: the list is shared, not copied, while it stays the same.
    if (!shown.isSharedWith(m_serversFrom)) {
        QList<ListedServer> servers;
        if (shown != Bytes(service::kShowEmpty))
            for (const QByteArray& entry : shown.split('_')) {
                // Only the first dash separates: "a-b-c" gives "a" and "b-c". An entry without a
                // dash, or with nothing before it, is left out.
                const qsizetype dash = entry.indexOf('-');
                if (dash > 0)
                    servers.append(
                        {QString::fromLatin1(entry.left(dash)), QString::fromLatin1(entry.mid(dash + 1))});
            }
        // Both languages together, because m_serversFrom stands for the two of them.
        m_serversPage = {ServerListPage(servers), ServerListPage(servers, PageLanguage::English)};
        m_serversFrom = shown;
    }
    reply->Html(m_serversPage[reply->Language() == PageLanguage::English ? 1 : 0]);
}

} // namespace tavo::webservice
