// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The forms in a real browser: headless Chromium, driven over its DevTools protocol on 127.0.0.1,
// submits the service's own pages and is refused when another site posts their forms.
#include "../support/testpki.h"
#include "webservice/accounts.h"
#include "webservice/config.h"
#include "webservice/guestbook.h"
#include "webservice/service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tavo;
using namespace tavo::webservice;

namespace {

// Starts the web service inside the test, lets a headless Chromium fill in its forms, and then
// looks in the service's own data to see whether the entry was stored. initTestCase starts the
// browser once and opens two DevTools connections: one to the browser, used to create a page, and
// one to that page, used by every row. Each row has its own service, database and ports, plus a
// second small web server that plays the foreign site. Service, foreign site and DevTools client
// share one thread, so waiting for the browser has to keep the event loop running.
constexpr int kWaitMs = 30000;

// Just enough of a WebSocket client for the DevTools protocol: text frames, unfragmented.
class CDevTools {
public:
    // Opens the TCP connection and asks for the upgrade to WebSocket; only after status 101 may
    // Call be used. On failure *error is filled in, so it must not be null.
    bool Connect(quint16 port, const QByteArray& path, QString* error) {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        if (!m_socket.waitForConnected(kWaitMs)) {
            *error = QStringLiteral("no DevTools connection");
            return false;
        }
        m_socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                       "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        QByteArray head;
        // The answer may come in pieces, so it is gathered until the blank line that ends the HTTP
        // head.
        while (!head.contains("\r\n\r\n")) {
            if (!WaitForBytes()) {
                *error = QStringLiteral("no DevTools handshake");
                return false;
            }
            head += m_socket.readAll();
        }
        // Bytes after the blank line, 4 characters long, already belong to the first frames;
        // Receive would lose its place in the stream without them.
        m_buffer = head.mid(head.indexOf("\r\n\r\n") + 4);
        if (!head.startsWith("HTTP/1.1 101")) {
            *error = QString::fromLatin1(head.left(200));
            return false;
        }
        return true;
    }

    // Sends a command and gives its result, skipping the events in between.
    QJsonObject Call(const QString& method, const QJsonObject& params = {}) {
        // Ids start at 1. Events carry no id and read as 0 below, so they can never be taken for
        // an answer.
        const int id = ++m_id;
        Send(QJsonDocument(QJsonObject{{"id", id}, {"method", method}, {"params", params}})
                 .toJson(QJsonDocument::Compact));
        for (;;) {
            const auto message = Receive();
            // Silence or a closed connection gives an object without "result"; callers that look
            // for one find an empty object.
            if (!message)
                return {{"error", "no answer"}};
            const QJsonObject object = QJsonDocument::fromJson(*message).object();
            if (object.value("id").toInt() == id)
                return object;
        }
    }

    // The value of a JavaScript expression in the page; DevTools runs it whatever the page's policy.
    QJsonValue Evaluate(const QString& expression) {
        // The outer "result" is the protocol's answer, the inner one describes the JavaScript
        // value. If either is missing the chain ends in an undefined value, whose toString() is
        // empty, so a polling caller simply tries again.
        return Call(QStringLiteral("Runtime.evaluate"), {{"expression", expression}, {"returnByValue", true}})
            .value("result")
            .toObject()
            .value("result")
            .toObject()
            .value("value");
    }

private:
    void Send(const QByteArray& payload) {
        QByteArray frame;
        // 0x81 marks a final frame of type text: the whole message is in this one frame.
        frame.append(char(0x81));
        // Lengths below 126 fit in the second byte, whose top bit says that the payload is masked.
        // Otherwise 126 announces two bytes, high byte first: 300 is sent as 0xFE 0x01 0x2C. The
        // payload must stay below 65536 bytes, the limit of this form.
        if (payload.size() < 126) {
            frame.append(char(0x80 | payload.size()));
        } else {
            frame.append(char(0x80 | 126));
            frame.append(char(payload.size() >> 8));
            frame.append(char(payload.size() & 0xff));
        }
        // WebSocket requires a client to mask its frames: the four key bytes go ahead of the
        // payload, and byte i is XORed with key byte i % 4.
        const quint32 mask = QRandomGenerator::global()->generate();
        const char key[4] = {char(mask), char(mask >> 8), char(mask >> 16), char(mask >> 24)};
        frame.append(key, 4);
        for (qsizetype i = 0; i < payload.size(); ++i)
            frame.append(char(payload[i] ^ key[i % 4]));
        m_socket.write(frame);
        m_socket.flush();
    }

