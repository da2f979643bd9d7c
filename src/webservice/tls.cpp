// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The shared context, and the connection's bytes on its socket: OpenSSL reads and writes the socket
// through a small BIO of our own, so that no byte passes through a buffer between the two.
#include "webservice/tls.h"

#include <QFile>
#include <QMetaObject>
#include <QSocketNotifier>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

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
// What one read takes at most; a TLS record's plaintext.
constexpr qint64 kChunk = 16 * 1024;
// A record's worth of plaintext per SSL_write: each record leaves as it is made.
constexpr qint64 kRecord = 16 * 1024;
// Buffers handed to the kernel in one call.
constexpr int kParts = 16;
// Records are gathered up to this much before they go to the kernel in one call: one send and one
// wake-up of the peer for several records.
constexpr qsizetype kCipherBatch = 64 * 1024;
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
    // Idle connections hold no record buffers; a write that waited is retried from the same queue.
    SSL_CTX_set_mode(ctx, SSL_MODE_RELEASE_BUFFERS | SSL_MODE_ENABLE_PARTIAL_WRITE |
                              SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    // No read-ahead: a record leaves the kernel only when it is read, and its buffer goes back once it
    // is taken whole, so that a connection that is not being served holds no record buffer.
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

// The socket under a connection's TLS session: send and recv on its descriptor, no signal on a closed
// peer, and the transport told of the peer's end and of errors.
struct SocketBio {
    static BIO_METHOD* Method() {
        static BIO_METHOD* const method = [] {
            BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "tavo socket");
            BIO_meth_set_write_ex(m, &SocketBio::Write);
            BIO_meth_set_read_ex(m, &SocketBio::Read);
            BIO_meth_set_ctrl(m, &SocketBio::Control);
            return m;
        }();
        return method;
    }

    static bool Retry() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }

    static int Write(BIO* bio, const char* data, size_t size, size_t* written) {
        auto* transport = static_cast<CTransport*>(BIO_get_data(bio));
        BIO_clear_retry_flags(bio);
        if (transport->m_gathering) {
            if (transport->CipherPending() >= kCipherBatch && !transport->FlushCipher())
                return 0;
            if (transport->CipherPending() >= kCipherBatch) {
                BIO_set_retry_write(bio);
                return 0;
            }
            transport->m_cipher.append(data, static_cast<qsizetype>(size));
            *written = size;
            return 1;
        }
        const ssize_t sent = ::send(transport->m_fd, data, size, MSG_NOSIGNAL);
        if (sent >= 0) {
            *written = static_cast<size_t>(sent);
            return 1;
        }
        if (Retry())
            BIO_set_retry_write(bio);
        else
            transport->m_socketError = true;
        return 0;
    }

    static int Read(BIO* bio, char* data, size_t size, size_t* read) {
        auto* transport = static_cast<CTransport*>(BIO_get_data(bio));
        BIO_clear_retry_flags(bio);
        const ssize_t got = ::recv(transport->m_fd, data, size, 0);
        if (got > 0) {
            *read = static_cast<size_t>(got);
            return 1;
        }
        if (got == 0)
            transport->m_eof = true;
        else if (Retry())
            BIO_set_retry_read(bio);
        else
            transport->m_socketError = true;
        return 0;
    }

    static long Control(BIO* bio, int command, long, void*) {
        switch (command) {
        case BIO_CTRL_FLUSH:
            return 1; // every write went to the kernel already
        case BIO_CTRL_EOF:
            return static_cast<CTransport*>(BIO_get_data(bio))->m_eof ? 1 : 0;
        default:
            return 0;
        }
    }
};

