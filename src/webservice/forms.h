// The pages a person uses: the registration form and a player's guestbook with its signing form.
#pragma once

#include "webservice/handlers.h"

#include <QCache>

class QThreadPool;

namespace tavo::webservice {

class CForms : public QObject {
    Q_OBJECT
public:
    CForms(Stores stores, const Config& config, QThreadPool& pool);

    void Registration(const CHttpRequest& request, const ReplyPtr& reply);
    void Guestbook(const CHttpRequest& request, const ReplyPtr& reply);

private:
    void Register(const CHttpRequest& request, const ReplyPtr& reply);
    void Sign(const CHttpRequest& request, const QString& owner, const ReplyPtr& reply);
    void Forget(const QString& owner);

    Stores m_stores;
    const Config& m_config;
    QThreadPool& m_pool;
    int m_pendingRegistrations = 0;
    // Each registered owner's page as last rendered, by the exact name asked for, until a signature
    // changes it; the cost is in KiB.
    QCache<QString, QByteArray> m_pages;
};

} // namespace tavo::webservice