    // The service and the other site answer on this thread meanwhile.
    bool WaitForBytes() {
        // readyRead is not sent again for bytes that are already waiting, so entering the loop now
        // could last until the timeout.
        if (m_socket.bytesAvailable() > 0)
            return true;
        // waitForReadyRead would block the thread, and the browser would wait in vain for a
        // service that cannot run. The loop ends on data, on a disconnect or after kWaitMs; the
        // bytes available tell which it was.
        QEventLoop loop;
        QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
        QObject::connect(&m_socket, &QTcpSocket::readyRead, &loop, &QEventLoop::quit);
        QObject::connect(&m_socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
        loop.exec();
        return m_socket.bytesAvailable() > 0;
    }

    // Makes sure that m_buffer holds at least this many bytes, counted from its start. More may
    // arrive and stays there for the next frame.
    bool Fill(qsizetype size) {
        while (m_buffer.size() < size) {
            if (!WaitForBytes())
                return false;
            m_buffer += m_socket.readAll();
        }
        return true;
    }

    std::optional<QByteArray> Receive() {
        if (!Fill(2))
            return std::nullopt;
        // The low seven bits are the length itself up to 125; 126 and 127 say that it follows in
        // two or eight bytes. The payload begins at offset.
        qsizetype length = quint8(m_buffer[1]) & 0x7f;
        qsizetype offset = 2;
        if (length == 126) {
            if (!Fill(4))
                return std::nullopt;
            // Through quint8, since char may be signed and a byte from 0x80 up would turn negative
            // and spoil the sum. 0x01 0x2C gives 300.
            length = (qsizetype(quint8(m_buffer[2])) << 8) | quint8(m_buffer[3]);
            offset = 4;
        } else if (length == 127) {
            if (!Fill(10))
                return std::nullopt;
            length = 0;
            for (int i = 2; i < 10; ++i)
                length = (length << 8) | quint8(m_buffer[i]);
            offset = 10;
        }
        // Nothing is removed before the whole frame is there, so after a timeout the buffer still
        // begins at a frame's header.
        if (!Fill(offset + length))
            return std::nullopt;
        QByteArray payload = m_buffer.mid(offset, length);
        m_buffer.remove(0, offset + length);
        return payload;
    }

    QTcpSocket m_socket;
    QByteArray m_buffer;
    int m_id = 0;
};

// Another site on another port, whose page posts the registration form to the service on load.
class COtherSite : public QTcpServer {
public:
    explicit COtherSite(QByteArray page) : m_page(std::move(page)) {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                // The socket is also the context object, so the connection ends with it and the
                // lambda never sees a deleted socket.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: "
                                  "close\r\nContent-Length: " +
                                  QByteArray::number(m_page.size()) + "\r\n\r\n" + m_page);
                    // Closes only after the pending bytes have been written, so the page is sent
                    // in full.
                    socket->disconnectFromHost();
                });
                // deleteLater, because the socket is still sending its own signal at this point.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

private:
    QByteArray m_page;
};

} // namespace

class TestBrowser : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void formsInABrowser_data();
    void formsInABrowser();
    void cleanupTestCase();

private:
    // Declared before m_browser and so destroyed after it: the profile directory outlives the
    // process object that uses it.
    QTemporaryDir m_dir;
    test::TestPki m_pki;
    QProcess m_browser;
    CDevTools m_browserTools;
    CDevTools m_devTools; // of the page
    // Why the browser tests cannot run; empty when they can.
    QString m_problem;
};

