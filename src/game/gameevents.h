// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the rules cause that other copies must learn of. The rules report these; the network layer
// turns them into packets, a host's log into lines, a test into a trace.
#pragma once

#include <array>
#include <variant>

namespace tavo::event {

// A colour threw on this copy: its die and the throws of its turn so far.
struct Thrown {
    int colour;
    int die;
    int tries;
};
// A colour moved on this copy; its four piece cells afterwards.
struct Moved {
    int colour;
    std::array<int, 4> pieces;
};
// The turn went from `ended` to `next` (everybody hears of it).
struct TurnHanded {
    int ended;
    int next;
};
// The server gives `seat`'s client the turn.
struct TurnGiven {
    int seat;
    int ended;
    int tries;
};
// A client's own turn is over; the server hands it on.
struct TurnEnded {
    int colour;
    bool finished;
};
struct Finished {
    int colour;
};
struct AllHome {};
struct GameStarted {
    int colour;
    bool isPublic;
};
struct HostBreak {
    bool playsAgain;
};
struct PlayAllowed {
    int seat;
    bool plays;
};

} // namespace tavo::event

namespace tavo {

using GameEvent =
    std::variant<event::Thrown, event::Moved, event::TurnHanded, event::TurnGiven, event::TurnEnded,
                 event::Finished, event::AllHome, event::GameStarted, event::HostBreak, event::PlayAllowed>;

// One callable out of several lambdas, for std::visit.
template <typename... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };
template <typename... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

} // namespace tavo
