// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// "Einstellungen > Online-Dienst...": the address and a self-hosted service's authority, checked with
// a version request against the reference web service on 127.0.0.1, stored in the settings file and
// used by the window's requests from then on.
#include "../support/scripteduserinterface.h"
#include "../support/testpki.h"
#include "common/commandids.h"
#include "lobby/lobbyids.h"
#include "lobby/servicedialog.h"
#include "online/servicecontract.h"
#include "shell/gamedlg.h"
#include "webservice/rules.h"
#include "webservice/service.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace tavo;
using namespace tavo::test;

namespace {

constexpr int kWaitMs = 20000;

template <class Widget> Widget* Control(QWidget& dialog, int id) {
    return dialog.findChild<Widget*>(QString::number(id));
}

} // namespace

class TestOnlineService : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void storeKeepsTheRestOfTheFile();
    void address_data();
    void address();
    void checkedAndStored();
    void checkFails_data();
    void checkFails();
    void unansweredServiceIsStoredOnlyWhenAsked();
    void noAddressSwitchesTheServicesOff();
    void windowUsesTheNewService();

private:
    struct Filled {
        std::unique_ptr<COnlineServiceDlg> dialog;
        QLabel* result;
    };
    Filled Dialog(const QString& address, const QString& authority);
    QString Base() const { return QStringLiteral("https://127.0.0.1:%1/").arg(m_service->HttpsPort()); }

    QTemporaryDir m_pkiDir;
    TestPki m_pki;
    TestPki m_otherPki; // an authority the service's certificate does not come from
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<webservice::CService> m_service;
    CScriptedUserInterface m_ui;
    CSettings m_settings;
    QString m_file;
};

void TestOnlineService::initTestCase() {
    QLoggingCategory::setFilterRules(QStringLiteral("tavo.webservice.info=false"));
    QVERIFY(m_pkiDir.isValid());
    QVERIFY(QDir(m_pkiDir.path()).mkdir("other"));
    m_pki = TestPki::Make(QDir(m_pkiDir.path()));
    QVERIFY2(m_pki.error.isEmpty(), qPrintable(m_pki.error));
    m_otherPki = TestPki::Make(QDir(m_pkiDir.filePath("other")));
    QVERIFY2(m_otherPki.error.isEmpty(), qPrintable(m_otherPki.error));
    for (const char* name : {"TAVO_SERVICE_BASE", "TAVO_CA_CERTIFICATE"})
        qunsetenv(name);
}

void TestOnlineService::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    webservice::Config config;
    config.httpsPort = 0;
    config.httpPort = 0;
    config.certificateFile = m_pki.certificateFile;
    config.keyFile = m_pki.keyFile;
    config.databaseFile = m_dir->filePath("service.sqlite");
    config.pbkdf2Iterations = webservice::kMinPbkdf2Iterations;
    config.versionToken = QString::fromLatin1(service::kVersionToken.data(),
                                              static_cast<qsizetype>(service::kVersionToken.size()));
    m_service = std::make_unique<webservice::CService>(config);
    QString error;
    QVERIFY2(m_service->Start(&error), qPrintable(error));
    m_file = m_dir->filePath("tavo.conf");
    QSettings before(m_file, QSettings::IniFormat);
    before.setValue("home_page", "https://tavo.example/");
    before.sync();
    m_settings = CSettings::Load(m_file);
    m_ui = CScriptedUserInterface();
}

void TestOnlineService::cleanup() {
    m_service.reset();
    m_dir.reset();
}

TestOnlineService::Filled TestOnlineService::Dialog(const QString& address, const QString& authority) {
    auto dialog = std::make_unique<COnlineServiceDlg>(m_ui, m_settings);
    dialog->show();
    auto* addressField = Control<QLineEdit>(*dialog, lobby::kServiceAddress);
    auto* authorityField = Control<QLineEdit>(*dialog, lobby::kServiceAuthority);
    addressField->clear();
    QTest::keyClicks(addressField, address);
    authorityField->clear();
    QTest::keyClicks(authorityField, authority);
    auto* result = Control<QLabel>(*dialog, lobby::kServiceResult);
    return {std::move(dialog), result};
}

