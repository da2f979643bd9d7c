// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tavo_soundgen: synthesizes the seventeen shout sounds as 16-bit mono wave files.
// Usage: tavo_soundgen OUTPUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Each recipe mixes tones and noise into a buffer of doubles, and the program writes each buffer
// to its own file in the given directory. The mixing helpers add to what is there and lengthen the
// buffer when needed, so layers may overlap and come in any time order. Nothing limits the level
// while mixing; the writer scales the finished buffer by its peak. Recipes that need noise own a
// generator, so a change to one sound leaves the others as they were.
constexpr int kRate = 22050;
constexpr double kTau = 2 * std::numbers::pi;

using Samples = std::vector<double>;

// Deterministic noise, so that every build writes the same files.
struct Noise {
    // Must not be zero: the shifts and xors would then yield zero for good. From any other state
    // the result lies strictly between -1 and 1.
    std::uint32_t state = 0x2545F491u;
    double operator()() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

enum class Wave { Sine, Saw, Square, Voice };

double Oscillator(Wave wave, double phase) {
    // Phase counts whole cycles, so only its fraction matters: 2.75 reads the wave at 0.75.
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return std::sin(kTau * p);
    case Wave::Saw:
        return 2 * p - 1;
    case Wave::Square:
        return p < 0.5 ? 0.8 : -0.8;
    case Wave::Voice:
        // A few harmonics falling off: a hummed vowel rather than a beep.
        return 0.6 * std::sin(kTau * p) + 0.3 * std::sin(2 * kTau * p) + 0.15 * std::sin(3 * kTau * p) +
               0.08 * std::sin(5 * kTau * p);
    }
    return 0;
}

// The recipes fill this by position, so the order of the fields matters, and a later field can be
// set only by spelling out those before it. Trailing fields left out keep their defaults.
struct Note {
    double start;  // seconds
    double length; // seconds
    double from;   // Hz at the start
    double to;     // Hz at the end (a glide when it differs)
    Wave wave = Wave::Voice;
    double volume = 0.6;
    double vibrato = 0; // depth as a share of the pitch
    double attack = 0.02;
    double release = 0.08;
};

// Mixes one note into the buffer, with its pitch, vibrato and fades worked out afresh for each
// sample.
void Add(Samples& out, const Note& n) {
    const auto first = static_cast<std::size_t>(n.start * kRate);
    const auto count = static_cast<std::size_t>(n.length * kRate);
    // New samples start at zero, so a gap between notes is silence.
    if (out.size() < first + count)
        out.resize(first + count);
    // The phase is summed step by step because the frequency changes on the way; multiplying the
    // current frequency by the time would bend the pitch of a glide.
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double share = static_cast<double>(i) / static_cast<double>(count);
        // Glides by equal ratios, as the ear hears pitch: halfway from 280 to 560 Hz is about 396,
        // not 420. Both ends must be above zero.
        double freq = n.from * std::pow(n.to / n.from, share);
        // The pitch sways 5.5 times a second; a depth of 0.02 moves 600 Hz between 588 and 612.
        freq *= 1 + n.vibrato * std::sin(kTau * 5.5 * t);
        phase += freq / kRate;
        double envelope = 1;
        if (t < n.attack)
            envelope = t / n.attack;
        // Taking the smaller ramp lets a note shorter than attack plus release peak lower instead
        // of jumping. A release of 0 never enters this branch, so nothing is divided by zero.
        if (n.length - t < n.release)
            envelope = std::min(envelope, (n.length - t) / n.release);
        out[first + i] += n.volume * envelope * Oscillator(n.wave, phase);
    }
}

// A burst of noise through a one-pole low-pass whose corner moves from `from` to `to` Hz.
void AddNoise(Samples& out, double start, double length, double from, double to, double volume, double decay,
              Noise& noise) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    if (out.size() < first + count)
        out.resize(first + count);
    double low = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double share = static_cast<double>(i) / static_cast<double>(count);
        const double corner = from + (to - from) * share;
        // Share of the way the filter moves towards each new noise value: about 0.51 for a corner
        // of 2500 Hz and 0.29 for 1200, so a falling corner sounds duller.
        const double a = 1 - std::exp(-kTau * corner / kRate);
        low += a * (noise() - low);
        // Decay is a rate per second. The second factor fades in over the first two-hundredth of
        // the burst, 0.3 ms for one of 0.06 s, which softens the onset.
        const double envelope =
            std::exp(-decay * static_cast<double>(i) / kRate) * std::min(1.0, share * 200);
        out[first + i] += volume * envelope * low * 2;
    }
}

