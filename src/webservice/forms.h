// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The pages a person uses: the registration form and a player's guestbook with its signing form.
#pragma once

#include "webservice/handlers.h"

#include <QCache>

#include <array>

class QThreadPool;

namespace tavo::webservice {

class CForms : public QObject {
    Q_OBJECT
public:
    CForms(Stores stores, const Config& config, QThreadPool& pool);

    void Registration(const CHttpRequest& request, const ReplyPtr& reply);
    void Guestbook(const CHttpRequest& request, const ReplyPtr& reply);
    // The front page, and the public servers as a page, made from the list the game reads.
    void Index(const CHttpRequest& request, const ReplyPtr& reply);
    void Servers(const CHttpRequest& request, const ReplyPtr& reply);
    // Registrations waiting for their hash.
    int PendingRegistrations() const { return m_pendingRegistrations; }

    // With other instances on one database: their tokens fit here and the other way round, and a
    // cached page lives no longer than two seconds, since a signature may reach another instance.
    void ShareWithInstances(const QByteArray& formSecret);
    const QByteArray& FormSecret() const { return m_formSecret; }

private:
    void Register(const CHttpRequest& request, const ReplyPtr& reply);
    void Sign(const CHttpRequest& request, const QString& owner, const ReplyPtr& reply);
    void Forget(const QString& owner);
    // Forms carry a token that only this service makes, for that form, so that no other site can
    // post them.
    QString FormToken(const QString& form) const;
    bool FormFits(const CHttpRequest& request, const QString& form, const QString& token) const;
    QString RegistrationToken() const;
    QString BookToken(const QString& owner) const;

    struct CachedPage {
        QByteArray html;
        qint64 rendered = 0;
    };

    Stores m_stores;
    const Config& m_config;
    QThreadPool& m_pool;
    int m_pendingRegistrations = 0;
    // Each registered owner's page as last rendered, by its language and the exact name asked for, until a
    // signature changes it; the cost is in KiB.
    QCache<QString, CachedPage> m_pages;
    QByteArray m_formSecret;
    bool m_shared = false;
    QByteArray m_serversFrom;                // the list the page below was made from
    std::array<QByteArray, 2> m_serversPage; // German and English
};

} // namespace tavo::webservice
