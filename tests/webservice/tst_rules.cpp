// What the service takes for a nickname, an address, a check value and a point count.
#include "online/servicecontract.h"
#include "webservice/rules.h"

#include <QTest>

using namespace tavo::webservice;
namespace service = tavo::service;

class TestRules : public QObject {
    Q_OBJECT
private slots:
    void nickname_data();
    void nickname();
    void secondGroup_data();
    void secondGroup();
    void checkValue_data();
    void checkValue();
    void pointCount_data();
    void pointCount();
};

void TestRules::nickname_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("nickname");
    QTest::addColumn<bool>("defaultName");
    QTest::newRow("letters and digits") << "Spieler5" << true << false;
    QTest::newRow("two characters") << "Ab" << true << false;
    QTest::newRow("nineteen") << "abcdefghij123456789" << true << false;
    QTest::newRow("twenty") << "abcdefghij1234567890" << false << false;
    QTest::newRow("one character") << "A" << false << false;
    QTest::newRow("exclamation mark") << "!" << false << false;
    QTest::newRow("underscore") << "Max_M" << false << false;
    QTest::newRow("umlaut") << QString::fromUtf8("Jörg") << false << false;
    QTest::newRow("blank") << "Max M" << false << false;
    QTest::newRow("default name") << "Spieler4" << true << true;
    QTest::newRow("default name other case") << "SPIELER1" << true << true;
    QTest::newRow("contains a default name") << "Spieler10" << true << false;
}

void TestRules::nickname() {
    QFETCH(QString, name);
    QFETCH(bool, nickname);
    QFETCH(bool, defaultName);
    QCOMPARE(IsNickname(name), nickname);
    QCOMPARE(IsDefaultName(name), defaultName);
}

void TestRules::secondGroup_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("second"); // -1: not an address
    QTest::newRow("plain") << "84.123.4.5" << 123;
    QTest::newRow("loopback") << "127.0.0.1" << 0;
    QTest::newRow("edges") << "255.255.0.0" << 255;
    QTest::newRow("group too big") << "84.256.4.5" << -1;
    QTest::newRow("three groups") << "84.123.4" << -1;
    QTest::newRow("leading zero") << "84.012.4.5" << -1;
    QTest::newRow("host name") << "example.org" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("sign") << "84.+1.4.5" << -1;
}

void TestRules::secondGroup() {
    QFETCH(QString, address);
    QFETCH(int, second);
    const auto group = SecondGroupOf(address);
    QCOMPARE(group.has_value(), second >= 0);
    if (group)
        QCOMPARE(static_cast<int>(*group), second);
}

void TestRules::checkValue_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("fits");
    const auto make = [](std::uint32_t k, std::uint32_t second) {
        return QString::number(k * service::kCheckMultiplier + second);
    };
    const std::uint32_t first = service::kCheckRangeStart;
    const std::uint32_t last = service::kCheckRangeStart + service::kCheckRangeSize - 1;
    QTest::newRow("start of range") << make(first, 123) << "84.123.4.5" << true;
    QTest::newRow("end of range") << make(last, 123) << "84.123.4.5" << true;
    QTest::newRow("below range") << make(first - 1, 123) << "84.123.4.5" << false;
    QTest::newRow("above range") << make(last + 1, 123) << "84.123.4.5" << false;
    QTest::newRow("other second group") << make(first + 5, 124) << "84.123.4.5" << false;
    QTest::newRow("not a multiple") << QString::number(first * service::kCheckMultiplier + 123 + 1) << "84.123.4.5"
                                    << false;
    QTest::newRow("not a number") << "12a" << "84.123.4.5" << false;
    QTest::newRow("negative") << "-7000" << "84.123.4.5" << false;
    QTest::newRow("too long") << "00000000000007000" << "84.0.4.5" << false;
    QTest::newRow("no address") << make(first, 0) << "" << false;
}

void TestRules::checkValue() {
    QFETCH(QString, value);
    QFETCH(QString, address);
    QFETCH(bool, fits);
    QCOMPARE(CheckValueFitsAddress(value, address), fits);
}

void TestRules::pointCount_data() {
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("allowed");
    for (const char* count : {"2", "10", "20", "30", "40"})
        QTest::newRow(count) << count << true;
    for (const char* count : {"0", "1", "3", "41", "50", "-2", "02", "", "x"})
        QTest::newRow(qPrintable(QStringLiteral("refused %1").arg(QLatin1String(count)))) << count << false;
}

void TestRules::pointCount() {
    QFETCH(QString, count);
    QFETCH(bool, allowed);
    QCOMPARE(IsAllowedPointCount(count), allowed);
}

QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