// A knock: a short damped low tone with a click of noise.
void AddKnock(Samples& out, double start, Noise& noise) {
    const auto first = static_cast<std::size_t>(start * kRate);
    // An eighth of a second, 2756 samples after integer division. The damping has fallen to about
    // 0.004 by then, so the cut is not heard.
    const std::size_t count = kRate / 8;
    if (out.size() < first + count)
        out.resize(first + count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        out[first + i] += std::exp(-t * 45) * (0.8 * std::sin(kTau * 140 * t) + 0.25 * noise());
    }
}

using Maker = std::function<Samples()>;

// Holds the recipe rather than its samples, so a sound is computed only when its turn to be
// written comes.
struct Sound {
    const char* file;
    Maker make;
};

std::vector<Sound> Sounds() {
    std::vector<Sound> sounds;
    sounds.push_back({"applaus.wav", [] {
                          // Sized ahead so that the length does not depend on where the claps
                          // fall: the latest can end at about 1.46 s.
                          Samples s(static_cast<std::size_t>(1.6 * kRate));
                          Noise noise;
                          for (int clap = 0; clap < 70; ++clap) {
                              // Maps noise to a start between 0 and 1.4 s. The claps draw on the
                              // same generator, so changing the length of one moves all that
                              // follow.
                              const double at = 1.4 * (noise() + 1) / 2;
                              AddNoise(s, at, 0.06, 2500, 1200, 0.35, 60, noise);
                          }
                          return s;
                      }});
    sounds.push_back({"klopf.wav", [] {
                          Samples s;
                          Noise noise;
                          // Two double knocks; each knock dies out before the next begins.
                          for (double at : {0.0, 0.18, 0.6, 0.78})
                              AddKnock(s, at, noise);
                          return s;
                      }});
    sounds.push_back({"noho.wav", [] {
                          Samples s;
                          Add(s, {0.0, 0.3, 330, 300, Wave::Voice, 0.6, 0.01});
                          Add(s, {0.32, 0.6, 300, 200, Wave::Voice, 0.6, 0.02, 0.03, 0.25});
                          return s;
                      }});
    sounds.push_back({"heul.wav", [] {
                          Samples s;
                          Add(s, {0.0, 0.6, 500, 700, Wave::Voice, 0.5, 0.04});
                          // Takes over at the time and pitch where the first glide ends, so the
                          // howl rises and falls in one sweep.
                          Add(s, {0.6, 0.9, 700, 380, Wave::Voice, 0.5, 0.05, 0.02, 0.3});
                          return s;
                      }});
    sounds.push_back({"ooooh.wav", [] {
                          Samples s;
                          Add(s, {0.0, 1.2, 420, 260, Wave::Voice, 0.6, 0.015, 0.08, 0.4});
                          return s;
                      }});
    sounds.push_back({"hoehoe.wav", [] {
                          Samples s;
                          Add(s, {0.0, 0.16, 210, 190, Wave::Saw, 0.35});
                          Add(s, {0.26, 0.22, 200, 170, Wave::Saw, 0.35});
                          return s;
                      }});
    sounds.push_back({"aetsch.wav", [] {
                          // The teasing children's call: down a minor third, up again, down.
                          Samples s;
                          const double g = 784, e = 659, a = 880;
                          Add(s, {0.0, 0.25, g, g, Wave::Square, 0.3});
                          Add(s, {0.27, 0.2, e, e, Wave::Square, 0.3});
                          Add(s, {0.5, 0.2, a, a, Wave::Square, 0.3});
                          // The 0 stands for no vibrato and is there only to reach attack and
                          // release.
                          Add(s, {0.72, 0.4, e, e, Wave::Square, 0.3, 0, 0.01, 0.15});
                          return s;
                      }});
    sounds.push_back({"psycho.wav", [] {
                          // Stabbing strings: short shrill glides, again and again.
                          Samples s;
                          for (int n = 0; n < 6; ++n)
                              Add(s, {0.16 * n, 0.14, 1900, 2300, Wave::Saw, 0.28, 0.01, 0.005, 0.04});
                          return s;
                      }});
    sounds.push_back({"fanfare.wav", [] {
                          Samples s;
                          const double c = 523.25, e = 659.25, g = 783.99;
                          Add(s, {0.0, 0.14, g, g, Wave::Saw, 0.3});
                          Add(s, {0.16, 0.14, g, g, Wave::Saw, 0.3});
                          Add(s, {0.32, 0.14, g, g, Wave::Saw, 0.3});
                          // Starts together with the next note; the two add up to the closing
                          // chord.
                          Add(s, {0.48, 0.5, c * 2, c * 2, Wave::Saw, 0.3, 0.006, 0.02, 0.2});
                          Add(s, {0.48, 0.5, e, e, Wave::Saw, 0.2, 0.006, 0.02, 0.2});
                          return s;
                      }});
    sounds.push_back({"yehaw.wav", [] {
                          Samples s;
                          Add(s, {0.0, 0.3, 300, 520, Wave::Voice, 0.55});
                          Add(s, {0.32, 0.8, 620, 540, Wave::Voice, 0.55, 0.03, 0.03, 0.3});
                          return s;
                      }});
    sounds.push_back({"woohoo.wav", [] {
                          Samples s;
                          Add(s, {0.0, 0.45, 280, 560, Wave::Voice, 0.55, 0.01});
                          Add(s, {0.5, 0.6, 330, 700, Wave::Voice, 0.55, 0.02, 0.02, 0.2});
                          return s;
                      }});
    sounds.push_back({"hihihi.wav", [] {
                          Samples s;
                          // Each giggle starts 30 Hz below the last: 900, 870, 840, 810.
                          for (int n = 0; n < 4; ++n)
                              Add(s, {0.15 * n, 0.1, 900 - 30.0 * n, 860 - 30.0 * n, Wave::Voice, 0.45});
                          return s;
                      }});
    sounds.push_back({"hahahe.wav", [] {
                          Samples s;
                          for (int n = 0; n < 3; ++n)
                              Add(s, {0.18 * n, 0.13, 300, 280, Wave::Voice, 0.5});
                          Add(s, {0.56, 0.35, 420, 400, Wave::Voice, 0.5, 0.02, 0.02, 0.15});
                          return s;
                      }});
    sounds.push_back({"wow.wav", [] {
                          Samples s;
                          Add(s, {0.0, 0.35, 240, 420, Wave::Voice, 0.6});
                          Add(s, {0.35, 0.45, 420, 260, Wave::Voice, 0.6, 0.01, 0.005, 0.2});
                          return s;
                      }});
    sounds.push_back({"knurr.wav", [] {
                          // A growl: a low buzz that flutters, over a rumble.
                          Samples s;
                          Noise noise;
                          Add(s, {0.0, 0.9, 85, 75, Wave::Saw, 0.45, 0.08, 0.05, 0.2});
                          AddNoise(s, 0.0, 0.9, 300, 200, 0.3, 2, noise);
                          // Must follow both layers so that buzz and rumble flutter together; the
                          // gain swings between 0.2 and 1, 28 times a second.
                          for (std::size_t i = 0; i < s.size(); ++i)
                              s[i] *= 0.6 + 0.4 * std::sin(kTau * 28 * static_cast<double>(i) / kRate);
                          return s;
                      }});
    sounds.push_back({"lol.wav", [] {
                          Samples s;
                          Add(s, {0.0, 0.18, 520, 520, Wave::Sine, 0.5});
                          Add(s, {0.2, 0.18, 660, 660, Wave::Sine, 0.5});
                          Add(s, {0.4, 0.3, 780, 620, Wave::Sine, 0.5, 0, 0.01, 0.1});
                          return s;
                      }});
    sounds.push_back({"klo.wav", [] {
                          // The flush: a rush of water that falls and fades.
                          Samples s;
                          Noise noise;
                          // By the end the decay has brought the level down to about 0.06, so the
                          // burst needs no release.
                          AddNoise(s, 0.0, 1.8, 3000, 250, 0.5, 1.6, noise);
                          return s;
                      }});
    return sounds;
}

