// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The shared context and the connection's TLS over memory buffers, fed from the Qt socket.
#include "webservice/tls.h"

#include <QFile>
#include <QMetaObject>
#include <QTcpSocket>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace tavo::webservice {

namespace {

// OpenSSL's last reason, as one line.
QString LastError() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return QStringLiteral("unknown error");
    const char* reason = ERR_reason_error_string(code);
    return reason ? QString::fromLatin1(reason) : QStringLiteral("error %1").arg(code);
}

constexpr long kSessionSeconds = 3600;
constexpr long kSessionCacheSize = 20480;
constexpr qint64 kChunk = 16 * 1024;
// Ticket keys: a name, a MAC key and an encryption key.
constexpr int kTicketKeysSize = 80;

} // namespace

std::shared_ptr<CTlsContext> CTlsContext::Load(const QString& certificateFile, const QString& keyFile,
                                               QString* error, const CTlsContext* previous) {
    ERR_clear_error();
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx) {
        *error = QStringLiteral("no TLS context: %1").arg(LastError());
        return nullptr;
    }
    std::shared_ptr<CTlsContext> context(new CTlsContext(ctx));
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    SSL_CTX_set_options(ctx, SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE);
    SSL_CTX_set_mode(ctx, SSL_MODE_RELEASE_BUFFERS);
    // The fast key exchanges first: with the server's preference OpenSSL would otherwise take P-384.
    SSL_CTX_set1_groups_list(ctx, "X25519:P-256:X448:P-384:P-521");
    // Resumption: the cache for TLS 1.2 session ids, tickets for the rest.
    SSL_CTX_set_session_cache_mode(ctx, SSL_SESS_CACHE_SERVER);
    SSL_CTX_sess_set_cache_size(ctx, kSessionCacheSize);
    SSL_CTX_set_timeout(ctx, kSessionSeconds);
    // One ticket a handshake: the game opens one connection at a time.
    SSL_CTX_set_num_tickets(ctx, 1);
    static const unsigned char kIdContext[] = "tavo-webservice";
    SSL_CTX_set_session_id_context(ctx, kIdContext, sizeof kIdContext - 1);
    if (previous) {
        unsigned char keys[kTicketKeysSize];
        if (SSL_CTX_get_tlsext_ticket_keys(previous->m_ctx, keys, sizeof keys) == 1)
            SSL_CTX_set_tlsext_ticket_keys(ctx, keys, sizeof keys);
        OPENSSL_cleanse(keys, sizeof keys);
    }
    const QByteArray chain = QFile::encodeName(certificateFile);
    const QByteArray key = QFile::encodeName(keyFile);
    if (SSL_CTX_use_certificate_chain_file(ctx, chain.constData()) != 1) {
        *error = QStringLiteral("cannot read the certificate %1: %2").arg(certificateFile, LastError());
        return nullptr;
    }
    // A key of another certificate would make every handshake fail, and nothing at start say why.
    const bool read = SSL_CTX_use_PrivateKey_file(ctx, key.constData(), SSL_FILETYPE_PEM) == 1;
    if (!read && ERR_GET_REASON(ERR_peek_last_error()) != X509_R_KEY_VALUES_MISMATCH) {
        *error = QStringLiteral("cannot read the key %1 (an RSA or EC key in PEM form): %2")
                     .arg(keyFile, LastError());
        return nullptr;
    }
    if (!read || SSL_CTX_check_private_key(ctx) != 1) {
        ERR_clear_error();
        *error =
            QStringLiteral("the key %1 does not belong to the certificate %2").arg(keyFile, certificateFile);
        return nullptr;
    }
    return context;
}

CTlsContext::~CTlsContext() {
    SSL_CTX_free(m_ctx);
}

CTransport::CTransport(QTcpSocket* socket, std::shared_ptr<CTlsContext> tls, QObject* parent)
    : QObject(parent), m_socket(socket), m_tls(std::move(tls)) {
    m_socket->setParent(this);
    // An answer and the closing alert behind it leave at once, not after the peer's delayed ACK.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(m_socket, &QTcpSocket::disconnected, this, &CTransport::disconnected);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &CTransport::errorOccurred);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &CTransport::bytesWritten);
    if (!m_tls) {
        connect(m_socket, &QTcpSocket::readyRead, this, &CTransport::readyRead);
        return;
    }
    m_ssl = SSL_new(m_tls->Native());
    m_in = BIO_new(BIO_s_mem());
    m_out = BIO_new(BIO_s_mem());
    BIO_set_mem_eof_return(m_in, -1); // an empty buffer means "wait", not the end
    SSL_set_bio(m_ssl, m_in, m_out);
    SSL_set_accept_state(m_ssl);
    connect(m_socket, &QTcpSocket::readyRead, this, &CTransport::Pump);
}