void TestBrowser::initTestCase() {
    QLoggingCategory::setFilterRules(QStringLiteral("tavo.webservice.info=false"));
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty()) {
        // Returning without a failure lets the rows be skipped with this reason.
        m_problem = QStringLiteral("chromium is not installed (Debian package chromium)");
        return;
    }
    QVERIFY(m_dir.isValid());
    m_pki = test::TestPki::Make(QDir(m_dir.path()));
    QVERIFY2(m_pki.error.isEmpty(), qPrintable(m_pki.error));
    const QString profile = m_dir.filePath(QStringLiteral("profile"));
    // Every name but 127.0.0.1 fails to resolve and nothing runs in the background: the browser talks
    // to loopback only.
    m_browser.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    // Debugging port 0 lets the browser pick a free one, which is read from its profile below.
    // Certificate errors are ignored because the browser does not know the throw-away authority.
    m_browser.start(chromium,
                    {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                     QStringLiteral("--disable-gpu"), QStringLiteral("--ignore-certificate-errors"),
                     QStringLiteral("--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"),
                     QStringLiteral("--disable-background-networking"),
                     QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                     QStringLiteral("--disable-domain-reliability"), QStringLiteral("--no-first-run"),
                     QStringLiteral("--no-default-browser-check"), QStringLiteral("--disable-extensions"),
                     QStringLiteral("--user-data-dir=") + profile,
                     QStringLiteral("--remote-debugging-address=127.0.0.1"),
                     QStringLiteral("--remote-debugging-port=0"), QStringLiteral("about:blank")});
    QVERIFY(m_browser.waitForStarted());
    // The browser names its port and its address in a file of the profile.
    QFile active(profile + QStringLiteral("/DevToolsActivePort"));
    // The file may exist for a moment before anything is written to it, so its size is checked as
    // well.
    QTRY_VERIFY_WITH_TIMEOUT(active.exists() && active.size() > 0, kWaitMs);
    QVERIFY(active.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = active.readAll().split('\n');
    // The first line is the port, the second the path of the browser's WebSocket.
    QVERIFY(lines.size() >= 2);
    const quint16 port = static_cast<quint16>(lines[0].toUInt());
    QString error;
    QVERIFY2(m_browserTools.Connect(port, lines[1], &error), qPrintable(error));
    // One page of our own, driven through the browser's connection.
    const QJsonObject target =
        m_browserTools.Call(QStringLiteral("Target.createTarget"), {{"url", "about:blank"}})
            .value("result")
            .toObject();
    // A failed call has no "result", which leaves the id empty as well.
    QVERIFY2(!target.value("targetId").toString().isEmpty(), "no page");
    QVERIFY2(
        m_devTools.Connect(port, "/devtools/page/" + target.value("targetId").toString().toLatin1(), &error),
        qPrintable(error));
}

void TestBrowser::cleanupTestCase() {
    // Without Chromium the process was never started and there is nothing to end. Otherwise it is
    // asked to quit and killed only after ten seconds.
    if (m_browser.state() != QProcess::NotRunning) {
        m_browser.terminate();
        if (!m_browser.waitForFinished(10000))
            m_browser.kill();
    }
}

void TestBrowser::formsInABrowser_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("fromOtherSite");
    QTest::addColumn<bool>("taken");
    // Two forms, each sent from both places, make four rows; "taken" says whether the entry should
    // be found in the service afterwards.
    for (const char* form : {"registration", "guestbook"}) {
        QTest::addRow("%s, the service's own page", form) << QString::fromLatin1(form) << false << true;
        QTest::addRow("%s, another site posts the form", form) << QString::fromLatin1(form) << true << false;
    }
}

