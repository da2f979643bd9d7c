// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// TLS for the listeners on OpenSSL: one context for every connection, loaded once, with a session
// cache and session tickets so that a returning client skips the full handshake; and the connection
// that speaks TLS (or plain TCP) over a Qt socket.
#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QTcpSocket;
typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;
typedef struct bio_st BIO;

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

// A connection's byte stream: the socket's own bytes, or with a context the plaintext of its TLS
// session. The calls are the socket's, so that the HTTP code reads the same either way.
class CTransport : public QObject {
    Q_OBJECT
public:
    // Takes `socket`. With `tls` it waits for the peer's handshake, then signals encrypted.
    CTransport(QTcpSocket* socket, std::shared_ptr<CTlsContext> tls, QObject* parent = nullptr);
    ~CTransport() override;

    QAbstractSocket::SocketState state() const;
    qint64 bytesAvailable() const;
    QByteArray read(qint64 maxSize);
    qint64 write(const QByteArray& data);
    // Answer bytes not yet handed to the kernel.
    qint64 bytesToWrite() const;
    // Sends what is pending (with TLS a closing alert first), then closes.
    void disconnectFromHost();
    void abort();
    qintptr socketDescriptor() const;
    // Bounds what is read ahead of the reader, plaintext and raw alike.
    void setReadBufferSize(qint64 size);

    bool IsEncrypted() const { return m_encrypted; }
    // Whether the handshake resumed an earlier session.
    bool IsResumed() const;

signals:
    void readyRead();
    void bytesWritten();
    void disconnected();
    void errorOccurred();
    void encrypted();
    // The handshake failed; `reason` is OpenSSL's.
    void handshakeFailed(const QString& reason);

private:
    void Pump();
    void SchedulePump();
    void Flush();
    void Fail(const QString& reason);

    QTcpSocket* m_socket;
    std::shared_ptr<CTlsContext> m_tls;
    SSL* m_ssl = nullptr;
    BIO* m_in = nullptr;  // ciphertext from the peer, owned by m_ssl
    BIO* m_out = nullptr; // ciphertext for the peer, owned by m_ssl
    QByteArray m_plain;   // read and decrypted, not yet taken
    qint64 m_limit = 0;   // 0: unbounded
    bool m_encrypted = false;
    bool m_failed = false;
    bool m_pumpQueued = false;
    bool m_pumping = false;
};

} // namespace tavo::webservice
