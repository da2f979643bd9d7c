// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writing and reading the save file, with every value checked before any is used.
#include "game/savefile.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace tavo {

namespace {

// Turns a local game into "key=value" lines and back. WriteSaveFile puts out the format line and
// then a line per key; ReadSaveFile splits the text into a map of keys and raw values, runs the
// table from Readers over it and last checks the values against each other with ImpossiblePart.
// Writer and table must agree on the keys: apart from the optional die, a key that only one of
// them knows gets the file refused. The first problem met ends the reading, and the half-filled
// game is dropped with it.
constexpr std::string_view kMagic = "TAVO-Spielstand ";
constexpr std::array<std::string_view, kColours> kColourKey{"red", "blue", "yellow", "green"};

template <typename Number> std::string Join(const Number* values, std::size_t count) {
    std::string line;
    for (std::size_t n = 0; n < count; ++n) {
        if (n > 0)
            line += ' ';
        line += std::to_string(values[n]);
    }
    return line;
}
// Bools are copied into ints first and so leave as 0 or 1, the numbers the readers of the flag
// lines take.
template <typename T, std::size_t N> std::string Join(const std::array<T, N>& values) {
    if constexpr (std::is_same_v<T, bool>) {
        std::array<int, N> numbers{};
        std::copy(values.begin(), values.end(), numbers.begin());
        return Join(numbers.data(), N);
    } else {
        return Join(values.data(), N);
    }
}

// Splits at spaces only; a run of them counts as one, and an empty or blank value gives no words.
// The words are views into the text behind `value` and hold only as long as it does.
std::vector<std::string_view> Words(std::string_view value) {
    std::vector<std::string_view> words;
    while (!value.empty()) {
        const std::size_t start = value.find_first_not_of(' ');
        if (start == std::string_view::npos)
            break;
        value.remove_prefix(start);
        const std::size_t end = std::min(value.find(' '), value.size());
        words.push_back(value.substr(0, end));
        value.remove_prefix(end);
    }
    return words;
}

// A carriage return is taken off only at the end, so lines ending in CRLF read like those ending
// in LF.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// from_chars skips no blanks and stops at the first character that does not fit, so the whole word
// must be used up: "3x" ends after the 3 and is refused. A number too large for the type is an
// error, not a wrapped value.
template <typename Number> std::optional<Number> Parse(std::string_view word, Number low, Number high) {
    Number value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// Exactly N numbers in low..high into `out`.
template <typename T, std::size_t N>
bool ParseAll(std::string_view value, std::array<T, N>& out, long long low, long long high) {
    const auto words = Words(value);
    if (words.size() != N)
        return false;
    for (std::size_t n = 0; n < N; ++n) {
        const auto number = Parse<long long>(words[n], low, high);
        if (!number)
            return false;
        // The range given must fit T, or the cast would change the number unnoticed. When a later
        // word fails, the earlier ones are already in `out`; ReadSaveFile then drops the whole
        // game.
        out[n] = static_cast<T>(*number);
    }
    return true;
}

std::optional<int> ColourByKey(std::string_view word) {
    const auto found = std::find(kColourKey.begin(), kColourKey.end(), word);
    return found == kColourKey.end() ? std::nullopt
                                     : std::optional<int>(static_cast<int>(found - kColourKey.begin()));
}

// A key's raw value, still a view into the text given to ReadSaveFile, with its line counted from
// 1 for the problem report.
struct Line {
    int number;
    std::string_view value;
};

// The readers of the keys, each filling its part of the game; false for a value it does not take.
using Reader = std::function<bool(std::string_view, SaveGame&)>;

// With several problems in a file, this order decides which one is reported: missing keys and bad
// values are found in the order of this table, not in that of the file's lines.
std::vector<std::pair<std::string, Reader>> Readers() {
    std::vector<std::pair<std::string, Reader>> readers;
    for (int c = 0; c < kColours; ++c)
        readers.emplace_back(std::string(kColourKey[static_cast<std::size_t>(c)]),
                             [c](std::string_view v, SaveGame& s) {
                                 // Only an outer bound; which of these numbers a piece of this
                                 // colour may have is decided later by PieceFieldOk, through
                                 // ImpossiblePart.
                                 return ParseAll(v, s.game.pieces[static_cast<std::size_t>(c)], 0, 1004);
                             });
    readers.emplace_back("dice",
                         [](std::string_view v, SaveGame& s) { return ParseAll(v, s.game.dice, 0, 6); });
    readers.emplace_back("turn",
                         [](std::string_view v, SaveGame& s) { return ParseAll(v, s.game.turn, 0, 1); });
    readers.emplace_back("first_throw", [](std::string_view v, SaveGame& s) {
        const auto flag = Parse<int>(Trim(v), 0, 1);
        s.game.firstThrowPending = flag == 1;
        return flag.has_value();
    });
    readers.emplace_back("tries", [](std::string_view v, SaveGame& s) {
        const auto tries = Parse<int>(Trim(v), 0, 3);
        s.game.tries = static_cast<std::uint16_t>(tries.value_or(0));
        return tries.has_value();
    });
    readers.emplace_back("last_dice",
                         [](std::string_view v, SaveGame& s) { return ParseAll(v, s.game.lastDie, 0, 6); });
    readers.emplace_back("finished",
                         [](std::string_view v, SaveGame& s) { return ParseAll(v, s.game.finished, 0, 1); });
    readers.emplace_back("finish_order", [](std::string_view v, SaveGame& s) {
        // An empty value is accepted: no colour has finished. "red blue red" fails at its third
        // word, so a colour is listed once at most.
        for (std::string_view word : Words(v)) {
            const auto colour = ColourByKey(word);
            if (!colour ||
                std::find(s.finishOrder.begin(), s.finishOrder.end(), *colour) != s.finishOrder.end())
                return false;
            s.finishOrder.push_back(*colour);
        }
        return true;
    });
    readers.emplace_back("computer",
                         [](std::string_view v, SaveGame& s) { return ParseAll(v, s.game.computer, 0, 1); });
    readers.emplace_back("strength", [](std::string_view v, SaveGame& s) {
        const auto words = Words(v);
        if (words.size() != kColours)
            return false;
        for (std::size_t c = 0; c < kColours; ++c) {
            const auto level = ParseStrength(words[c]);
            if (!level)
                return false;
            s.game.strength[c] = *level;
        }
        return true;
    });
    readers.emplace_back("speed_ms", [](std::string_view v, SaveGame& s) {
        const auto ms = Parse<std::uint32_t>(Trim(v), 1, 60000);
        s.game.computerSpeedMs = ms.value_or(0);
        return ms.has_value();
    });
    for (int c = 0; c < kColours; ++c)
        readers.emplace_back("stats_" + std::string(kColourKey[static_cast<std::size_t>(c)]),
                             [c](std::string_view v, SaveGame& s) {
                                 return ParseAll(v, s.game.diceStats[static_cast<std::size_t>(c)], 0, 65535);
                             });
    readers.emplace_back(
        "throws", [](std::string_view v, SaveGame& s) { return ParseAll(v, s.game.throwCount, 0, 65535); });
    readers.emplace_back("die", [](std::string_view v, SaveGame& s) {
        const auto words = Words(v);
        if (words.size() != 2)
            return false;
        // The seed may use all 64 bits, while the draws have the same upper bound that
        // ImpossiblePart sets.
        const auto seed = Parse<std::uint64_t>(words[0], 0, UINT64_MAX);
        const auto draws = Parse<std::uint64_t>(words[1], 0, CRandomDie::kMaxDraws);
        if (!seed || !draws)
            return false;
        s.game.die = DieState{*seed, *draws};
        return true;
    });
    return readers;
}

SaveFileProblem Problem(SaveFileError error, int line = 0, std::string key = {}, int format = 0) {
    return SaveFileProblem{error, line, std::move(key), format};
}

// A file without these is no game of ours; the die may be missing (a game whose die was scripted).
bool Optional(std::string_view key) {
    return key == "die";
}

} // namespace

std::string WriteSaveFile(const SaveGame& save) {
    const GameSnapshot& g = save.game;
    std::string text = std::string(kMagic) + std::to_string(kSaveFormat) + "\n";
    text += "# TAVO: ein lokales Spiel, zum Weiterspielen mit \"Spiel laden...\".\n";
    const auto add = [&text](std::string_view key, const std::string& value) {
        text += key;
        text += '=';
        text += value;
        text += '\n';
    };
    for (int c = 0; c < kColours; ++c)
        add(kColourKey[static_cast<std::size_t>(c)], Join(g.pieces[static_cast<std::size_t>(c)]));
    add("dice", Join(g.dice));
    add("turn", Join(g.turn));
    add("first_throw", g.firstThrowPending ? "1" : "0");
    add("tries", std::to_string(g.tries));
    add("last_dice", Join(g.lastDie));
    add("finished", Join(g.finished));
    std::string order;
    for (int c : save.finishOrder)
        order += (order.empty() ? "" : " ") + std::string(kColourKey[static_cast<std::size_t>(c)]);
    add("finish_order", order);
    add("computer", Join(g.computer));
    std::string levels;
    for (Strength level : g.strength)
        levels += (levels.empty() ? "" : " ") + std::string(StrengthName(level));
    add("strength", levels);
    add("speed_ms", std::to_string(g.computerSpeedMs));
    for (int c = 0; c < kColours; ++c)
        add("stats_" + std::string(kColourKey[static_cast<std::size_t>(c)]),
            Join(g.diceStats[static_cast<std::size_t>(c)]));
    add("throws", Join(g.throwCount));
    // Without a die state the line is left out; this is the one key ReadSaveFile lets be missing.
    if (g.die)
        add("die", std::to_string(g.die->seed) + " " + std::to_string(g.die->draws));
    return text;
}

std::variant<SaveGame, SaveFileProblem> ReadSaveFile(std::string_view text) {
    if (text.size() > kMaxSaveFileBytes)
        return Problem(SaveFileError::NotASaveFile);
    // Without a line break find gives npos, and the minimum makes the whole text the first line.
    // The loop below then never runs, and the first key of the table is reported missing.
    const std::size_t firstEnd = std::min(text.find('\n'), text.size());
    const std::string_view first = Trim(text.substr(0, firstEnd));
    // kMagic ends in a space, which Trim has removed from a first line without a number, so
    // "TAVO-Spielstand" alone is refused here.
    if (first.substr(0, kMagic.size()) != kMagic)
        return Problem(SaveFileError::NotASaveFile);
    const auto format = Parse<int>(first.substr(kMagic.size()), 1, 1'000'000);
    if (!format)
        return Problem(SaveFileError::NotASaveFile);
    // Formats start at 1 and kSaveFormat is 1, so a different one is higher. Once kSaveFormat
    // rises, lower numbers would come here too.
    if (*format != kSaveFormat)
        return Problem(SaveFileError::NewerFormat, 1, {}, *format);

    std::map<std::string, Line, std::less<>> lines;
    int number = 1;
    // `at` stands on the line break before the line to be read, so at + 1 is at most the text's
    // size and substr cannot throw. A final line break leaves one empty line, which is skipped.
    for (std::size_t at = firstEnd; at < text.size();) {
        ++number;
        const std::size_t end = std::min(text.find('\n', at + 1), text.size());
        const std::string_view line = Trim(text.substr(at + 1, end - at - 1));
        at = end;
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || line.find('\0') != std::string_view::npos)
            return Problem(SaveFileError::Syntax, number);
        const std::string key(Trim(line.substr(0, equals)));
        // The first '=' divides the line; later ones belong to the value. A repeated key is
        // reported with the line of its second occurrence.
        if (!lines.emplace(key, Line{number, line.substr(equals + 1)}).second)
            return Problem(SaveFileError::DuplicateKey, number, key);
    }

