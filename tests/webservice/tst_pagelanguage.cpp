// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The web service's pages in the browser's language: German by default and letter for letter as
// before, English when the browser prefers it; a kept guestbook page is kept per language.
#include "../support/testpki.h"
#include "webservice/pagelanguage.h"
#include "webservice/pages.h"
#include "webservice/rules.h"
#include "webservice/service.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tavo;
using namespace tavo::webservice;

namespace {

// Upper bound for one reply in Send. The wait ends as soon as the reply is finished, so the size
// of this value costs time only when a request hangs.
constexpr int kWaitMs = 60000; // hashing is slow under the sanitizers

// What one request came back with. If no HTTP response arrived, the missing status attribute
// converts to 0, which matches none of the codes compared below.
struct Answer {
    int status = 0;
    QString body;
};

} // namespace

// The page functions are first tested by direct calls, without network or certificate.
// servedInTheAskedLanguage then starts a real service and asks it over HTTPS through Get and Post,
// which build on Request and Send.
class TestPageLanguage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void browserLanguage_data();
    void browserLanguage();
    void germanPagesAsBefore();
    void englishPages();
    void servedInTheAskedLanguage();

private:
    Answer Get(const QString& path, const QByteArray& language);
    Answer Post(const QString& path, const QByteArray& body, const QByteArray& language);
    Answer Send(QNetworkReply* reply);
    QNetworkRequest Request(const QString& path, const QByteArray& language) const;

    // Declared before m_service, so it is destroyed after it: the database file in it outlives a
    // service that is still running when a check fails.
    QTemporaryDir m_dir;
    test::TestPki m_pki;
    // Empty until servedInTheAskedLanguage fills it. Request takes the port from it, so Get and
    // Post may be called only while it is set.
    std::unique_ptr<CService> m_service;
    QNetworkAccessManager m_net;
};

void TestPageLanguage::initTestCase() {
    QLoggingCategory::setFilterRules(QStringLiteral("tavo.webservice.info=false"));
    // A failed check in initTestCase makes Qt Test leave out the tests that follow, so they need
    // not check the directory or the certificates again.
    QVERIFY(m_dir.isValid());
    m_pki = test::TestPki::Make(QDir(m_dir.path()));
    QVERIFY2(m_pki.error.isEmpty(), qPrintable(m_pki.error));
}

void TestPageLanguage::browserLanguage_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<bool>("english");
    // An empty header stands for a browser that names no language.
    QTest::newRow("none") << QByteArray() << false;
    QTest::newRow("German") << QByteArray("de-DE,de;q=0.9") << false;
    QTest::newRow("English") << QByteArray("en-US,en;q=0.9") << true;
    QTest::newRow("French only") << QByteArray("fr-FR") << false;
    // There is no French page, so French is passed over, and English at 0.5 wins because German is
    // not named at all.
    QTest::newRow("French, then English") << QByteArray("fr-FR, en;q=0.5") << true;
    QTest::newRow("German preferred") << QByteArray("en;q=0.4, de;q=0.8") << false;
    QTest::newRow("English preferred") << QByteArray("de;q=0.4, en-GB;q=0.8") << true;
    // A language without a weight counts as 1, so both are equal here and the order in the header
    // decides.
    QTest::newRow("a tie goes to the first") << QByteArray("en, de") << true;
    QTest::newRow("a tie the other way") << QByteArray("de, en") << false;
    // A weight of 0 means the language is not wanted. French has no page, so nothing is left and
    // German stays as the default.
    QTest::newRow("English refused") << QByteArray("en;q=0, fr") << false;
    // The tag must be en itself or en followed by a subtag; a plain test for the first two letters
    // would take this one too.
    QTest::newRow("not English: eng-x") << QByteArray("enx") << false;
    QTest::newRow("capitals and blanks") << QByteArray("  EN-us ; q=1") << true;
    // If the unreadable weight fell back to 1, English would beat German's 0.1.
    QTest::newRow("a broken weight counts nothing") << QByteArray("en;q=abc, de;q=0.1") << false;
    QTest::newRow("any") << QByteArray("*") << false;
}

