// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// TLS for the listeners on OpenSSL: one context for every connection, loaded once, with a session
// cache and session tickets so that a returning client skips the full handshake; and the connection
// that speaks TLS (or plain TCP) on its socket.
#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QString>

#include <deque>
#include <memory>

class QSocketNotifier;
typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;

namespace tavo::webservice {

class CTlsContext {
public:
    // Reads the chain (server certificate first) and the key, RSA or EC in PEM form; nothing with
    // `error` set when either is unreadable or the key does not belong to the certificate. With
    // `previous` the keys of its session tickets are kept, so that a reload resumes its sessions.
    static std::shared_ptr<CTlsContext> Load(const QString& certificateFile, const QString& keyFile,
                                             QString* error, const CTlsContext* previous = nullptr);
    ~CTlsContext();
    CTlsContext(const CTlsContext&) = delete;
    CTlsContext& operator=(const CTlsContext&) = delete;

    SSL_CTX* Native() const { return m_ctx; }

private:
    explicit CTlsContext(SSL_CTX* ctx) : m_ctx(ctx) {}
    SSL_CTX* m_ctx;
};

// A connection's byte stream on its socket: the socket's own bytes, or with a context the plaintext of
// its TLS session, which OpenSSL reads from and writes to the socket itself. Answers are queued as the
// caller's buffers, shared rather than copied, and encrypted only as the kernel takes them: a long
// answer costs no second copy, and each turn of the loop gives a connection no more than the kernel's
// buffer holds, so that one long answer does not hold up the other connections.
class CTransport : public QObject {
    Q_OBJECT
public:
    // Takes the connected, non-blocking `descriptor`. With `tls` it waits for the peer's handshake,
    // then signals encrypted.
    CTransport(qintptr descriptor, std::shared_ptr<CTlsContext> tls, QObject* parent = nullptr);
    ~CTransport() override;

    QAbstractSocket::SocketState state() const { return m_state; }
    // Bytes read (and decrypted) and not yet taken.
    qint64 bytesAvailable() const { return m_read.size(); }
    // Whether anything from the peer waits: read ahead, in the TLS session or in the kernel.
    bool HasUnread() const;
    QByteArray read(qint64 maxSize);
    // Queues `data` and sends of it what the kernel takes now; the rest goes as it drains.
    void write(const QByteArray& data);
    // The same for `head` and `body` behind it, handed to the kernel together.
    void write(const QByteArray& head, const QByteArray& body);
    // Answer bytes not yet handed to the kernel, plain or encrypted.
    qint64 bytesToWrite() const;
    // Whether the kernel would take more for the peer now; when not, bytesWritten follows once it would.
    bool HasRoom();
    // Sends what is pending (with TLS a closing alert behind it), then closes.
    void disconnectFromHost();
    // Closes at once, dropping what is pending; signals nothing.
    void abort();
    qintptr socketDescriptor() const { return m_fd; }
    // Bounds what is read ahead of the reader.
    void setReadBufferSize(qint64 size) { m_limit = size; }

    bool IsEncrypted() const { return m_encrypted; }
    // Whether the handshake resumed an earlier session.
    bool IsResumed() const;

signals:
    void readyRead();
    // Some of what waited for the kernel went out (not what write() could send at once), or the kernel
    // has room again after HasRoom found none.
    void bytesWritten();
    void disconnected();
    void errorOccurred();
    void encrypted();
    // The handshake failed; `reason` is OpenSSL's.
    void handshakeFailed(const QString& reason);

private:
    friend struct SocketBio;
    bool Queue(const QByteArray& data);
    void Flush();
    void Pump();
    void SchedulePump();
    bool Handshake();
    bool ReadPlain(char* buffer, qint64 size);
    bool ReadTls(char* buffer, qint64 size);
    // Hands queued bytes to the kernel until it takes no more; false when the connection failed.
    bool Send();
    bool SendPlain();
    bool SendTls();
    qint64 CipherPending() const;
    // Hands the gathered records to the kernel; false when the socket failed.
    bool FlushCipher();
    bool Idle() const;
    void Consume(qint64 bytes);
    void WriteReady();
    // The peer's end, or a broken socket: closed, and said so.
    void Closed(bool failed = false);
    void CloseNow();
    void Fail(const QString& reason);
    void UpdateNotifiers();

    int m_fd;
    std::shared_ptr<CTlsContext> m_tls;
    SSL* m_ssl = nullptr;
    QSocketNotifier* m_readNotifier;
    QSocketNotifier* m_writeNotifier;
    QAbstractSocket::SocketState m_state = QAbstractSocket::ConnectedState;
    QByteArray m_read;              // read and decrypted, not yet taken
    qint64 m_limit = 0;             // 0: unbounded
    std::deque<QByteArray> m_queue; // answers not yet handed to the kernel, the first from m_sent on
    qint64 m_sent = 0;
    qint64 m_queued = 0;
    QByteArray m_cipher; // records made and not yet handed to the kernel, from m_cipherSent on
    qint64 m_cipherSent = 0;
    bool m_gathering = false; // records go to m_cipher, not straight to the kernel
    bool m_encrypted = false;
    bool m_failed = false;
    bool m_eof = false;            // the peer closed its side
    bool m_socketError = false;    // the socket failed under OpenSSL
    bool m_kernelFull = false;     // the last send found no more room in the kernel
    bool m_pumpWantsWrite = false; // the handshake or a read waits for room in the kernel
    bool m_awaitRoom = false;      // the reader waits for room in the kernel
    bool m_pumpQueued = false;
    bool m_pumping = false;
};

} // namespace tavo::webservice
