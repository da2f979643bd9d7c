// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How the web service's requests are built and its answers read.
#include "online/endpoints.h"
#include "online/servicecontract.h"

#include <QTest>

using namespace tavo;
using namespace tavo::online;

namespace {
// Held as std::string so that the rows below can append to a marker or cut it short.
const std::string kLogin(service::kLoginMarker);
const std::string kToken(service::kTokenMarker);
const std::string kModerator(service::kModeratorMarker);
} // namespace

// Checks pure functions: text goes in, a request or a decoded answer comes out, and no network is
// involved. Qt Test calls a _data slot once to fill a table and then the slot of the same name
// once per row, which fetches its columns by name. serverList has no table and runs once.
class TestEndpoints : public QObject {
    Q_OBJECT
private slots:
    void requests_data();
    void requests();
    void login_data();
    void login();
    void clientCheck_data();
    void clientCheck();
    void insert_data();
    void insert();
    void serverList();
    void guestbookFlags_data();
    void guestbookFlags();
    void version_data();
    void version();
    void checkValue_data();
    void checkValue();
    void anonymity_data();
    void anonymity();
};

// The requests are built while the table is filled, so the test itself only compares two strings.
void TestEndpoints::requests_data() {
    QTest::addColumn<QString>("built");
    QTest::addColumn<QString>("expected");
    // A raw & would start the next parameter and a raw # would cut off the rest as a fragment, so
    // both are escaped inside the value. The blank becomes %20, not a plus sign.
    QTest::newRow("password with & # and blank")
        << QString::fromStdString(BuildRequest("authuser.php", {{"name", "Anna"}, {"pass", "a&b #c"}}))
        << "authuser.php?name=Anna&pass=a%26b%20%23c";
    QTest::newRow("unreserved stay") << QString::fromStdString(
                                            BuildRequest("x.php", {{"ip", "84.123.4.5"}, {"t", "a-b_c~d"}}))
                                     << "x.php?ip=84.123.4.5&t=a-b_c~d";
    // In Windows-1252 ö is the single byte F6 and ß is DF. Escaping UTF-8 instead would give two
    // escapes for each letter.
    QTest::newRow("umlaut as its Windows-1252 byte")
        << QString::fromStdString(BuildRequest("x.php", {{"pass", "Größe"}})) << "x.php?pass=Gr%F6%DFe";
    // Without parameters no question mark is added.
    QTest::newRow("no query") << QString::fromStdString(BuildRequest("version.php", {})) << "version.php";
}

void TestEndpoints::requests() {
    QFETCH(QString, built);
    QFETCH(QString, expected);
    QCOMPARE(built, expected);
}

void TestEndpoints::login_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("token");
    QTest::newRow("marker and token")
        << QString::fromStdString(kLogin + "ABCDEFGHIJKLMNOPQRST") << true << "ABCDEFGHIJKLMNOPQRST";
    // A to W are 23 letters; the token ends with T, the twentieth.
    QTest::newRow("longer answer keeps 20")
        << QString::fromStdString(kLogin + "ABCDEFGHIJKLMNOPQRSTUVW") << true << "ABCDEFGHIJKLMNOPQRST";
    // An empty token is still an accepted login: the result holds a value, and that value is "". A
    // caller must test has_value(), not whether the text is empty.
    QTest::newRow("marker alone: empty token") << QString::fromStdString(kLogin) << true << "";
    QTest::newRow("one short of the marker") << QString::fromStdString(kLogin.substr(0, 49)) << false << "";
    // This row says something only while the marker holds a capital letter; otherwise the lowered
    // copy would equal the marker.
    QTest::newRow("case counts") << QString::fromStdString(
                                        QString::fromStdString(kLogin).toLower().toStdString())
                                 << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void TestEndpoints::login() {
    QFETCH(QString, answer);
    QFETCH(bool, ok);
    QFETCH(QString, token);
    const auto result = ReadLogin(answer.toStdString());
    QCOMPARE(result.has_value(), ok);
    // QCOMPARE leaves the function on a mismatch, so with ok set the optional is known to hold a
    // value here and may be dereferenced.
    if (ok)
        QCOMPARE(QString::fromStdString(*result), token);
}

void TestEndpoints::clientCheck_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("moderator");
    QTest::newRow("token only") << QString::fromStdString(kToken) << true << false;
    QTest::newRow("moderator") << QString::fromStdString(kToken + kModerator) << true << true;
    // Characters after the token do not spoil its validity, and their mere presence does not make
    // a moderator.
    QTest::newRow("other 25 characters")
        << QString::fromStdString(kToken + std::string(25, 'x')) << true << false;
    // The moderator marker counts only behind a token; alone it gives neither flag.
    QTest::newRow("moderator marker alone") << QString::fromStdString(kModerator) << false << false;
    QTest::newRow("nothing") << "" << false << false;
}

void TestEndpoints::clientCheck() {
    QFETCH(QString, answer);
    QFETCH(bool, valid);
    QFETCH(bool, moderator);
    const ClientCheck check = ReadClientCheck(answer.toStdString());
    QCOMPARE(check.valid, valid);
    QCOMPARE(check.moderator, moderator);
}