CTransport::CTransport(qintptr descriptor, std::shared_ptr<CTlsContext> tls, QObject* parent)
    : QObject(parent), m_fd(static_cast<int>(descriptor)), m_tls(std::move(tls)),
      m_readNotifier(new QSocketNotifier(descriptor, QSocketNotifier::Read, this)),
      m_writeNotifier(new QSocketNotifier(descriptor, QSocketNotifier::Write, this)) {
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) == 0)
        ::fcntl(m_fd, F_SETFL, flags | O_NONBLOCK);
    // An answer and the closing alert behind it leave at once, not after the peer's delayed ACK.
    const int one = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    m_writeNotifier->setEnabled(false);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &CTransport::Pump);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &CTransport::WriteReady);
    if (!m_tls)
        return;
    m_ssl = SSL_new(m_tls->Native());
    BIO* bio = m_ssl ? BIO_new(SocketBio::Method()) : nullptr;
    if (!bio) {
        m_readNotifier->setEnabled(false);
        QMetaObject::invokeMethod(
            this, [this] { Fail(LastError()); }, Qt::QueuedConnection);
        return;
    }
    BIO_set_data(bio, this);
    BIO_set_init(bio, 1);
    SSL_set_bio(m_ssl, bio, bio); // one reference for both directions
    SSL_set_accept_state(m_ssl);
}

CTransport::~CTransport() {
    CloseNow();
    if (m_ssl)
        SSL_free(m_ssl); // and its BIO
}

bool CTransport::HasUnread() const {
    if (!m_read.isEmpty() || (m_ssl && SSL_has_pending(m_ssl) == 1))
        return true;
    int unread = 0;
    return m_fd >= 0 && ::ioctl(m_fd, FIONREAD, &unread) == 0 && unread > 0;
}

QByteArray CTransport::read(qint64 maxSize) {
    QByteArray taken;
    if (maxSize >= m_read.size()) {
        taken = std::exchange(m_read, QByteArray()); // no buffer kept between requests
    } else {
        taken = m_read.left(maxSize);
        m_read.remove(0, maxSize);
    }
    // Room again: what OpenSSL holds decrypted is taken on the next turn of the loop, what the kernel
    // holds when the socket says so.
    if (m_ssl && m_state == QAbstractSocket::ConnectedState && SSL_has_pending(m_ssl) == 1)
        SchedulePump();
    UpdateNotifiers();
    return taken;
}

qint64 CTransport::bytesToWrite() const {
    return m_queued + CipherPending();
}

bool CTransport::HasRoom() {
    if (m_fd < 0 || m_state != QAbstractSocket::ConnectedState || m_failed)
        return true; // nothing to wait for
    if (Idle()) {
        // An error counts as room: the next read or write finds it.
        pollfd socket{m_fd, POLLOUT, 0};
        if (::poll(&socket, 1, 0) != 0)
            return true;
    }
    m_awaitRoom = true;
    UpdateNotifiers();
    return false;
}

bool CTransport::Queue(const QByteArray& data) {
    if (data.isEmpty() || m_state != QAbstractSocket::ConnectedState || m_failed || (m_ssl && !m_encrypted))
        return false;
    m_queue.push_back(data);
    m_queued += data.size();
    return true;
}

void CTransport::write(const QByteArray& data) {
    if (Queue(data))
        Flush();
}

void CTransport::write(const QByteArray& head, const QByteArray& body) {
    const bool queued = Queue(head);
    if (Queue(body) || queued)
        Flush();
}

void CTransport::Flush() {
    // Behind bytes that wait for the kernel it waits too.
    if (!m_kernelFull && !Send()) {
        // Told on the next turn of the loop: the caller is in the middle of its answer.
        CloseNow();
        QMetaObject::invokeMethod(
            this,
            [this] {
                emit errorOccurred();
                emit disconnected();
            },
            Qt::QueuedConnection);
        return;
    }
    UpdateNotifiers();
}

void CTransport::disconnectFromHost() {
    if (m_state == QAbstractSocket::UnconnectedState)
        return;
    m_state = QAbstractSocket::ClosingState;
    if (!Idle()) {
        UpdateNotifiers();
        return;
    }
    if (m_ssl && m_encrypted && !m_failed) {
        ERR_clear_error();
        SSL_shutdown(m_ssl); // the closing alert, after the last answer
        ERR_clear_error();
    }
    CloseNow();
    emit disconnected();
}