void TestPageLanguage::browserLanguage() {
    QFETCH(QByteArray, header);
    QFETCH(bool, english);
    // Reduces the result to English or not, so a false row accepts whatever else the function
    // returns.
    QCOMPARE(PageLanguageFor(header) == PageLanguage::English, english);
}

// German stays the text it was, to the letter.
void TestPageLanguage::germanPagesAsBefore() {
    // No language is passed here or in the calls below, which also pins German as the default
    // argument.
    const QString index = QString::fromUtf8(IndexPage(true));
    QVERIFY(index.contains("<html lang=\"de\">"));
    QVERIFY(index.contains("<h1>TAVO</h1><ul><li><a href=\"register\">Registrieren</a></li><li><a "
                           "href=\"servers\">Öffentliche Server</a></li></ul><h2>Gästebuch</h2>"));
    QVERIFY(QString::fromUtf8(UnknownPlayerPage())
                .contains("<h1>Gästebuch</h1><p>Diesen registrierten Nicknamen gibt es nicht.</p>"));
    QVERIFY(QString::fromUtf8(GuestbookPage("Anna", {}, {}, "t"))
                .contains("<h1>Gästebuch von Anna</h1><p>Noch keine Einträge.</p><h2>Eintragen</h2>"));
    QVERIFY(QString::fromUtf8(ServerListPage({}))
                .contains("Im Moment ist kein öffentlicher Server eingetragen."));
}

void TestPageLanguage::englishPages() {
    const auto english = PageLanguage::English;
    const QString index = QString::fromUtf8(IndexPage(true, english));
    QVERIFY(index.contains("<html lang=\"en\">"));
    QVERIFY(index.contains(">Register</a>"));
    QVERIFY(index.contains(">Public servers</a>"));
    // The German test finds this heading with the same first argument, so its absence shows that
    // it was translated and not left out of the check.
    QVERIFY(!index.contains("Gästebuch"));
    const QString registration = QString::fromUtf8(RegistrationPage({}, false, "t", english));
    // The bounds come from the constants in the rules, so the sentence has to follow when the
    // permitted length changes.
    QVERIFY(registration.contains(
        QStringLiteral("<p>The nickname consists of %1 to %2 letters").arg(kNickMin).arg(kNickMax)));
    QVERIFY(registration.contains("Password again"));
    // The token has to come out in this exact attribute order, because servedInTheAskedLanguage
    // reads it from the form with the same pattern.
    QVERIFY(registration.contains("name=\"form_token\" value=\"t\""));
    QVERIFY(QString::fromUtf8(UnavailablePage(english)).contains("The service cannot be reached just now."));
    QVERIFY(QString::fromUtf8(RegistrationClosedPage(english)).contains("Registration is closed."));
    QVERIFY(QString::fromUtf8(ServerListPage({{"Wohnzimmer", "127.0.0.1"}}, english))
                .contains("<table><tr><th>Server</th><th>Address</th></tr><tr><td>Wohnzimmer</td>"));
}

QNetworkRequest TestPageLanguage::Request(const QString& path, const QByteArray& language) const {
    QNetworkRequest request(QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(m_service->HttpsPort()) + path));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Replaces the usual authorities with the test's own. Without it the client would not accept
    // the service's certificate and no request would get through.
    tls.setCaCertificates({m_pki.ca});
    request.setSslConfiguration(tls);
    if (!language.isEmpty())
        request.setRawHeader("Accept-Language", language);
    return request;
}

// Takes over the reply: it waits in the event loop, copies status and body, and leaves the
// deletion to the loop. Callers must not touch the reply afterwards.
Answer TestPageLanguage::Send(QNetworkReply* reply) {
    if (!reply->isFinished())
        (void)QTest::qWaitFor([reply] { return reply->isFinished(); }, kWaitMs);
    Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                  QString::fromUtf8(reply->readAll())};
    reply->deleteLater();
    return answer;
}