CTransport::~CTransport() {
    if (m_ssl)
        SSL_free(m_ssl); // and its two buffers
}

QAbstractSocket::SocketState CTransport::state() const {
    return m_socket->state();
}

qint64 CTransport::bytesAvailable() const {
    return m_ssl ? m_plain.size() : m_socket->bytesAvailable();
}

QByteArray CTransport::read(qint64 maxSize) {
    if (!m_ssl)
        return m_socket->read(maxSize);
    const QByteArray taken = m_plain.left(maxSize);
    m_plain.remove(0, taken.size());
    // Room again: what waits in the socket is decrypted on the next turn of the loop.
    if (m_socket->bytesAvailable() > 0 || BIO_ctrl_pending(m_in) > 0)
        SchedulePump();
    return taken;
}

qint64 CTransport::write(const QByteArray& data) {
    if (!m_ssl)
        return m_socket->write(data);
    if (!m_encrypted || m_failed || data.isEmpty())
        return m_failed ? -1 : 0;
    ERR_clear_error();
    // The buffer grows as needed, so each write takes all of it at once.
    const int written = SSL_write(m_ssl, data.constData(), static_cast<int>(data.size()));
    Flush();
    if (written <= 0) {
        Fail(LastError());
        return -1;
    }
    return written;
}

qint64 CTransport::bytesToWrite() const {
    return m_socket->bytesToWrite() + (m_out ? static_cast<qint64>(BIO_ctrl_pending(m_out)) : 0);
}

void CTransport::disconnectFromHost() {
    if (m_ssl && m_encrypted && !m_failed) {
        ERR_clear_error();
        SSL_shutdown(m_ssl);
        ERR_clear_error();
        Flush();
    }
    m_socket->disconnectFromHost();
}

void CTransport::abort() {
    m_socket->abort();
}

qintptr CTransport::socketDescriptor() const {
    return m_socket->socketDescriptor();
}

void CTransport::setReadBufferSize(qint64 size) {
    m_limit = size;
    m_socket->setReadBufferSize(size);
}

bool CTransport::IsResumed() const {
    return m_ssl && m_encrypted && SSL_session_reused(m_ssl) == 1;
}

void CTransport::SchedulePump() {
    if (m_pumpQueued)
        return;
    m_pumpQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_pumpQueued = false;
            Pump();
        },
        Qt::QueuedConnection);
}

// Ciphertext from the socket into the session, plaintext out of it, within the read limit.
void CTransport::Pump() {
    if (m_failed || m_pumping)
        return;
    m_pumping = true;
    const qsizetype before = m_plain.size();
    bool progress = true;
    while (progress && !m_failed) {
        progress = false;
        if (BIO_ctrl_pending(m_in) < static_cast<size_t>(kChunk) && m_socket->bytesAvailable() > 0) {
            const QByteArray raw = m_socket->read(kChunk);
            BIO_write(m_in, raw.constData(), static_cast<int>(raw.size()));
            progress = !raw.isEmpty();
        }
        ERR_clear_error();
        if (!m_encrypted) {
            const int done = SSL_do_handshake(m_ssl);
            Flush();
            if (done == 1) {
                m_encrypted = true;
                progress = true;
                emit encrypted();
                continue;
            }
            const int why = SSL_get_error(m_ssl, done);
            if (why != SSL_ERROR_WANT_READ && why != SSL_ERROR_WANT_WRITE)
                Fail(LastError());
            continue;
        }
        while (m_limit <= 0 || m_plain.size() < m_limit) {
            char buffer[kChunk];
            const int got = SSL_read(m_ssl, buffer, sizeof buffer);
            if (got > 0) {
                m_plain.append(buffer, got);
                progress = true;
                continue;
            }
            // A closing alert or a renegotiation attempt: the connection ends as if closed.
            const int why = SSL_get_error(m_ssl, got);
            if (why != SSL_ERROR_WANT_READ && why != SSL_ERROR_WANT_WRITE && why != SSL_ERROR_ZERO_RETURN)
                Fail(LastError());
            break;
        }
        Flush();
        if (m_limit > 0 && m_plain.size() >= m_limit)
            break;
    }
    m_pumping = false;
    if (m_plain.size() > before)
        emit readyRead();
}

void CTransport::Flush() {
    char buffer[kChunk];
    while (BIO_ctrl_pending(m_out) > 0) {
        const int got = BIO_read(m_out, buffer, sizeof buffer);
        if (got <= 0)
            break;
        m_socket->write(buffer, got);
    }
}

void CTransport::Fail(const QString& reason) {
    if (m_failed)
        return;
    m_failed = true;
    if (!m_encrypted)
        emit handshakeFailed(reason);
    else
        emit errorOccurred();
}

} // namespace tavo::webservice