void TestBrowser::formsInABrowser() {
    if (!m_problem.isEmpty())
        QSKIP(qPrintable(m_problem));
    QFETCH(QString, form);
    QFETCH(bool, fromOtherSite);
    QFETCH(bool, taken);
    QTemporaryDir data;
    QVERIFY(data.isValid());
    Config config;
    // Port 0 means any free port; the real numbers are known only after Start and come from
    // HttpsPort() and HttpPort().
    config.httpsPort = 0;
    config.httpPort = 0;
    config.certificateFile = m_pki.certificateFile;
    config.keyFile = m_pki.keyFile;
    config.databaseFile = data.filePath(QStringLiteral("tavo.sqlite"));
    config.pbkdf2Iterations = kMinPbkdf2Iterations;
    CService service(config);
    QString error;
    QVERIFY2(service.Start(&error), qPrintable(error));
    // The guestbook rows open the page of this account, so it has to exist before the browser asks
    // for it.
    QCOMPARE(service.Accounts().Add(QStringLiteral("Owner"), QStringLiteral("secret9"), false),
             CAccounts::AddResult::Added);
    const bool registration = form == QLatin1String("registration");
    // The game opens the guestbook under plain http.
    const QString url =
        registration
            ? QStringLiteral("https://127.0.0.1:%1/register").arg(service.HttpsPort())
            : QStringLiteral("http://127.0.0.1:%1/tavo_showgb.php?name=Owner").arg(service.HttpPort());
    // The name tells the rows apart afterwards: it is looked up in the service's data, and Mallory
    // must not turn up in the answer page.
    const QString who = fromOtherSite ? QStringLiteral("Mallory") : QStringLiteral("Alice");
    const QList<std::pair<QString, QString>> fields =
        registration
            ? QList<std::pair<QString, QString>>{{"name", who}, {"pass", "secret1"}, {"pass2", "secret1"}}
            : QList<std::pair<QString, QString>>{{"author", who}, {"text", "Hallo"}};

    // The other site's page sends its own copy of the form, without the service's token.
    QString inputs;
    for (const auto& [key, value] : fields)
        inputs += QStringLiteral("<input name=\"%1\" value=\"%2\">").arg(key, value);
    COtherSite other(QStringLiteral("<!doctype html><form method=\"post\" action=\"%1\">%2"
                                    "<input name=\"form_token\" value=\"\"></form>"
                                    "<script>document.forms[0].submit()</script>")
                         .arg(url.toHtmlEscaped(), inputs)
                         .toUtf8());
    // Another port is enough to make it another origin for the browser. serverPort() below is
    // valid only once this has succeeded.
    QVERIFY(other.listen(QHostAddress::LocalHost, 0));

    m_devTools.Call(QStringLiteral("Page.enable"));
    const QString first =
        fromOtherSite ? QStringLiteral("http://127.0.0.1:%1/").arg(other.serverPort()) : url;
    // The answer to this call does not mean that the page is loaded, so both cases poll
    // afterwards.
    m_devTools.Call(QStringLiteral("Page.navigate"), {{"url", first}});
    if (!fromOtherSite) {
        // Needs a finished document with a form in it; without the form, the typing script would
        // fail on document.forms[0].
        QTRY_COMPARE_WITH_TIMEOUT(
            m_devTools.Evaluate(QStringLiteral("document.readyState + ' ' + !!document.forms[0]")).toString(),
            QStringLiteral("complete true"), kWaitMs);
        // A person types and sends; the page itself runs no script.
        QString typing = QStringLiteral("window.typed = 1; const f = document.forms[0];");
        // Names and values go into JavaScript strings in single quotes as they are, so the fields
        // above must not contain a quote or a backslash.
        for (const auto& [key, value] : fields)
            typing += QStringLiteral("f.elements['%1'].value = '%2';").arg(key, value);
        m_devTools.Evaluate(typing + QStringLiteral("f.submit(); 1"));
    }
    // The answer page has loaded: a new document at the service's address.
    QTRY_COMPARE_WITH_TIMEOUT(
        m_devTools
            .Evaluate(
                QStringLiteral("(location.href.startsWith('%1') && typeof window.typed === 'undefined' &&"
                               " document.readyState === 'complete') ? 'loaded' : location.href")
                    .arg(url.left(url.indexOf(QLatin1Char('?')) < 0 ? url.size()
                                                                    : url.indexOf(QLatin1Char('?')))))
            .toString(),
        QStringLiteral("loaded"), kWaitMs);
    // Serves as the message if the check below fails, so that the log shows what the service
    // answered.
    const QString text = m_devTools.Evaluate(QStringLiteral("document.body.innerText")).toString();
    QVERIFY2(!text.isEmpty(), "no answer page");
    // Read from the service directly, so the verdict rests on what was stored and not on the
    // wording of a page.
    const auto entries = service.Guestbook().Entries(QStringLiteral("Owner"));
    const bool stored = registration ? service.Accounts().IsRegistered(who)
                                     : std::any_of(entries.cbegin(), entries.cend(),
                                                   [&who](const auto& entry) { return entry.author == who; });
    QVERIFY2(stored == taken, qPrintable(text));
    // Matters in the rows of the other site: the page that answers a refused form must not repeat
    // the name it was sent.
    QCOMPARE(text.contains(QLatin1String("Mallory")), false);
}

// No GUI is needed here, as the browser is a process of its own; the core application supplies the
// event loop that the service and the sockets run on.
QTEST_GUILESS_MAIN(TestBrowser)
#include "tst_browser.moc"