// The person's file stays as it was written, but for the one key.
void TestOnlineService::storeKeepsTheRestOfTheFile() {
    QFile file(m_file);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("; my settings\nhome_page = https://tavo.example/\nservice_base=https://old.example/\n\n"
               "# below: another program's\n[other]\nservice_base=not ours\n");
    file.close();
    CSettings settings = CSettings::Load(m_file);
    QVERIFY(settings.Store(setting::kServiceBase, "https://new.example/tavo/"));
    const auto text = [this] {
        QFile read(m_file);
        return read.open(QIODevice::ReadOnly) ? QString::fromUtf8(read.readAll()) : QString();
    };
    QCOMPARE(
        text(),
        QString("; my settings\nhome_page = https://tavo.example/\nservice_base=https://new.example/tavo/\n\n"
                "# below: another program's\n[other]\nservice_base=not ours\n"));
    // A new key goes before the first section, where the reader finds it.
    QVERIFY(settings.Store(setting::kCaCertificate, "/home/anna/ca, mine; new.pem"));
    QVERIFY(text().contains("\nca_certificate=\"/home/anna/ca, mine; new.pem\"\n[other]\n"));
    QCOMPARE(CSettings::Load(m_file).Value(setting::kCaCertificate), QString("/home/anna/ca, mine; new.pem"));
    QCOMPARE(CSettings::Load(m_file).Value(setting::kServiceBase), QString("https://new.example/tavo/"));
    QCOMPARE(CSettings::Load(m_file).Value(setting::kHomePage), QString("https://tavo.example/"));
    // Empty: the key goes.
    QVERIFY(settings.Store(setting::kServiceBase, ""));
    QVERIFY(!text().contains("new.example"));
    QVERIFY(text().contains("[other]\nservice_base=not ours\n"));
    QVERIFY(CSettings::Load(m_file).Value(setting::kServiceBase).isEmpty());
    // A file that cannot be written says so: its folder is a file.
    CSettings nowhere = CSettings::Load(m_dir->filePath("tavo.conf/cannot"));
    QVERIFY(!nowhere.Store(setting::kLanguage, "en"));
}

void TestOnlineService::address_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("address"); // "-" for none
    QTest::newRow("none") << ""
                          << "";
    QTest::newRow("blanks") << "   "
                            << "";
    QTest::newRow("as it should be") << "https://tavo.example.org:8443/"
                                     << "https://tavo.example.org:8443/";
    QTest::newRow("a folder without its slash") << " https://tavo.example.org/tavo"
                                                << "https://tavo.example.org/tavo/";
    QTest::newRow("a host alone") << "https://tavo.example.org"
                                  << "https://tavo.example.org/";
    QTest::newRow("plain http") << "http://tavo.example.org/"
                                << "-";
    QTest::newRow("no scheme") << "tavo.example.org/"
                               << "-";
    QTest::newRow("no host") << "https:///tavo/"
                             << "-";
    QTest::newRow("a login in it") << "https://anna:geheim@tavo.example.org/"
                                   << "-";
    QTest::newRow("a query") << "https://tavo.example.org/?x=1"
                             << "-";
}

void TestOnlineService::address() {
    QFETCH(QString, typed);
    QFETCH(QString, address);
    QCOMPARE(COnlineServiceDlg::ServiceAddress(typed).value_or("-"), address);
}

