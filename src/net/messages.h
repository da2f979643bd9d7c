// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every packet of the protocol as a type with named fields, one variant per direction, and their
// encoding: the only place that knows the type letters and block kinds (see protocol.md).
// Encoding and decoding read no game state. Texts are UTF-8 here, Windows-1252 on the wire.
#pragma once

#include "net/wire.h"

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tavo::net::msg {

// Both directions.
struct Dice {
    int colour;
    int die;
    int tries;
};
struct Pieces {
    int colour;
    std::array<int, 4> fields;
};

// Server to client.
struct AllowPlay {
    int colour;
    bool plays;
};
struct PlayerList {
    struct Entry {
        int seat;
        std::string name;
    };
    std::vector<Entry> players;
};
struct AnonymousLock {
    bool locked;
};
struct GameOver {};
struct Finished {
    int colour;
};
struct Shout {
    int number;
    int colour;
};
struct HostBreak {
    bool playsAgain;
};
struct Join {
    int seat;
};
struct Kicked {
    int seat;
};
struct ServerLocked {};
// A chat line of colour `speaker` 0..3, or 4 for a line of the server program.
struct ChatLine {
    int speaker;
    std::string name;
    std::string text;
};
struct Rename {
    int colour;
    std::string oldName;
    std::string newName;
};
struct AnonymousRefused {};
struct ServerFull {};
struct TurnChange {
    int ended;
    int next; // kNobodyMoves when no colour holds the turn
};
struct GameStart {
    int colour; // kLatecomer for a client joining a running game
    bool isPublic;
};
struct Turn {
    int seat;
    int ended;
    int tries;
};
struct GuestbookNotice {};
struct Welcome {
    int seat;
    bool gameRunning;
    bool isPublic;
    bool noWinnerYet;
};
struct ServerLock {
    bool locked;
};
struct PlayerEntered {
    int colour;
    std::string name;
};
struct PlayerLeft {
    int seat;
};
struct KickedBy {
    int seat;
    int moderator;
};
// A header some servers send to a client too old for them; ours never does.
struct Outdated {};
struct ClientAddresses {
    struct Entry {
        int seat;
        std::string address; // dotted, then " - " and the host name once it is known
    };
    std::vector<Entry> clients;
};

// Client to server.
struct ShoutRequest {
    int number;
};
struct JoinAnswer {
    std::string name;
    std::string token; // the authentication token as it travels; empty when not logged in
};
struct Say {
    std::string text;
};
struct RenameRequest {
    std::string name;
    std::string token;
};
struct TurnOver {
    bool finished;
};
struct KickRequest {
    int seat;
};
struct AddressesRequest {};

} // namespace tavo::net::msg

namespace tavo::net {

using ServerMessage =
    std::variant<msg::AllowPlay, msg::PlayerList, msg::AnonymousLock, msg::Dice, msg::GameOver, msg::Finished,
                 msg::Shout, msg::HostBreak, msg::Join, msg::Kicked, msg::ServerLocked, msg::ChatLine,
                 msg::Rename, msg::AnonymousRefused, msg::Pieces, msg::ServerFull, msg::TurnChange,
                 msg::GameStart, msg::Turn, msg::GuestbookNotice, msg::Welcome, msg::ServerLock,
                 msg::PlayerEntered, msg::PlayerLeft, msg::KickedBy, msg::Outdated, msg::ClientAddresses>;

using ClientMessage =
    std::variant<msg::Dice, msg::ShoutRequest, msg::JoinAnswer, msg::Say, msg::RenameRequest, msg::Pieces,
                 msg::TurnOver, msg::KickRequest, msg::AddressesRequest>;

// Numbers words carry wrap modulo 2^16, as the words hold them.
WirePacket Encode(const ServerMessage& message);
WirePacket Encode(const ClientMessage& message);

// What a received record says; nothing for a letter or kind that direction does not use.
std::optional<ServerMessage> DecodeServerHeader(const PacketHeader& header);
std::optional<ServerMessage> DecodeServerBlock(const TextBlock& block);
std::optional<ClientMessage> DecodeClientHeader(const PacketHeader& header);
std::optional<ClientMessage> DecodeClientBlock(const TextBlock& block);

// The type letter a message travels under (its header's), for logs.
char Letter(const ClientMessage& message);

} // namespace tavo::net
