// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading requests within their limits and writing the answers, one request at a time per connection.
#include "webservice/httpserver.h"

#include "webservice/log.h"
#include "webservice/metrics.h"
#include "webservice/proxyheader.h"
#include "webservice/tls.h"

#include <QDateTime>
#include <QLocale>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <limits>
#include <linux/sockios.h>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavo::webservice {

namespace {

// What one read takes from the socket at most, and what the socket holds of it.
constexpr qint64 kReadChunk = 2048;
// What the kernel may hold of a connection's answers (it reserves twice this for its own use).
constexpr qint64 kKernelSendBuffer = 64 * 1024;
// Smaller bodies are copied behind the head over TLS, so that head and body fill the same records.
constexpr qsizetype kCopiedBody = 64 * 1024;

const char* Reason(Status status) {
    switch (status) {
    case Status::Ok:
        return "OK";
    case Status::SeeOther:
        return "See Other";
    case Status::BadRequest:
        return "Bad Request";
    case Status::Forbidden:
        return "Forbidden";
    case Status::NotFound:
        return "Not Found";
    case Status::MethodNotAllowed:
        return "Method Not Allowed";
    case Status::RequestTimeout:
        return "Request Timeout";
    case Status::PayloadTooLarge:
        return "Payload Too Large";
    case Status::UriTooLong:
        return "URI Too Long";
    case Status::UnprocessableEntity:
        return "Unprocessable Entity";
    case Status::TooManyRequests:
        return "Too Many Requests";
    case Status::RequestHeaderFieldsTooLarge:
        return "Request Header Fields Too Large";
    case Status::InternalServerError:
        return "Internal Server Error";
    case Status::NotImplemented:
        return "Not Implemented";
    case Status::ServiceUnavailable:
        return "Service Unavailable";
    case Status::HttpVersionNotSupported:
        return "HTTP Version Not Supported";
    }
    return "Unknown";
}

// `value` in decimal digits, written into `buffer`.
QByteArrayView Decimal(qint64 value, char (&buffer)[24]) {
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return QByteArrayView(buffer, end - buffer);
}

QHostAddress Normalised(const QHostAddress& address) {
    // One peer must have one spelling: the connection counts and the list of trusted proxies are
    // looked up by this address, and an IPv4 peer reaching an IPv6 socket would otherwise appear
    // as a second one.
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4); // also a v4-mapped IPv6 peer
    return isV4 ? QHostAddress(v4) : address;
}

bool IsToken(QByteArrayView text) {
    if (text.isEmpty())
        return false;
    for (char c : text)
        if (c <= ' ' || c >= 127 || c == ':' || c == '"' || c == '(' || c == ')' || c == ',' || c == ';')
            return false;
    return true;
}

// Field content: visible characters, blanks and tabs. A CR, LF or NUL in a value could make two readers
// see two different requests.
bool IsFieldValue(QByteArrayView value) {
    for (char c : value)
        if ((static_cast<unsigned char>(c) < ' ' && c != '\t') || c == 0x7f)
            return false;
    return true;
}

// A host name or address with an optional port, nothing else.
bool IsHostValue(QByteArrayView value) {
    static constexpr std::string_view kAllowed = "-._~!$&'()*+,;=:[]%";
    if (value.isEmpty())
        return false;
    for (char c : value)
        if (!std::isalnum(static_cast<unsigned char>(c)) && kAllowed.find(c) == std::string_view::npos)
            return false;
    return true;
}

