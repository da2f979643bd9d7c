// Registration and guestbook requests; the HTML itself is in pages.cpp.
#include "webservice/forms.h"

#include "webservice/accounts.h"
#include "webservice/guestbook.h"
#include "webservice/log.h"
#include "webservice/pages.h"
#include "webservice/rules.h"

#include <QThreadPool>
#include <QUrl>
#include <QtConcurrent>

namespace tavo::webservice {

namespace {

constexpr int kMaxPendingRegistrations = 16;
constexpr int kPageCacheKiB = 32 * 1024;

QString Key(const char* key) {
    return QString::fromLatin1(key);
}

bool IsPost(const CHttpRequest& request) {
    return request.method() == CHttpRequest::Method::Post;
}

} // namespace

CForms::CForms(Stores stores, const Config& config, QThreadPool& pool)
    : m_stores(stores), m_config(config), m_pool(pool), m_pages(kPageCacheKiB) {}

void CForms::Registration(const CHttpRequest& request, const ReplyPtr& reply) {
    if (!m_config.registrationOpen)
        return reply->Html(RegistrationClosedPage(), Status::Forbidden);
    if (!ParseQuery(request, {}))
        return reply->Error(Status::BadRequest);
    if (IsPost(request))
        return Register(request, reply);
    reply->Html(RegistrationPage({}, false));
}

void CForms::Register(const CHttpRequest& request, const ReplyPtr& reply) {
    const auto form = ParseForm(request, {Key("name"), Key("pass"), Key("pass2")});
    if (!form)
        return reply->Html(RegistrationPage(QStringLiteral("Das Formular war unvollständig."), false),
                           Status::BadRequest);
    const QString name = form->value("name");
    const QString password = form->value("pass");
    QString problem;
    if (!IsNickname(name) || IsDefaultName(name))
        problem =
            QStringLiteral("Der Nickname muss aus %1 bis %2 Buchstaben (A-Z, a-z) und Ziffern bestehen.")
                .arg(kNickMin)
                .arg(kNickMax);
    else if (password.size() < kPasswordMin || password.size() > kPasswordMax)
        problem = QStringLiteral("Das Kennwort muss %1 bis %2 Zeichen lang sein.")
                      .arg(kPasswordMin)
                      .arg(kPasswordMax);
    else if (password != form->value("pass2"))
        problem = QStringLiteral("Die beiden Kennwörter stimmen nicht überein.");
    else if (m_stores.accounts.Exists(name))
        problem = QStringLiteral("Diesen Nickname gibt es schon.");
    if (!problem.isEmpty())
        return reply->Html(RegistrationPage(problem, false), Status::UnprocessableEntity);
    if (m_pendingRegistrations >= kMaxPendingRegistrations)
        return reply->Error(Status::ServiceUnavailable);
    ++m_pendingRegistrations;
    const int iterations = m_config.pbkdf2Iterations;
    QtConcurrent::run(&m_pool, [password, iterations] {
        return HashPassword(password, iterations);
    }).then(this, [this, reply, name](const PasswordHash& hash) {
        --m_pendingRegistrations;
        switch (m_stores.accounts.AddHashed(name, hash, false)) {
        case CAccounts::AddResult::Added:
            qCInfo(lcService).noquote() << "registered" << name;
            return reply->Html(RegistrationPage(
                QStringLiteral("Willkommen, %1! Du kannst Dich jetzt im Spiel anmelden.").arg(name), true));
        case CAccounts::AddResult::Exists:
            return reply->Html(RegistrationPage(QStringLiteral("Diesen Nickname gibt es schon."), false),
                               Status::UnprocessableEntity);
        case CAccounts::AddResult::Invalid:
        case CAccounts::AddResult::Failed:
            return reply->Error(Status::InternalServerError);
        }
    });
}

void CForms::Guestbook(const CHttpRequest& request, const ReplyPtr& reply) {
    const auto fields = ParseQuery(request, {Key("name")});
    if (!fields || !IsPlainName(fields->value("name"), 1, kNickFieldMax))
        return reply->Error(Status::BadRequest);
    const QString owner = fields->value("name");
    if (!IsPost(request)) {
        if (const QByteArray* page = m_pages.object(owner))
            return reply->Html(*page);
    }
    if (!m_stores.accounts.IsRegistered(owner))
        return reply->Html(UnknownPlayerPage(), Status::NotFound);
    if (IsPost(request))
        return Sign(request, owner, reply);
    auto page = std::make_unique<QByteArray>(GuestbookPage(owner, m_stores.guestbook.Entries(owner), {}));
    reply->Html(*page);
    const auto cost = static_cast<qsizetype>(page->size() / 1024 + 1);
    m_pages.insert(owner, page.release(), cost);
}

// A book is one for all spellings of its owner's name.
void CForms::Forget(const QString& owner) {
    const QList<QString> keys = m_pages.keys();
    for (const QString& key : keys)
        if (key.compare(owner, Qt::CaseInsensitive) == 0)
            m_pages.remove(key);
}

void CForms::Sign(const CHttpRequest& request, const QString& owner, const ReplyPtr& reply) {
    const auto form = ParseForm(request, {Key("author"), Key("text")});
    if (!form || !m_stores.guestbook.Add(owner, form->value("author"), form->value("text"))) {
        const QString notice = QStringLiteral("Der Eintrag braucht einen Namen (bis %1 Zeichen) und eine "
                                              "Nachricht (bis %2 Zeichen).")
                                   .arg(kAuthorMax)
                                   .arg(kEntryMax);
        return reply->Html(GuestbookPage(owner, m_stores.guestbook.Entries(owner), notice),
                           Status::BadRequest);
    }
    Forget(owner);
    // Back to the page by GET, so that reloading it does not sign twice.
    reply->Redirect("tavo_showgb.php?name=" + QUrl::toPercentEncoding(owner));
}

} // namespace tavo::webservice