Answer TestPageLanguage::Get(const QString& path, const QByteArray& language) {
    return Send(m_net.get(Request(path, language)));
}

// The body must arrive here already percent-encoded; the content type tells the service to read it
// as form fields.
Answer TestPageLanguage::Post(const QString& path, const QByteArray& body, const QByteArray& language) {
    QNetworkRequest request = Request(path, language);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    return Send(m_net.post(request, body));
}

void TestPageLanguage::servedInTheAskedLanguage() {
    Config config;
    // Port 0 lets the system choose a free port, so runs side by side do not collide. Request asks
    // the service which one it got.
    config.httpsPort = 0;
    config.httpPort = 0;
    config.certificateFile = m_pki.certificateFile;
    config.keyFile = m_pki.keyFile;
    config.databaseFile = m_dir.filePath(QStringLiteral("tavo.sqlite"));
    config.pbkdf2Iterations = kMinPbkdf2Iterations;
    m_service = std::make_unique<CService>(config, nullptr);
    QString error;
    QVERIFY2(m_service->Start(&error), qPrintable(error));

    // Qt names the test's own locale when no language is given: "*" asks for none.
    QVERIFY(Get("", "*").body.contains("Öffentliche Server"));
    QVERIFY(Get("", "en-GB,en;q=0.8").body.contains("Public servers"));
    QVERIFY(Get("servers", "de").body.contains("Im Moment ist kein öffentlicher Server eingetragen."));
    QVERIFY(Get("servers", "en").body.contains("No public server is listed at the moment."));
    const Answer unknown = Get("tavo_showgb.php?name=Nobody", "en");
    // The status stays 404 while the text changes with the language.
    QCOMPARE(unknown.status, 404);
    QVERIFY(unknown.body.contains("There is no such registered nickname."));

    // A registration in English, with the form's token from the English form.
    const Answer form = Get("register", "en");
    const QRegularExpressionMatch token =
        QRegularExpression(QStringLiteral("name=\"form_token\" value=\"([^\"]*)\"")).match(form.body);
    QVERIFY(token.hasMatch());
    // The token is percent-encoded because a plus or an ampersand in it would otherwise change the
    // meaning of the form body.
    const Answer registered =
        Post("register",
             "name=Anna&pass=geheim1&pass2=geheim1&form_token=" + QUrl::toPercentEncoding(token.captured(1)),
             "en");
    QVERIFY2(registered.body.contains("Welcome, Anna! You can log in to the game now."),
             qPrintable(registered.body));
    const Answer wrong = Post("register", "name=Anna&pass=a&pass2=a&form_token=x", "en");
    // Anna is taken by now and the password is very short, yet the made-up token is what gets
    // answered.
    QCOMPARE(wrong.status, 403);
    QVERIFY(wrong.body.contains("The form has expired"));

    // The page is kept per language: an English visit does not answer a German one.
    QVERIFY(Get("tavo_showgb.php?name=Anna", "en").body.contains("<h1>Guestbook of Anna</h1>"));
    // Same path as the English request just before. A page kept by path alone would come back with
    // the English heading.
    QVERIFY(Get("tavo_showgb.php?name=Anna", "de").body.contains("<h1>Gästebuch von Anna</h1>"));
    QVERIFY(Get("tavo_showgb.php?name=Anna", "en").body.contains("<h1>Guestbook of Anna</h1>"));
    // French has no page, so this visit gets the German one, even right after an English visit.
    QVERIFY(Get("tavo_showgb.php?name=Anna", "fr").body.contains("<h1>Gästebuch von Anna</h1>"));
    m_service.reset();
}

QTEST_GUILESS_MAIN(TestPageLanguage)
#include "tst_pagelanguage.moc"
