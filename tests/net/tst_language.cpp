// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A copy in English shows its own lines in English, and what it sends stays German: the protocol's
// texts are German whatever the language of the window that sends them.
#include "netpeers.h"
#include "platform/language.h"

using namespace tavo;
using namespace tavo::test;

namespace {

constexpr int kWait = 5000;

bool HasLine(const CCopy& copy, const std::string& line) {
    return std::any_of(copy.chat.begin(), copy.chat.end(), [&](const Run& run) { return run.text == line; });
}

} // namespace

class TestLanguageOnTheWire : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_translations.Apply(Language::English)); }
    void versionNoticeStaysGerman();
    void ownLinesInEnglishLocksAsFlags();

private:
    CTranslations m_translations;
};

// The one text a server writes into a chat line of its own.
void TestLanguageOnTheWire::versionNoticeStaysGerman() {
    CCopy host;
    ExpectVersionNoticeForASilentPeer(host, kWait);
}

void TestLanguageOnTheWire::ownLinesInEnglishLocksAsFlags() {
    CCopy host;
    QVERIFY(host.OpenServer());
    CCopy guest;
    QVERIFY(guest.JoinAndWait(host));
    QCOMPARE(guest.console.at(0), std::string("STATUS: CONNECTED -> NAME: NONAME"));
    QCOMPARE(guest.console.at(2), std::string("No online game has started yet."));
    // A raw peer sees what the guest's copy is sent: a flag, no text, for the lock.
    CRawPeer watcher(host.server->GamePort());
    QTRY_VERIFY_WITH_TIMEOUT(!watcher.records.empty(), kWait);
    watcher.SendBlock(20, "", "Watcher"); // the join answer
    QTRY_VERIFY_WITH_TIMEOUT(host.server->ClientCount() == 2, kWait);
    const std::size_t recordsBefore = watcher.records.size();

    host.server->ToggleLockAnonymous();
    QVERIFY(HasLine(host, "The game has been locked for anonymous players."));
    QTRY_VERIFY_WITH_TIMEOUT(HasLine(guest, "The server has been locked for anonymous players."), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(watcher.records.size() > recordsBefore, kWait);
    for (const net::TextBlock& block : watcher.blocks)
        QVERIFY2(block.text.find("locked") == std::string::npos &&
                     block.text.find("abgesperrt") == std::string::npos,
                 block.text.c_str());
    // Names travel as they are, the default ones too.
    QCOMPARE(host.game.State().g_playerName[kGreen], std::string("Spieler4"));
}

QTEST_MAIN(TestLanguageOnTheWire)
#include "tst_language.moc"