// The result is 1 for an answer beginning with 0, 2 for one beginning with 66, and 0 for the rest.
// Answer "0" is thus success while result 0 is failure, which is easily mixed up.
void TestEndpoints::insert_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("result");
    QTest::newRow("0") << "0" << 1;
    QTest::newRow("begins with 0") << "0 eingetragen" << 1;
    QTest::newRow("66") << "66" << 2;
    QTest::newRow("begins with 66") << "66 nicht erreichbar" << 2;
    // A single 6 is not yet 66, so it falls through to failure.
    QTest::newRow("6") << "6" << 0;
    QTest::newRow("1") << "1" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestEndpoints::insert() {
    QFETCH(QString, answer);
    QFETCH(int, result);
    QCOMPARE(ReadInsert(answer.toStdString()), result);
}

void TestEndpoints::serverList() {
    QVERIFY(ReadServerList("3").empty());
    QVERIFY(ReadServerList("3abc-1.2.3.4_").empty());
    // An underscore ends each entry and a hyphen parts name from address. "kaputt" has no hyphen
    // and is dropped without harming its neighbours, so three entries give two servers.
    const auto servers = ReadServerList("Wohnzimmer-84.123.4.5_Keller-10.0.0.2_kaputt_");
    // Compared first, because a wrong size ends the test before the indexing below could run past
    // the end.
    QCOMPARE(servers.size(), std::size_t(2));
    QCOMPARE(servers[0].name, std::string("Wohnzimmer"));
    QCOMPARE(servers[0].address, std::string("84.123.4.5"));
    QCOMPARE(servers[1].address, std::string("10.0.0.2"));
}

// The position of a character is the index of its flag, and only the character 1 means yes.
void TestEndpoints::guestbookFlags_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QList<bool>>("flags");
    // Two characters for four flags: index 1 is set, and the two missing positions read as false.
    QTest::newRow("01 flags only blue") << "01" << QList<bool>{false, true, false, false};
    QTest::newRow("0001 the host") << "0001" << QList<bool>{false, false, false, true};
    QTest::newRow("other characters are no") << "1x21" << QList<bool>{true, false, false, true};
    QTest::newRow("empty") << "" << QList<bool>{false, false, false, false};
}

void TestEndpoints::guestbookFlags() {
    QFETCH(QString, answer);
    QFETCH(QList<bool>, flags);
    const auto read = ReadGuestbookFlags(answer.toStdString());
    // The index runs to 3 whatever the length of the answer, so even an empty one must yield four
    // flags.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(read[static_cast<std::size_t>(i)], flags[i]);
}

void TestEndpoints::version_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<bool>("newer");
    QTest::addColumn<QString>("text");
    QTest::newRow("the token") << "TAVO098 #0001" << true << false << "";
    QTest::newRow("the token and more") << "TAVO098 #0001 neu" << true << false << "";
    // The text is the first eight characters, so it keeps the blank after TAVO099. The update box
    // shows it with that blank.
    QTest::newRow("newer") << "TAVO099 #0002" << true << true << "TAVO099 ";
    // The leading T is enough for reachable and newer, but three characters are too few for the
    // text. newer can therefore be true while the text is empty.
    QTest::newRow("short newer") << "Tab" << true << true << "";
    // An answer that does not begin with T, such as an HTML page, counts as no answer from the
    // version script.
    QTest::newRow("no T") << "<html>" << false << false << "";
    QTest::newRow("empty") << "" << false << false << "";
}

void TestEndpoints::version() {
    QFETCH(QString, answer);
    QFETCH(bool, reachable);
    QFETCH(bool, newer);
    QFETCH(QString, text);
    const VersionAnswer version = ReadVersion(answer.toStdString());
    QCOMPARE(version.reachable, reachable);
    QCOMPARE(version.newer, newer);
    QCOMPARE(QString::fromStdString(version.version), text);
}

// The group is the second number of the dotted address, 123 in 84.123.4.5. Where there is none, 0
// takes its place.
void TestEndpoints::checkValue_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("group");
    QTest::newRow("second group") << "84.123.4.5" << 123;
    QTest::newRow("empty address") << "" << 0;
    QTest::newRow("no second group") << "localhost" << 0;
}

void TestEndpoints::checkValue() {
    QFETCH(QString, address);
    QFETCH(int, group);
    // The seed varies the value, but each value must fit the same group. The third seed is 59 *
    // 999 + 59 = 59000.
    for (unsigned seed : {0u, 1u, 59u * 999u + 59u, 12345u}) {
        const std::uint32_t value = MakeCheckValue(address.toStdString(), seed);
        QVERIFY(service::CheckValueFits(value, static_cast<std::uint32_t>(group)));
        QCOMPARE(MakeCheckValue(address.toStdString(), seed), value); // the seed decides
    }
    // The next higher number must not fit; without this a check that accepts everything would pass
    // the loop above.
    QVERIFY(!service::CheckValueFits(MakeCheckValue(address.toStdString(), 7) + 1,
                                     static_cast<std::uint32_t>(group)));
}

void TestEndpoints::anonymity_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("points");
    QTest::addColumn<bool>("guestbook");
    QTest::newRow("default name") << "Spieler3" << true << true;
    // "Spieler10" contains "Spieler1". That is enough to be anonymous for points, while the
    // guestbook rule wants the whole name to be a default one.
    QTest::newRow("contains a default name") << "Spieler10" << true << false;
    QTest::newRow("registered") << "Anna" << false << false;
}

void TestEndpoints::anonymity() {
    QFETCH(QString, name);
    QFETCH(bool, points);
    QFETCH(bool, guestbook);
    QCOMPARE(AnonymousForPoints(name.toStdString()), points);
    QCOMPARE(AnonymousForGuestbook(name.toStdString()), guestbook);
}

QTEST_GUILESS_MAIN(TestEndpoints)
#include "tst_endpoints.moc"