// The end of a head: its first empty line, each line ended by LF with or without a CR before it. Gives
// where the last header line ends and sets `consumed` to the head's length with its empty line; -1
// while the head has not ended.
qsizetype HeadEnd(const QByteArray& buffer, qsizetype* consumed) {
    for (qsizetype lf = buffer.indexOf('\n'); lf >= 0; lf = buffer.indexOf('\n', lf + 1)) {
        qsizetype next = lf + 1;
        if (next < buffer.size() && buffer[next] == '\r')
            ++next;
        if (next < buffer.size() && buffer[next] == '\n') {
            *consumed = next + 1;
            return lf;
        }
    }
    return -1;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Without the blanks at either end, as QByteArray::trimmed() takes them.
QByteArrayView Trimmed(QByteArrayView text) {
    while (!text.isEmpty() && IsBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && IsBlank(text.back()))
        text.chop(1);
    return text;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsLower(QByteArrayView text, QByteArrayView lower) {
    if (text.size() != lower.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (AsciiLower(text[i]) != lower[i])
            return false;
    return true;
}

bool HasToken(QByteArrayView list, QByteArrayView token) {
    for (qsizetype from = 0; from <= list.size();) {
        qsizetype comma = list.indexOf(',', from);
        if (comma < 0)
            comma = list.size();
        if (EqualsLower(Trimmed(list.sliced(from, comma - from)), token))
            return true;
        from = comma + 1;
    }
    return false;
}

// One line of a head, without its CR.
QByteArrayView Line(QByteArrayView head, qsizetype from, qsizetype* next) {
    qsizetype lf = head.indexOf('\n', from);
    if (lf < 0)
        lf = head.size();
    *next = lf + 1;
    QByteArrayView line = head.sliced(from, lf - from);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace

bool IsPlainUrlText(QByteArrayView text) {
    static constexpr auto kPlain = [] {
        std::array<bool, 256> plain{};
        for (char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                                       "-._~!$&'()*+,;=:@/?"))
            plain[static_cast<unsigned char>(c)] = true;
        return plain;
    }();
    for (char c : text)
        if (!kPlain[static_cast<unsigned char>(c)])
            return false;
    return true;
}

const CHttpRequest::Field* CHttpRequest::Find(QByteArrayView lowerName) const {
    for (const Field& field : m_fields)
        if (EqualsLower(QByteArrayView(m_head).sliced(field.name, field.nameSize), lowerName))
            return &field;
    return nullptr;
}

QByteArray CHttpRequest::header(QByteArrayView lowerName) const {
    const Field* field = Find(lowerName);
    if (!field)
        return {};
    return field->joined >= 0 ? m_joined[field->joined] : m_head.mid(field->value, field->valueSize);
}

namespace {} // namespace

class CHttpConnection : public QObject {
    Q_OBJECT
public:
    CHttpConnection(CHttpServer& server, qintptr descriptor, const QHostAddress& peer,
                    std::shared_ptr<CTlsContext> tls)
        : QObject(&server), m_server(server), m_socket(new CTransport(descriptor, tls, this)), m_peer(peer) {
        // What the peer sends waits in the kernel until a request needs it.
        m_socket->setReadBufferSize(kReadChunk);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &CHttpConnection::Expired);
        connect(m_socket, &CTransport::readyRead, this, &CHttpConnection::Process);
        // What the peer takes of the answer shows here.
        connect(m_socket, &CTransport::bytesWritten, this, &CHttpConnection::Drained);
        connect(m_socket, &CTransport::disconnected, this, [this] { Close(nullptr); });
        connect(m_socket, &CTransport::errorOccurred, this, [this] {
            if (m_socket->state() != QAbstractSocket::ConnectedState || m_state == State::Handshake)
                Close(nullptr);
        });
        if (tls) {
            connect(m_socket, &CTransport::encrypted, this, [this] {
                m_server.HandshakeDone(m_socket->IsResumed());
                Ready();
                // A handshake that was under way when the service began to stop ends an idle connection.
                if (m_server.m_draining)
                    Drain();
            });
            connect(m_socket, &CTransport::handshakeFailed, this, [this](const QString& reason) {
                m_server.HandshakeFailed(reason, m_peer);
                Close(nullptr);
            });
            m_state = State::Handshake;
            Arm(m_server.m_limits.handshakeMs);
        } else {
            Ready();
        }
    }

    ~CHttpConnection() override {
        m_server.m_tally->held -= m_held;
        m_server.Release(m_peer);
    }

    // The serial ties an answer to its request. Once request 7 is answered the state has left
    // Answering, so a second answer to it is dropped; while request 8 is being answered, a late
    // answer to 7 fails on the number.
    bool IsOpen(quint64 serial) const {
        return serial == m_serial && m_state == State::Answering &&
               m_socket->state() == QAbstractSocket::ConnectedState;
    }

    void Write(quint64 serial, Status status, const HttpHeaders& headers, const QByteArray& body) {
        if (!IsOpen(serial))
            return;
        if (m_server.m_draining)
            m_keepAlive = false; // the last answer of a service that stops
        Send(status, headers, body, m_keepAlive);
        if (!m_keepAlive)
            return Finish();
        Ready();
        if (!m_processing)
            Process();
    }

private:
    enum class State { Handshake, Head, Body, Answering, Closing };

    void Ready() {
        m_state = State::Head;
        m_outputPaused = false;
        m_drained = false;
        m_lastUnsent = std::numeric_limits<qint64>::max();
        Arm(m_server.m_limits.requestMs);
    }

    void Send(Status status, const HttpHeaders& headers, const QByteArray& body, bool keepAlive) {
        QByteArray out;
        // Over TLS a small body is copied behind the head, so that both fill the same records; plain
        // bytes go to the kernel as head and body in one call without a copy.
        const bool together = m_socket->IsEncrypted() && body.size() <= kCopiedBody;
        out.reserve(256 + (together ? body.size() : 0));
        // Appended piece by piece: no temporaries for a head made with every answer.
        char number[24];
        out.append("HTTP/1.1 ").append(Decimal(static_cast<int>(status), number)).append(' ');
        out.append(Reason(status)).append("\r\nDate: ").append(m_server.Date()).append("\r\n");
        for (const auto& [name, value] : headers)
            out.append(name).append(": ").append(value).append("\r\n");
        out.append("Content-Length: ").append(Decimal(body.size(), number)).append("\r\n");
        out += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
        if (together) {
            out += body;
            m_socket->write(out);
        } else {
            // A large body (the server list) goes out as it is, shared rather than copied.
            m_socket->write(out, body);
        }
        CountHeld();
    }

    // A request that cannot be read: answered with `status` and the connection closed.
    void Refuse(Status status) {
        qCInfo(lcService).noquote() << "refused a request from" << m_peer.toString()
                                    << static_cast<int>(status);
        // Closes whatever the request asked for, since after an unreadable request it is not known
        // where the next one would begin.
        Send(status, {{"Content-Type", "text/plain"}}, "Error", false);
        Finish();
    }

    // Closes once the answer is out; the time limit guards a peer that takes nothing.
    void Finish() {
        m_state = State::Closing;
        m_buffer.clear();
        Arm(m_server.m_limits.requestMs);
        m_socket->disconnectFromHost();
    }

    // Answer bytes not yet taken by the peer.
    qint64 Pending() const { return m_socket->bytesToWrite(); }

    // Brings this connection's part of the bytes held in all up to date.
    void CountHeld() {
        const qint64 held = Pending();
        m_server.m_tally->held += held - m_held;
        m_held = held;
    }

    void Drained() {
        CountHeld();
        m_drained = true;
        Process();
        if (m_server.m_draining)
            Drain();
    }

    // Whether the answers held leave room for another request. One with nothing held may always go on,
    // so that an honest peer is served however much the others hold.
    bool MayRead() const {
        const HttpLimits& limits = m_server.m_limits;
        return m_held == 0 ||
               (m_held <= limits.heldPerConnection && m_server.m_tally->held <= limits.heldInAll);
    }

public:
    // A service that stops ends a connection between requests now, any other after its answer.
    void Drain() {
        if (m_closed || m_state == State::Answering || m_state == State::Closing)
            return;
        // What the peer sent and this process has not read yet is a request (or the end of a
        // handshake) under way, not idleness.
        if (m_socket->HasUnread())
            return;
        if (m_state == State::Handshake || (m_state == State::Head && m_buffer.isEmpty() && Pending() == 0))
            return Close(nullptr, m_state != State::Handshake);
    }

private:
    // Also what the kernel still holds for the peer: a long answer outlasts the socket's buffers.
    qint64 Unsent() const {
        int queued = 0;
        // Without an answer from the kernel only the socket's own buffers are counted.
        if (::ioctl(static_cast<int>(m_socket->socketDescriptor()), SIOCOUTQ, &queued) != 0)
            queued = 0;
        return Pending() + queued;
    }

    // The time limit moves with every request; the timer is set anew only when it would fire too
    // late, not twice a request.
    static qint64 Now() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void Arm(int ms) {
        m_deadline = Now() + ms;
        if (!m_timer.isActive() || m_deadline < m_timerDue) {
            m_timerDue = m_deadline;
            m_timer.start(ms);
        }
    }
    void Disarm() { m_deadline = 0; }
    void Expired() {
        if (m_deadline == 0)
            return;
        const qint64 now = Now();
        if (now < m_deadline) {
            m_timerDue = m_deadline;
            m_timer.start(static_cast<int>(m_deadline - now));
            return;
        }
        m_deadline = 0;
        TimeUp();
    }

    // A peer still taking its answer gets more time; one that takes nothing does not.
    void TimeUp() {
        if (m_lingering)
            return Close("closing time");
        if (m_state == State::Handshake)
            m_server.HandshakeFailed(QStringLiteral("time limit"), m_peer);
        // Its next request waits behind answers it did not take in time.
        if (m_outputPaused)
            return Close("time limit with its answers not taken");
        const qint64 unsent = Unsent();
        if (unsent > 0 && (m_drained || unsent < m_lastUnsent)) {
            m_drained = false;
            m_lastUnsent = unsent;
            Arm(m_server.m_limits.requestMs);
            return;
        }
        Close("time limit", unsent == 0);
    }

    void Close(const char* why, bool gently = false) {
        if (m_closed) {
            // A gentle close ends here when the socket is done, or when it still is not in time.
            if (m_lingering && (m_socket->state() == QAbstractSocket::UnconnectedState || why)) {
                m_lingering = false;
                m_socket->abort();
                deleteLater();
            }
            return;
        }
        m_closed = true;
        if (why)
            m_server.Dropped(why, m_peer);
        m_state = State::Closing;
        Disarm();
        if (gently) {
            // The socket goes with this object, so the object waits for the socket to be done.
            m_socket->disconnectFromHost();
            if (m_socket->state() != QAbstractSocket::UnconnectedState) {
                m_lingering = true;
                Arm(m_server.m_limits.requestMs);
                return;
            }
        }
        m_socket->abort();
        deleteLater();
    }

    void Process() {
        // Keeps the loop from nesting. A handler that answers at once, or a write signal, leads
        // back here while m_request is still in the handler's hands; an inner loop could overwrite
        // it with the next request, and would go one level deeper for each request sent ahead.
        if (m_processing || m_closed)
            return;
        m_processing = true;
        while (Step()) {
        }
        m_processing = false;
    }

    // One step of reading; false when it has to wait.
    bool Step() {
        if (m_state != State::Head && m_state != State::Body)
            return false;
        CountHeld();
        const bool waiting = !m_buffer.isEmpty() || m_socket->bytesAvailable() > 0;
        // Nor while the kernel holds all it takes for the peer: the answers of one that takes nothing
        // wait there, not here.
        if (!MayRead() || (waiting && !m_socket->HasRoom())) {
            m_outputPaused = waiting;
            return false;
        }
        m_outputPaused = false;
        const State before = m_state;
        if (before == State::Head ? ReadHead() : ReadBody())
            return true;
        // Only a request still incomplete takes more from the socket.
        return m_state == before && Fill();
    }

    // Takes a little more of what the peer sent: the requests a peer pipelines wait in the kernel.
    bool Fill() {
        const HttpLimits& limits = m_server.m_limits;
        const qint64 room =
            std::min<qint64>({kReadChunk, limits.maxHeadBytes + limits.maxBodyBytes + 1 - m_buffer.size(),
                              m_socket->bytesAvailable()});
        if (room <= 0)
            return false;
        m_buffer += m_socket->read(room);
        return true;
    }

    bool ReadHead() {
        const HttpLimits& limits = m_server.m_limits;
        // Empty lines before a request are allowed, and skipped.
        while (m_buffer.startsWith("\r\n") || m_buffer.startsWith('\n'))
            m_buffer.remove(0, m_buffer.startsWith('\n') ? 1 : 2);
        qsizetype consumed = 0;
        const qsizetype end = HeadEnd(m_buffer, &consumed);
        if (end < 0 || consumed > limits.maxHeadBytes) {
            if (m_buffer.size() >= limits.maxHeadBytes) {
                Refuse(m_buffer.indexOf('\n') < 0 ? Status::UriTooLong : Status::RequestHeaderFieldsTooLarge);
                return false;
            }
            return false;
        }
        m_request.m_method = CHttpRequest::Method::Other;
        m_request.m_peer = m_peer;
        m_request.m_body.clear();
        m_request.m_fields.clear();
        m_request.m_joined.clear();
        m_request.m_head = m_buffer.left(end);
        m_buffer.remove(0, consumed);
        const Status status = ReadHeadLines();
        if (status != Status::Ok) {
            Refuse(status);
            return false;
        }
        // Refused before a byte of it is read.
        if (m_bodyLength > limits.maxBodyBytes) {
            Refuse(Status::PayloadTooLarge);
            return false;
        }
        m_state = State::Body;
        Arm(limits.requestMs);
        if (m_bodyLength > m_buffer.size() && HasToken(m_request.header("expect"), "100-continue")) {
            m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
            CountHeld();
        }
        return true;
    }

    // The request line and the headers of m_request.m_head into m_request, m_keepAlive and
    // m_bodyLength; the status to refuse the request with, or Ok.
    Status ReadHeadLines() {
        CHttpRequest& request = m_request;
        const QByteArrayView head(request.m_head);
        qsizetype next = 0;
        const QByteArrayView first = Line(head, 0, &next);
        // Exactly three parts between single blanks.
        const QByteArrayView start = Trimmed(first);
        const qsizetype space1 = start.indexOf(' ');
        const qsizetype space2 = space1 < 0 ? -1 : start.indexOf(' ', space1 + 1);
        if (space2 < 0 || start.indexOf(' ', space2 + 1) >= 0)
            return Status::BadRequest;
        const QByteArrayView method = start.first(space1);
        const QByteArrayView target = start.sliced(space1 + 1, space2 - space1 - 1);
        const QByteArrayView version = start.sliced(space2 + 1);
        if (!IsToken(method) || !target.startsWith('/') || !IsFieldValue(first))
            return Status::BadRequest;
        const bool http11 = version == "HTTP/1.1";
        if (!http11 && version != "HTTP/1.0")
            return Status::HttpVersionNotSupported;
        request.m_method = method == "GET"    ? CHttpRequest::Method::Get
                           : method == "POST" ? CHttpRequest::Method::Post
                                              : CHttpRequest::Method::Other;
        request.m_target = target.toByteArray();
        // A plain target reads as QUrl reads it; "//" would begin an authority.
        if (IsPlainUrlText(target) && !target.startsWith("//")) {
            const qsizetype mark = target.indexOf('?');
            request.m_path = QString::fromLatin1(mark < 0 ? target : target.first(mark));
            request.m_query = mark < 0 ? QByteArray() : target.sliced(mark + 1).toByteArray();
        } else {
            const QUrl url = QUrl::fromEncoded(request.m_target, QUrl::StrictMode);
            if (!url.isValid())
                return Status::BadRequest;
            request.m_path = url.path();
            request.m_query = url.query(QUrl::FullyEncoded).toLatin1();
        }
        while (next <= head.size()) {
            const qsizetype from = next;
            const QByteArrayView line = Line(head, from, &next);
            const qsizetype colon = line.indexOf(':');
            // Folded or nameless lines are refused: two readers might see two different requests.
            if (colon <= 0 || !IsToken(line.first(colon)) || !IsFieldValue(line))
                return Status::BadRequest;
            const QByteArrayView rest = line.sliced(colon + 1);
            const QByteArrayView value = Trimmed(rest);
            CHttpRequest::Field field;
            field.name = from;
            field.nameSize = colon;
            field.value = from + colon + 1 + (value.data() - rest.data());
            field.valueSize = value.size();
            const QByteArrayView name = head.sliced(from, colon);
            const qsizetype index = FieldIndex(name);
            if (index < 0) {
                request.m_fields.append(field);
                continue;
            }
            if (EqualsLower(name, "content-length") || EqualsLower(name, "host"))
                return Status::BadRequest;
            CHttpRequest::Field& same = request.m_fields[index];
            if (same.joined < 0) {
                same.joined = request.m_joined.size();
                request.m_joined.append(request.m_head.mid(same.value, same.valueSize));
            }
            request.m_joined[same.joined].append(", ").append(value);
        }
        // Without a host (required since HTTP/1.1) or with a malformed one the request is not ours to guess.
        const CHttpRequest::Field* host = request.Find("host");
        if ((http11 && !host) || (host && !IsHostValue(FieldValue(*host))))
            return Status::BadRequest;
        const CHttpRequest::Field* connection = request.Find("connection");
        const QByteArrayView tokens = connection ? FieldValue(*connection) : QByteArrayView();
        m_keepAlive = http11 ? !HasToken(tokens, "close") : HasToken(tokens, "keep-alive");
        if (request.Find("transfer-encoding"))
            return Status::NotImplemented;
        m_bodyLength = 0;
        if (const CHttpRequest::Field* length = request.Find("content-length")) {
            const QByteArrayView text = FieldValue(*length);
            bool ok = !text.isEmpty() && text.size() <= 18;
            for (char c : text)
                ok = ok && c >= '0' && c <= '9';
            if (!ok)
                return Status::BadRequest;
            m_bodyLength = text.toLongLong();
        }
        return Status::Ok;
    }

    // Where m_request's fields hold the header of this name in any case; -1 for none.
    qsizetype FieldIndex(QByteArrayView name) const {
        const QByteArrayView head(m_request.m_head);
        for (qsizetype i = 0; i < m_request.m_fields.size(); ++i) {
            const CHttpRequest::Field& field = m_request.m_fields[i];
            if (field.nameSize == name.size() &&
                std::equal(name.begin(), name.end(), head.begin() + field.name,
                           [](char a, char b) { return AsciiLower(a) == AsciiLower(b); }))
                return i;
        }
        return -1;
    }

    QByteArrayView FieldValue(const CHttpRequest::Field& field) const {
        return field.joined >= 0 ? QByteArrayView(m_request.m_joined[field.joined])
                                 : QByteArrayView(m_request.m_head).sliced(field.value, field.valueSize);
    }

    bool ReadBody() {
        if (m_buffer.size() < m_bodyLength)
            return false;
        m_request.m_body = m_buffer.left(m_bodyLength);
        m_buffer.remove(0, m_bodyLength);
        if (m_buffer.isEmpty())
            m_buffer.clear(); // a connection between requests keeps no buffer
        m_state = State::Answering;
        Disarm();
        ++m_serial;
        m_server.m_handler(m_request, CHttpResponder(this, m_serial));
        return m_state == State::Head;
    }

    CHttpServer& m_server;
    CTransport* m_socket;
    QHostAddress m_peer;
    QTimer m_timer;
    qint64 m_deadline = 0; // of the time limit on the steady clock in ms, 0 for none
    qint64 m_timerDue = 0; // when the timer fires
    State m_state = State::Head;
    QByteArray m_buffer;
    CHttpRequest m_request;
    qint64 m_bodyLength = 0;
    quint64 m_serial = 0;
    bool m_keepAlive = true;
    bool m_processing = false;
    bool m_closed = false;
    bool m_drained = false;      // some of the answer was taken since the time limit was started
    bool m_lingering = false;    // closed gently, waiting for the socket to finish
    bool m_outputPaused = false; // a request waits because of the answers held
    qint64 m_lastUnsent = 0;
    qint64 m_held = 0; // this connection's part of the tally's held bytes
};

CHttpResponder::CHttpResponder(CHttpConnection* connection, quint64 serial)
    : m_connection(connection), m_serial(serial) {}

bool CHttpResponder::IsOpen() const {
    return m_connection && m_connection->IsOpen(m_serial);
}

void CHttpResponder::Write(Status status, const HttpHeaders& headers, const QByteArray& body) {
    // An answer without a connection is dropped without a sign to the caller, just as the
    // connection drops one whose serial no longer fits.
    if (m_connection)
        m_connection->Write(m_serial, status, headers, body);
}

CHttpServer::CHttpServer(const HttpLimits& limits, Handler handler, std::shared_ptr<CTlsContext> tls,
                         CMetrics* metrics, std::shared_ptr<ConnectionTally> tally, QObject* parent)
    : QTcpServer(parent), m_limits(limits), m_handler(std::move(handler)), m_tls(std::move(tls)),
      m_metrics(metrics),
      m_failedHandshakes(std::make_unique<CLogTally>(QStringLiteral("TLS handshake failed"))),
      m_dropped(std::make_unique<CLogTally>(QStringLiteral("dropped a connection at its"))),
      m_tally(tally ? std::move(tally) : std::make_shared<ConnectionTally>()) {}

const QByteArray& CHttpServer::Date() {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (now != m_dateSecond) {
        m_dateSecond = now;
        m_date =
            QLocale::c()
                .toString(QDateTime::fromSecsSinceEpoch(now, Qt::UTC), u"ddd, dd MMM yyyy hh:mm:ss 'GMT'")
                .toLatin1();
    }
    return m_date;
}

// Waits for the header a trusted proxy sends first and takes no byte beyond it, so that what follows
// (a TLS handshake) stays in the kernel for the connection's own socket.
class CProxyReader : public QObject {
    Q_OBJECT
public:
    CProxyReader(CHttpServer& server, qintptr descriptor, const QHostAddress& proxy)
        : QObject(&server), m_server(server), m_descriptor(descriptor), m_proxy(proxy),
          m_notifier(descriptor, QSocketNotifier::Read) {
        ++m_server.m_tally->awaitingHeaders;
        connect(&m_notifier, &QSocketNotifier::activated, this, &CProxyReader::Read);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { Drop("no PROXY header in time"); });
        m_timer.start(m_server.m_limits.handshakeMs);
    }
    ~CProxyReader() override {
        --m_server.m_tally->awaitingHeaders;
        if (m_descriptor >= 0)
            ::close(static_cast<int>(m_descriptor));
    }

private:
    void Read() {
        QByteArray peeked(kMaxProxyHeader - m_taken.size(), Qt::Uninitialized);
        const ssize_t got = ::recv(static_cast<int>(m_descriptor), peeked.data(),
                                   static_cast<size_t>(peeked.size()), MSG_PEEK | MSG_DONTWAIT);
        // Woken without data: the notifier will call again. Below, zero means that the peer has
        // closed and a negative value is a real error.
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (got <= 0)
            return Drop(nullptr);
        peeked.resize(got);
        const ProxyHeader header = ParseProxyHeader(m_taken + peeked);
        if (header.state == ProxyHeader::State::Invalid)
            return Drop("a malformed PROXY header");
        // All of it belongs to the header: taken now, so that the notifier does not fire again for it.
        const qsizetype take =
            header.state == ProxyHeader::State::Complete ? header.length - m_taken.size() : got;
        QByteArray taken(take, Qt::Uninitialized);
        // These bytes were seen a moment ago, so anything but the full number means the socket has
        // failed.
        if (::recv(static_cast<int>(m_descriptor), taken.data(), static_cast<size_t>(take), MSG_DONTWAIT) !=
            take)
            return Drop(nullptr);
        m_taken += taken;
        if (header.state != ProxyHeader::State::Complete)
            return;
        // The notifier must be off before another socket object watches the same descriptor, and
        // m_descriptor cleared before the destructor could close it under its new owner.
        m_notifier.setEnabled(false);
        const qintptr descriptor = m_descriptor;
        m_descriptor = -1;
        // A header that names no source leaves the proxy itself as the peer.
        const QHostAddress client = header.source.isNull() ? m_proxy : Normalised(header.source);
        deleteLater();
        m_server.Accept(descriptor, client);
    }

    void Drop(const char* why) {
        if (why)
            qCInfo(lcService).noquote()
                << "dropped a connection from the proxy" << m_proxy.toString() << "with" << why;
        m_notifier.setEnabled(false);
        m_timer.stop();
        // The destructor closes the descriptor. It runs later because this is called from a signal
        // of the notifier or the timer, both members of this object.
        deleteLater();
    }

    CHttpServer& m_server;
    qintptr m_descriptor;
    QHostAddress m_proxy;
    QSocketNotifier m_notifier;
    QTimer m_timer;
    // Header bytes already removed from the kernel. The parser gets them again in front of each
    // new piece, so it starts from the beginning every time.
    QByteArray m_taken;
};

// Left to QObject's own destructor, the children would go only after the maps and counters they
// still use.
CHttpServer::~CHttpServer() {
    // The connections tell the counts below when they go, so they go first.
    qDeleteAll(findChildren<CHttpConnection*>(Qt::FindDirectChildrenOnly));
    qDeleteAll(findChildren<CProxyReader*>(Qt::FindDirectChildrenOnly));
}

void CHttpServer::Drain() {
    m_draining = true;
    close();
    qDeleteAll(findChildren<CProxyReader*>(Qt::FindDirectChildrenOnly));
    for (CHttpConnection* connection : findChildren<CHttpConnection*>(Qt::FindDirectChildrenOnly))
        connection->Drain();
    if (m_total == 0)
        QMetaObject::invokeMethod(this, &CHttpServer::Drained, Qt::QueuedConnection);
}

void CHttpServer::HandshakeDone(bool resumed) {
    if (m_metrics)
        m_metrics->Count("tavo_tls_handshakes_total",
                         {{"resumed", resumed ? QStringLiteral("yes") : QStringLiteral("no")}});
}

void CHttpServer::HandshakeFailed(const QString& reason, const QHostAddress& peer) {
    if (m_metrics)
        m_metrics->Count("tavo_tls_handshake_failures_total", {{"reason", reason}});
    m_failedHandshakes->Add(reason, QStringLiteral("from ") + peer.toString());
}

void CHttpServer::Dropped(const char* why, const QHostAddress& peer) {
    m_dropped->Add(QString::fromLatin1(why), QStringLiteral("from ") + peer.toString());
}

void CHttpServer::incomingConnection(qintptr descriptor) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (::getpeername(static_cast<int>(descriptor), reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(static_cast<int>(descriptor));
        return;
    }
    const QHostAddress peer = Normalised(QHostAddress(reinterpret_cast<const sockaddr*>(&address)));
    if (!m_limits.trustedProxies.contains(peer))
        return Accept(descriptor, peer);
    if (m_tally->total + m_tally->awaitingHeaders >= m_limits.total) {
        ::close(static_cast<int>(descriptor));
        return;
    }
    new CProxyReader(*this, descriptor, peer);
}

void CHttpServer::Accept(qintptr descriptor, const QHostAddress& peer) {
    if (m_draining) {
        ::close(static_cast<int>(descriptor));
        return;
    }
    // The kernel holds no more for a peer than this either: a peer that takes nothing fills no more of
    // the machine's memory for TCP than its share, which the others' connections need.
    const int sendBuffer = static_cast<int>(kKernelSendBuffer);
    ::setsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    ConnectionTally& tally = *m_tally;
    int& count = tally.perAddress[peer];
    if (count >= m_limits.perAddress || tally.total >= m_limits.total) {
        if (count == 0)
            tally.perAddress.remove(peer);
        if (m_metrics)
            m_metrics->Count(
                "tavo_limit_refusals_total",
                {{"limit", tally.total >= m_limits.total ? QStringLiteral("connections")
                                                         : QStringLiteral("connections per address")}});
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        if (now - tally.refusalLogged.value(peer, 0) >= 60) {
            tally.refusalLogged.insert(peer, now);
            qCWarning(lcService).noquote()
                << "refusing connections from" << peer.toString() << "beyond"
                << (tally.total >= m_limits.total ? m_limits.total : m_limits.perAddress);
        }
        ::close(static_cast<int>(descriptor));
        return;
    }
    ++count;
    ++tally.total;
    ++m_total;
    new CHttpConnection(*this, descriptor, peer, m_tls);
}

void CHttpServer::Release(const QHostAddress& peer) {
    ConnectionTally& tally = *m_tally;
    --tally.total;
    --m_total;
    if (m_draining && m_total == 0)
        QMetaObject::invokeMethod(this, &CHttpServer::Drained, Qt::QueuedConnection);
    auto count = tally.perAddress.find(peer);
    if (count != tally.perAddress.end() && --*count <= 0)
        tally.perAddress.erase(count);
    if (tally.refusalLogged.size() > 4096)
        tally.refusalLogged.clear();
}

} // namespace tavo::webservice

#include "httpserver.moc"
