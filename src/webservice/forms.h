// The pages a person uses: the registration form and a player's guestbook with its signing form.
#pragma once

#include "webservice/handlers.h"

class QHttpServerRequest;
class QThreadPool;

namespace tavo::webservice {

class CForms : public QObject {
    Q_OBJECT
public:
    CForms(Stores stores, const Config& config, QThreadPool& pool);

    void Registration(const QHttpServerRequest& request, const ReplyPtr& reply);
    void Guestbook(const QHttpServerRequest& request, const ReplyPtr& reply);

private:
    void Register(const QHttpServerRequest& request, const ReplyPtr& reply);
    void Sign(const QHttpServerRequest& request, const QString& owner, const ReplyPtr& reply);

    Stores m_stores;
    const Config& m_config;
    QThreadPool& m_pool;
    int m_pendingRegistrations = 0;
};

} // namespace tavo::webservice