// Low byte first, as wave files require, whatever the byte order of the machine.
void Put16(std::ofstream& out, std::uint16_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

void Put32(std::ofstream& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

bool Write(const std::filesystem::path& path, Samples samples) {
    double peak = 0;
    for (double v : samples)
        peak = std::max(peak, std::abs(v));
    // Brings the loudest sample to 0.8 of full scale: a peak of 1.6 gives a gain of 0.5. Volumes
    // in a recipe therefore count only relative to each other. A silent or empty buffer gets gain
    // 0 instead of a division by zero.
    const double gain = peak > 0 ? 0.8 / peak : 0;
    std::ofstream out(path, std::ios::binary);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The size of all that follows this field: 36 bytes of header and the samples.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, kRate);
    // Bytes per second: one channel of two bytes per sample.
    Put32(out, kRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    // Going through the signed type keeps the two's complement bits of negative samples: -1 is
    // stored as 0xFFFF.
    for (double v : samples)
        Put16(out, static_cast<std::uint16_t>(
                       static_cast<std::int16_t>(std::lround(std::clamp(v * gain, -1.0, 1.0) * 32767))));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavo_soundgen OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    std::filesystem::create_directories(dir);
    for (const Sound& sound : Sounds()) {
        // The first failure ends the run; files written before it stay.
        if (!Write(dir / sound.file, sound.make())) {
            std::fprintf(stderr, "tavo_soundgen: cannot write %s\n", (dir / sound.file).c_str());
            return 1;
        }
    }
    return 0;
}