void CTransport::abort() {
    m_queue.clear();
    m_queued = 0;
    m_sent = 0;
    m_cipher = QByteArray();
    m_cipherSent = 0;
    CloseNow();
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

// The handshake, then plaintext out of the socket, within the read limit.
void CTransport::Pump() {
    if (m_pumping || m_state != QAbstractSocket::ConnectedState || m_failed)
        return;
    m_pumping = true;
    m_pumpWantsWrite = false;
    const qsizetype before = m_read.size();
    bool more = !m_ssl || m_encrypted || Handshake();
    char buffer[kChunk];
    while (more && m_state == QAbstractSocket::ConnectedState) {
        qint64 room = m_limit > 0 ? std::min<qint64>(kChunk, m_limit - m_read.size()) : kChunk;
        // A record begun is taken whole beyond the limit: its plaintext costs less than its buffer.
        if (room <= 0 && m_ssl)
            room = std::min<qint64>(kChunk, SSL_pending(m_ssl));
        if (room <= 0)
            break;
        more = m_ssl ? ReadTls(buffer, room) : ReadPlain(buffer, room);
    }
    m_pumping = false;
    UpdateNotifiers();
    if (m_read.size() > before && m_state == QAbstractSocket::ConnectedState)
        emit readyRead();
    // The last requests are read first; the peer's end or a broken socket ends the connection.
    if ((m_eof || m_socketError) && m_state != QAbstractSocket::UnconnectedState)
        Closed();
}

bool CTransport::Handshake() {
    ERR_clear_error();
    const int done = SSL_do_handshake(m_ssl);
    if (done == 1) {
        m_encrypted = true;
        emit encrypted();
        return m_state == QAbstractSocket::ConnectedState;
    }
    const int why = SSL_get_error(m_ssl, done);
    m_pumpWantsWrite = why == SSL_ERROR_WANT_WRITE;
    if (why != SSL_ERROR_WANT_READ && why != SSL_ERROR_WANT_WRITE && !m_eof && !m_socketError)
        Fail(LastError());
    return false;
}

// True while there may be more to read at once.
bool CTransport::ReadPlain(char* buffer, qint64 size) {
    const ssize_t got = ::recv(m_fd, buffer, static_cast<size_t>(size), 0);
    if (got > 0) {
        m_read.append(buffer, got);
        return got == size; // a short read emptied the kernel's buffer
    }
    if (got == 0)
        m_eof = true;
    else if (!SocketBio::Retry())
        m_socketError = true;
    return false;
}

bool CTransport::ReadTls(char* buffer, qint64 size) {
    ERR_clear_error();
    const int got = SSL_read(m_ssl, buffer, static_cast<int>(size));
    if (got > 0) {
        m_read.append(buffer, got);
        return SSL_has_pending(m_ssl) == 1;
    }
    const int why = SSL_get_error(m_ssl, got);
    // A closing alert ends the connection as the peer's end does; a renegotiation attempt or a broken
    // record fails it.
    if (why == SSL_ERROR_ZERO_RETURN)
        m_eof = true;
    else if (why == SSL_ERROR_WANT_WRITE)
        m_pumpWantsWrite = true;
    else if (why != SSL_ERROR_WANT_READ && !m_eof && !m_socketError)
        Fail(LastError());
    return false;
}

bool CTransport::Send() {
    m_kernelFull = false;
    return m_ssl ? SendTls() : SendPlain();
}

bool CTransport::SendPlain() {
    while (!m_queue.empty()) {
        iovec parts[kParts];
        int count = 0;
        size_t offered = 0;
        for (auto chunk = m_queue.begin(); chunk != m_queue.end() && count < kParts; ++chunk, ++count) {
            const qint64 skip = count == 0 ? m_sent : 0;
            parts[count].iov_base = const_cast<char*>(chunk->constData() + skip);
            parts[count].iov_len = static_cast<size_t>(chunk->size() - skip);
            offered += parts[count].iov_len;
        }
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = static_cast<size_t>(count);
        const ssize_t sent = ::sendmsg(m_fd, &message, MSG_NOSIGNAL);
        if (sent < 0) {
            if (!SocketBio::Retry())
                return false;
            m_kernelFull = true;
            return true;
        }
        Consume(sent);
        if (static_cast<size_t>(sent) < offered) {
            m_kernelFull = true; // the kernel took what it had room for
            return true;
        }
    }
    return true;
}

// Encrypts what is queued into records gathered for the kernel, a batch at a time.
bool CTransport::SendTls() {
    if (!FlushCipher())
        return false;
    if (m_kernelFull)
        return true;
    m_gathering = true;
    bool ok = true;
    while (!m_queue.empty()) {
        const QByteArray& front = m_queue.front();
        const int size = static_cast<int>(std::min<qint64>(front.size() - m_sent, kRecord));
        ERR_clear_error();
        const int written = SSL_write(m_ssl, front.constData() + m_sent, size);
        if (written > 0) {
            Consume(written);
            continue;
        }
        // The kernel is full (tried again with the same bytes), or the session waits for the peer.
        const int why = SSL_get_error(m_ssl, written);
        ok = !m_socketError && (why == SSL_ERROR_WANT_WRITE || why == SSL_ERROR_WANT_READ);
        ERR_clear_error();
        break;
    }
    m_gathering = false;
    return ok && FlushCipher();
}

qint64 CTransport::CipherPending() const {
    return m_cipher.size() - m_cipherSent;
}

bool CTransport::FlushCipher() {
    while (CipherPending() > 0) {
        const ssize_t sent = ::send(m_fd, m_cipher.constData() + m_cipherSent,
                                    static_cast<size_t>(CipherPending()), MSG_NOSIGNAL);
        if (sent < 0 && !SocketBio::Retry()) {
            m_socketError = true;
            return false;
        }
        if (sent > 0)
            m_cipherSent += sent;
        if (sent < 0 || CipherPending() > 0) {
            // The rest waits for room in the kernel in a buffer of its own size: a peer that takes
            // nothing leaves no batch's worth of capacity behind.
            m_cipher = m_cipher.mid(m_cipherSent);
            m_cipherSent = 0;
            m_kernelFull = true;
            return true;
        }
    }
    // An idle connection keeps no buffer.
    if (m_queue.empty())
        m_cipher = QByteArray();
    else
        m_cipher.resize(0);
    m_cipherSent = 0;
    return true;
}

bool CTransport::Idle() const {
    return m_queue.empty() && CipherPending() == 0;
}

void CTransport::Consume(qint64 bytes) {
    m_queued -= bytes;
    while (bytes > 0) {
        const qint64 left = m_queue.front().size() - m_sent;
        if (bytes < left) {
            m_sent += bytes;
            return;
        }
        bytes -= left;
        m_sent = 0;
        m_queue.pop_front();
    }
}

void CTransport::WriteReady() {
    if (m_state == QAbstractSocket::UnconnectedState)
        return;
    const bool awaited = std::exchange(m_awaitRoom, false);
    if (m_pumpWantsWrite) {
        Pump();
        if (m_state == QAbstractSocket::UnconnectedState)
            return;
    }
    const qint64 before = bytesToWrite();
    if (!Idle() && !Send())
        return Closed(true);
    UpdateNotifiers();
    if (Idle() && m_state == QAbstractSocket::ClosingState)
        return disconnectFromHost();
    if (bytesToWrite() < before || awaited)
        emit bytesWritten();
}

void CTransport::Closed(bool failed) {
    CloseNow();
    if (failed || m_socketError)
        emit errorOccurred();
    emit disconnected();
}

void CTransport::CloseNow() {
    m_state = QAbstractSocket::UnconnectedState;
    if (m_fd < 0)
        return;
    // Off before the descriptor goes, so that no poll is made on a closed one.
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    ::close(m_fd);
    m_fd = -1;
}

void CTransport::UpdateNotifiers() {
    if (m_fd < 0)
        return;
    const bool reading = m_state == QAbstractSocket::ConnectedState && !m_failed && !m_eof &&
                         (m_limit <= 0 || m_read.size() < m_limit);
    m_readNotifier->setEnabled(reading);
    m_writeNotifier->setEnabled(!m_failed && (m_pumpWantsWrite || m_awaitRoom || (m_kernelFull && !Idle())));
}

void CTransport::Fail(const QString& reason) {
    if (m_failed)
        return;
    m_failed = true;
    if (!m_encrypted)
        return emit handshakeFailed(reason);
    CloseNow();
    emit errorOccurred();
}

} // namespace tavo::webservice
