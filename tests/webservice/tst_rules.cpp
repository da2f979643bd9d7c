// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the service takes for a nickname, an address, a check value and a point count.
#include "online/servicecontract.h"
#include "webservice/proxyheader.h"
#include "webservice/rules.h"

#include <QTest>

using namespace tavo::webservice;
namespace service = tavo::service;

// Tables of input and expected result for plain functions; the tests share no state and can run in
// any order. Each test fetches its values by column name, so a renamed column has to change in the
// _data function and in the test together.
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
    void proxyHeader_data();
    void proxyHeader();
};

namespace {

// A version 2 header: command, family and transport, then the address block.
QByteArray Binary(int command, int familyTransport, const QByteArray& addresses) {
    // The length is given because the signature contains a zero byte; without it the array would
    // end after the first four bytes.
    QByteArray header("\r\n\r\n\0\r\nQUIT\n", 12);
    // The upper four bits hold the version, the lower four the command: command 1 gives 0x21,
    // command 0 gives 0x20.
    header += char(0x20 | command);
    header += char(familyTransport);
    // The block's size goes in as two bytes, high byte first: 600 is 0x0258 and becomes 0x02,
    // 0x58.
    header += char(addresses.size() >> 8);
    header += char(addresses.size() & 0xFF);
    return header + addresses;
}

// Source and destination address of four bytes each, then two ports of two bytes each: 12 bytes,
// so a header with this block is 16 + 12 = 28 bytes long.
const QByteArray kIPv4Block = QByteArray::fromHex("0a010203"
                                                  "7f000001"
                                                  "9c40"
                                                  "20fb");
// The same layout with addresses of 16 bytes: 36 bytes, and 52 with the header's fixed part.
const QByteArray kIPv6Block = QByteArray::fromHex("20010db8000000000000000000000001"
                                                  "00000000000000000000000000000001"
                                                  "9c40"
                                                  "20fb");

} // namespace

void TestRules::proxyHeader_data() {
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("source");
    // The states travel through the table as int, so it needs no more than built-in types and Qt's
    // own.
    const int incomplete = int(ProxyHeader::State::Incomplete);
    const int invalid = int(ProxyHeader::State::Invalid);
    const int complete = int(ProxyHeader::State::Complete);
    const QByteArray v1 = "PROXY TCP4 10.1.2.3 127.0.0.1 40000 8443\r\n";
    // The bytes of the handshake must not count towards the length, since the length tells where
    // the header ends and the connection's own data begins.
    QTest::newRow("text, IPv4, with the handshake behind")
        << v1 + "\x16\x03\x01" << complete << int(v1.size()) << "10.1.2.3";
    QTest::newRow("text, IPv6") << QByteArray("PROXY TCP6 2001:db8::1 ::1 40000 8443\r\n") << complete << 39
                                << "2001:db8::1";
    // A complete header may name no source; its 15 bytes still have to be taken off the stream.
    QTest::newRow("text, unknown") << QByteArray("PROXY UNKNOWN\r\n") << complete << 15 << "";
    // A correct beginning without its line end is Incomplete and not Invalid, so that a header
    // arriving in pieces is not refused.
    QTest::newRow("text, half") << v1.left(20) << incomplete << 0 << "";
    QTest::newRow("text, first letters") << QByteArray("PRO") << incomplete << 0 << "";
    // These 111 bytes exceed the 107 a text header may have, and no line end has come, so more
    // data could not make it valid.
    QTest::newRow("text, no end within 107 bytes")
        << "PROXY TCP4 " + QByteArray(100, '1') << invalid << 0 << "";
    // Both addresses are good IPv6 addresses, but the word before them promises IPv4.
    QTest::newRow("text, IPv6 address as TCP4")
        << QByteArray("PROXY TCP4 ::1 ::1 1 2\r\n") << invalid << 0 << "";
    // Ports end at 65535.
    QTest::newRow("text, bad port") << QByteArray("PROXY TCP4 10.1.2.3 127.0.0.1 70000 1\r\n") << invalid << 0
                                    << "";
    QTest::newRow("text, missing part")
        << QByteArray("PROXY TCP4 10.1.2.3 127.0.0.1 1\r\n") << invalid << 0 << "";
    QTest::newRow("binary, IPv4") << Binary(1, 0x11, kIPv4Block) + "\x16" << complete << 28 << "10.1.2.3";
    QTest::newRow("binary, IPv6") << Binary(1, 0x21, kIPv6Block) << complete << 52 << "2001:db8::1";
    // Bytes after the addresses belong to the header: 16 + 12 + 20 = 48. The source is still read
    // from the front of the block.
    QTest::newRow("binary, with extensions")
        << Binary(1, 0x11, kIPv4Block + QByteArray(20, '\x05')) << complete << 48 << "10.1.2.3";
    // Command 0 marks a connection the proxy opened for itself, so the header is good but has no
    // client to name.
    QTest::newRow("binary, local check") << Binary(0, 0x00, {}) << complete << 16 << "";
    // The 28 bytes are counted although the addresses in them are not used, because the transport
    // is not TCP.
    QTest::newRow("binary, UDP names nobody") << Binary(1, 0x12, kIPv4Block) << complete << 28 << "";
    QTest::newRow("binary, half") << Binary(1, 0x11, kIPv4Block).left(20) << incomplete << 0 << "";
    QTest::newRow("binary, signature only") << Binary(1, 0x11, kIPv4Block).left(9) << incomplete << 0 << "";
    // Byte 12, right after the signature, holds version and command. Its upper half now says
    // version 1, which the binary form does not have.
    QTest::newRow("binary, version 1 byte")
        << Binary(1, 0x11, kIPv4Block).replace(12, 1, "\x11") << invalid << 0 << "";
    // The length field honestly says 8 and all 8 bytes are there, so waiting would not help: an
    // IPv4 block needs 12.
    QTest::newRow("binary, short IPv4 block") << Binary(1, 0x11, kIPv4Block.left(8)) << invalid << 0 << "";
    // The announced bytes are all present, so it is the size itself that is refused.
    QTest::newRow("binary, longer than allowed")
        << Binary(1, 0x11, QByteArray(600, '\0')) << invalid << 0 << "";
    QTest::newRow("a request without header") << QByteArray("GET / HTTP/1.1\r\n") << invalid << 0 << "";
    // The length is given again because of the zero byte at the end.
    QTest::newRow("a TLS handshake without header")
        << QByteArray("\x16\x03\x01\x02\x00", 5) << invalid << 0 << "";
}