void TestOnlineService::checkedAndStored() {
    auto [dialog, result] = Dialog(Base().chopped(1), m_pki.caFile); // without its slash
    QTest::mouseClick(Control<QPushButton>(*dialog, lobby::kServiceCheck), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(result->text(), QString("Der Dienst antwortet. Diese Version ist die neueste."),
                              kWaitMs);
    QVERIFY(dialog->Checked());
    QCOMPARE(Control<QLineEdit>(*dialog, lobby::kServiceAddress)->text(), Base());
    QTest::mouseClick(Control<QPushButton>(*dialog, lobby::kOk), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QSettings stored(m_file, QSettings::IniFormat);
    QCOMPARE(stored.value("service_base").toString(), Base());
    QCOMPARE(stored.value("ca_certificate").toString(), m_pki.caFile);
    QCOMPARE(stored.value("home_page").toString(), QString("https://tavo.example/"));
    QCOMPARE(m_settings.Value(setting::kServiceBase), Base());
    QVERIFY(m_ui.boxes.empty());
}

void TestOnlineService::checkFails_data() {
    QTest::addColumn<QString>("address"); // "BASE" stands for the service's
    QTest::addColumn<QString>("authority");
    QTest::addColumn<QString>("result");
    QTest::newRow("another authority") << "BASE"
                                       << "OTHER"
                                       << "BASE antwortet nicht.";
    QTest::newRow("the system's authorities only") << "BASE"
                                                   << ""
                                                   << "BASE antwortet nicht.";
    QTest::newRow("not the service's folder") << "BASEnothere/"
                                              << "CA"
                                              << "antwortet kein TAVO-Dienst";
    QTest::newRow("no certificate in the file") << "BASE"
                                                << "KEY"
                                                << "steht kein Zertifikat im PEM-Format";
    QTest::newRow("a missing file") << "BASE"
                                    << "/nowhere/ca.pem"
                                    << "steht kein Zertifikat im PEM-Format";
    QTest::newRow("plain http") << "http://127.0.0.1/"
                                << ""
                                << "Die Adresse muss mit https:// beginnen";
}

void TestOnlineService::checkFails() {
    QFETCH(QString, address);
    QFETCH(QString, authority);
    QFETCH(QString, result);
    address.replace("BASE", Base());
    result.replace("BASE", Base());
    authority.replace("OTHER", m_otherPki.caFile).replace("CA", m_pki.caFile).replace("KEY", m_pki.keyFile);
    auto [dialog, shown] = Dialog(address, authority);
    QTest::mouseClick(Control<QPushButton>(*dialog, lobby::kServiceCheck), Qt::LeftButton);
    QTRY_VERIFY2_WITH_TIMEOUT(shown->text().contains(result), qPrintable(shown->text()), kWaitMs);
    QVERIFY(!dialog->Checked());
    // Saving an address that cannot work stores nothing and asks nothing.
    if (result.startsWith("Die Adresse") || result.contains("PEM")) {
        QTest::mouseClick(Control<QPushButton>(*dialog, lobby::kOk), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QVERIFY(m_ui.boxes.empty());
    }
    QVERIFY(!QSettings(m_file, QSettings::IniFormat).contains("service_base"));
}

// A service that is down just now may be the right one: saving asks first.
void TestOnlineService::unansweredServiceIsStoredOnlyWhenAsked() {
    auto [dialog, result] = Dialog(Base(), m_otherPki.caFile);
    m_ui.answers = {MsgAnswer::No};
    QTest::mouseClick(Control<QPushButton>(*dialog, lobby::kOk), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_ui.boxes.size(), std::size_t(1), kWaitMs);
    QCOMPARE(m_ui.boxes[0].caption, QString("TAVO [Online-Dienst]"));
    QVERIFY(
        m_ui.boxes[0].text.endsWith("antwortet nicht. Stimmen die Adresse und, für einen selbst betriebenen "
                                    "Dienst, das Zertifikat?\n\nTrotzdem speichern?"));
    QVERIFY(dialog->isVisible());
    QVERIFY(!QSettings(m_file, QSettings::IniFormat).contains("service_base"));

    m_ui.answers = {MsgAnswer::Yes};
    QTest::mouseClick(Control<QPushButton>(*dialog, lobby::kOk), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_ui.boxes.size(), std::size_t(2), kWaitMs);
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(QSettings(m_file, QSettings::IniFormat).value("service_base").toString(), Base());
    QCOMPARE(QSettings(m_file, QSettings::IniFormat).value("ca_certificate").toString(), m_otherPki.caFile);
}

void TestOnlineService::noAddressSwitchesTheServicesOff() {
    {
        QSettings before(m_file, QSettings::IniFormat);
        before.setValue("service_base", Base());
    }
    m_settings = CSettings::Load(m_file);
    auto [dialog, result] = Dialog("", "");
    QTest::mouseClick(Control<QPushButton>(*dialog, lobby::kOk), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QVERIFY(!QSettings(m_file, QSettings::IniFormat).contains("service_base"));
    QVERIFY(m_settings.Value(setting::kServiceBase).isEmpty());
}

// The update check names the menu while no service is set, and reaches the service once one is.
void TestOnlineService::windowUsesTheNewService() {
    CGameDlg window(m_ui, CSettings::Load(m_file), m_dir->path());
    window.OnCommand(cmd::kUpdateCheck);
    QTRY_COMPARE(m_ui.boxes.size(), std::size_t(1));
    QVERIFY2(m_ui.boxes[0].text.endsWith("Sie wird unter „Einstellungen > Online-Dienst...“ eingestellt."),
             qPrintable(m_ui.boxes[0].text));

    QTimer::singleShot(0, [this] {
        QTRY_VERIFY(qobject_cast<COnlineServiceDlg*>(QApplication::activeModalWidget()));
        auto* dialog = qobject_cast<COnlineServiceDlg*>(QApplication::activeModalWidget());
        Control<QLineEdit>(*dialog, lobby::kServiceAddress)->setText(Base());
        Control<QLineEdit>(*dialog, lobby::kServiceAuthority)->setText(m_pki.caFile);
        dialog->accept(); // checks, then stores and closes
    });
    window.OnCommand(cmd::kOnlineService);
    QCOMPARE(QSettings(m_file, QSettings::IniFormat).value("service_base").toString(), Base());

    window.OnCommand(cmd::kUpdateCheck);
    QTRY_COMPARE_WITH_TIMEOUT(m_ui.boxes.size(), std::size_t(2), kWaitMs);
    QCOMPARE(m_ui.boxes[1].caption, QString("Update-Check"));
    QCOMPARE(m_ui.boxes[1].text, QString("Es wurde keine aktuellere Version gefunden."));
}

QTEST_MAIN(TestOnlineService)
#include "tst_onlineservice.moc"