    SaveGame save;
    std::set<std::string, std::less<>> known;
    for (const auto& [key, read] : Readers()) {
        known.insert(key);
        const auto found = lines.find(key);
        if (found == lines.end()) {
            if (Optional(key))
                continue;
            return Problem(SaveFileError::MissingKey, 0, key);
        }
        if (!read(found->second.value, save))
            return Problem(SaveFileError::BadValue, found->second.number, key);
    }
    // This comes after the readers, so a bad value of a known key is reported before an unknown
    // key. Several unknown ones are met in alphabetical order.
    for (const auto& [key, line] : lines)
        if (!known.contains(key))
            return Problem(SaveFileError::UnknownKey, line.number, key);

    const auto lineOf = [&lines](std::string_view key) {
        const auto found = lines.find(key);
        return found == lines.end() ? 0 : found->second.number;
    };
    if (const auto part = ImpossiblePart(save.game))
        return Problem(SaveFileError::Impossible, lineOf(*part), std::string(*part));
    // The flags and the list must name the same colours: finished "1 0 0 0" goes only with the
    // finish_order "red". As the reader refuses duplicates, each finished colour then stands in
    // the list exactly once.
    for (int c = 0; c < kColours; ++c) {
        const bool listed =
            std::find(save.finishOrder.begin(), save.finishOrder.end(), c) != save.finishOrder.end();
        if (listed != save.game.finished[static_cast<std::size_t>(c)])
            return Problem(SaveFileError::Impossible, lineOf("finish_order"), "finish_order");
    }
    return save;
}

} // namespace tavo