void TestRules::proxyHeader() {
    QFETCH(QByteArray, start);
    QFETCH(int, state);
    QFETCH(int, length);
    QFETCH(QString, source);
    const ProxyHeader header = ParseProxyHeader(start);
    QCOMPARE(int(header.state), state);
    // Length and source are compared for complete headers alone; the 0 and the empty text in the
    // other rows merely fill the columns.
    if (state == int(ProxyHeader::State::Complete)) {
        QCOMPARE(header.length, qsizetype(length));
        // An empty source in the table stands for the null address, meaning that the header names
        // no client.
        QCOMPARE(header.source, source.isEmpty() ? QHostAddress() : QHostAddress(source));
    }
}

// The two answers are independent: a default name is still a well-formed nickname, so Spieler4 is
// true in both columns.
void TestRules::nickname_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("nickname");
    QTest::addColumn<bool>("defaultName");
    QTest::newRow("letters and digits") << "Spieler5" << true << false;
    QTest::newRow("two characters") << "Ab" << true << false;
    // Ten letters and nine digits, the longest name accepted; the next row adds one character and
    // is refused.
    QTest::newRow("nineteen") << "abcdefghij123456789" << true << false;
    QTest::newRow("twenty") << "abcdefghij1234567890" << false << false;
    QTest::newRow("one character") << "A" << false << false;
    QTest::newRow("exclamation mark") << "!" << false << false;
    QTest::newRow("underscore") << "Max_M" << false << false;
    // Decoded from UTF-8, the name has four characters, so it is the letter outside a to z that is
    // refused and not the length.
    QTest::newRow("umlaut") << QString::fromUtf8("Jörg") << false << false;
    QTest::newRow("blank") << "Max M" << false << false;
    QTest::newRow("default name") << "Spieler4" << true << true;
    QTest::newRow("default name other case") << "SPIELER1" << true << true;
    // The whole name has to match. Spieler10 begins with the default name Spieler1 but is a name
    // of its own.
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
    // Zero is a proper result, which is why the function returns an optional and does not use 0
    // for a failure.
    QTest::newRow("loopback") << "127.0.0.1" << 0;
    QTest::newRow("edges") << "255.255.0.0" << 255;
    QTest::newRow("group too big") << "84.256.4.5" << -1;
    QTest::newRow("three groups") << "84.123.4" << -1;
    // Refused rather than read as 12 or, in octal, as 10.
    QTest::newRow("leading zero") << "84.012.4.5" << -1;
    QTest::newRow("host name") << "example.org" << -1;
    QTest::newRow("empty") << "" << -1;
    // A number parser that accepts a sign would read 1 here.
    QTest::newRow("sign") << "84.+1.4.5" << -1;
}

void TestRules::secondGroup() {
    QFETCH(QString, address);
    QFETCH(int, second);
    const auto group = SecondGroupOf(address);
    QCOMPARE(group.has_value(), second >= 0);
    // The optional may be read only when it holds a value; for the refused addresses the
    // comparison above is the whole test.
    if (group)
        QCOMPARE(static_cast<int>(*group), second);
}

void TestRules::checkValue_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("fits");
    // Builds a value the way the check takes it apart: a factor k from the permitted range times
    // the multiplier, plus the second group of the address.
    const auto make = [](std::uint32_t k, std::uint32_t second) {
        return QString::number(k * service::kCheckMultiplier + second);
    };
    const std::uint32_t first = service::kCheckRangeStart;
    // The last factor inside the range, since the range starts at its first value: start + size -
    // 1.
    const std::uint32_t last = service::kCheckRangeStart + service::kCheckRangeSize - 1;
    QTest::newRow("start of range") << make(first, 123) << "84.123.4.5" << true;
    QTest::newRow("end of range") << make(last, 123) << "84.123.4.5" << true;
    QTest::newRow("below range") << make(first - 1, 123) << "84.123.4.5" << false;
    QTest::newRow("above range") << make(last + 1, 123) << "84.123.4.5" << false;
    // The factor is within the range, but the remainder 124 does not match the 123 in the address.
    QTest::newRow("other second group") << make(first + 5, 124) << "84.123.4.5" << false;
    QTest::newRow("not a multiple") << QString::number(first * service::kCheckMultiplier + 123 + 1)
                                    << "84.123.4.5" << false;
    QTest::newRow("not a number") << "12a"
                                  << "84.123.4.5" << false;
    QTest::newRow("negative") << "-7000"
                              << "84.123.4.5" << false;
    // Seventeen digits, most of them leading zeros: the length of the text is refused whatever its
    // number would be.
    QTest::newRow("too long") << "00000000000007000"
                              << "84.0.4.5" << false;
    // The value is made for group 0, so treating a missing address as group 0 would wrongly let it
    // pass.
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
    // The text itself must match: -2 and 02 are refused although 02 has the value of an accepted
    // count. The prefix gives the empty text a readable row name as well.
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
