// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Test doubles for the rules core: an effects recorder and a scripted die.
#pragma once

#include "game/game.h"
#include "game/gamesetup.h"

#include <QtGlobal>

#include <deque>
#include <string>
#include <vector>

namespace tavo::test {

// One packet a game event asks for, as the server (to `dest`, 3 all seats) or a client (to its server)
// would send it, with the state of the moment.
struct SentPacket {
    bool toClients = false;
    int dest = 0;
    int value = 0;
    char type = 0;
    int extra = 0;
    int tries = 0;
    int die = 0;                 // die cell of the colour in `value`, at the time of sending
    std::array<int, 4> pieces{}; // piece cells of that colour
    bool finished = false;
};

struct DrawnField {
    int field, image, mask;
    friend bool operator==(const DrawnField&, const DrawnField&) = default;
};

struct ChatRun {
    std::string text;
    Rgb colour;
    bool newLine;
};

class CRecorder : public IGameEffects {
public:
    void Attach(const CGame& game) { m_game = &game; }

    void DrawField(int field, int image, int mask) override { drawn.push_back({field, image, mask}); }
    void RedrawBoard() override { ++redraws; }
    void SetDieFace(int colour, int icon) override { faces[colour] = icon; }
    void AppendLine(std::string_view text, Rgb colour, bool newLine) override {
        chat.push_back({std::string(text), colour, newLine});
    }
    void OnGameEvent(const GameEvent& event) override {
        // Throws and moves go to the server from a client, to every seat from the server.
        const bool server = !m_game || m_game->State().g_netRole != kClient;
        const auto toAll = [&](int value, char type, int extra = -1) {
            packets.push_back(Snapshot(true, 3, value, type, extra));
        };
        std::visit(
            Overloaded{
                [&](const event::Thrown& e) {
                    server ? toAll(e.colour, 'D') : packets.push_back(Snapshot(false, 0, e.colour, 'D', -1));
                },
                [&](const event::Moved& e) {
                    server ? toAll(e.colour, 'P') : packets.push_back(Snapshot(false, 0, e.colour, 'P', -1));
                },
                [&](const event::TurnHanded& e) { toAll(e.ended, 'R', e.next); },
                [&](const event::TurnGiven& e) {
                    packets.push_back(Snapshot(true, e.seat, e.ended, 'T', -1));
                },
                [&](const event::TurnEnded& e) { packets.push_back(Snapshot(false, 0, e.colour, 'T', -1)); },
                [&](const event::Finished& e) { toAll(e.colour, 'F'); },
                [&](const event::AllHome&) { toAll(0, 'E'); },
                [&](const event::GameStarted& e) { toAll(e.colour, 'S'); },
                [&](const event::HostBreak& e) { toAll(e.playsAgain ? 1 : 0, 'I'); },
                [&](const event::PlayAllowed& e) { toAll(e.seat, 'A'); },
            },
            event);
        events.push_back(event);
    }
    // The window's shouts, when this records a window's port.
    void SendShoutToClients(int value, int shout) { shouts.push_back({value, shout}); }
    void SendShoutToServer(int shout) { shouts.push_back({-1, shout}); }
    void RestartComputerTimer(unsigned ms) override { timer.push_back(static_cast<int>(ms)); }
    void StopComputerTimer() override { timer.push_back(-1); }
    void FocusChatInput() override { ++chatFocus; }
    void OpenPlayerStats() override { ++statsOpened; }
    void StartCapturePoints(int colour) override { capturePoints.push_back(colour); }
    void StartFinishPoints(int colour, int points) override { finishPoints.push_back({colour, points}); }

    // "D3>3" style summary: type, value, '>' and dest (or 's' for the server), for compact checks.
    std::string Trace() const {
        std::string out;
        for (const auto& p : packets) {
            if (!out.empty())
                out += ' ';
            out += p.type + std::to_string(p.value) + '>' + (p.toClients ? std::to_string(p.dest) : "s");
        }
        return out;
    }
    void Clear() {
        drawn.clear();
        redraws = 0;
        faces.fill(0);
        chat.clear();
        packets.clear();
        events.clear();
        shouts.clear();
        timer.clear();
        chatFocus = 0;
        statsOpened = 0;
        capturePoints.clear();
        finishPoints.clear();
    }

    std::vector<DrawnField> drawn;
    int redraws = 0;
    std::array<int, 4> faces{0, 0, 0, 0};
    std::vector<ChatRun> chat;
    std::vector<SentPacket> packets;
    std::vector<GameEvent> events;
    std::vector<std::pair<int, int>> shouts; // value (-1 to the server), shout number
    std::vector<int> timer;                  // restart intervals, -1 for a stop
    int chatFocus = 0;
    int statsOpened = 0;
    std::vector<int> capturePoints;
    std::vector<std::pair<int, int>> finishPoints;

private:
    SentPacket Snapshot(bool toClients, int dest, int value, char type, int extra) const {
        SentPacket p{toClients, dest, value, type, extra};
        if (m_game && value >= 0 && value < 4) {
            p.tries = m_game->State().g_tries;
            p.die = m_game->Cells().Die(value);
            for (int i = 0; i < 4; ++i)
                p.pieces[i] = m_game->Cells().Piece(value, i);
            p.finished = m_game->State().g_finished[value];
        }
        return p;
    }
    const CGame* m_game = nullptr;
};

// Hands out the faces it was given; running out is a fault of the test and aborts it.
class CScriptedDie {
public:
    void Push(std::initializer_list<int> faces) { m_faces.insert(m_faces.end(), faces); }
    bool Empty() const { return m_faces.empty(); }
    int Next() {
        if (m_faces.empty())
            qFatal("the scripted die has no face left");
        const int d = m_faces.front();
        m_faces.pop_front();
        return d;
    }

private:
    std::deque<int> m_faces;
};

// A game wired to a recorder and a scripted die.
struct Fixture {
    CRecorder effects;
    CScriptedDie die;
    CGame game{effects, [this] { return die.Next(); }};
    Fixture() { effects.Attach(game); }

    // Place pieces: colour c's four cells.
    void Place(int c, std::array<int, 4> cells) {
        for (int i = 0; i < 4; ++i)
            CGameSetup::Cells(game).SetPiece(c, i, cells[i]);
    }
    // Make c the current colour with no throw yet, as after a PassTurn to it.
    void GiveTurn(int c) {
        auto& s = CGameSetup::State(game);
        s.g_turn.fill(false);
        s.g_turn[c] = true;
        s.g_firstThrowPending = false;
        s.g_tries = 0;
        for (int k = 0; k < 4; ++k)
            CGameSetup::Cells(game).SetDie(k, 0);
    }
    // c has thrown `d` (one throw this turn).
    void Thrown(int c, int d) {
        GiveTurn(c);
        CGameSetup::Cells(game).SetDie(c, d);
        CGameSetup::State(game).g_tries = 1;
    }
    std::array<int, 4> Pieces(int c) const {
        std::array<int, 4> out{};
        for (int i = 0; i < 4; ++i)
            out[i] = game.Cells().Piece(c, i);
        return out;
    }
};

} // namespace tavo::test
