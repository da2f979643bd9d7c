// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every image the build draws: its number, size, painting and, for board bitmaps, its mask.
#include "catalogue.h"

#include "board.h"
#include "chrome.h"
#include "dice.h"
#include "faces.h"
#include "palette.h"
#include "resources/resourceids.h"

namespace tavo::res {

namespace {

// Builds two tables for the generator: outlines that become binary masks, and pictures that tie a
// resource number and a 1x size to the callback that paints them. A picture whose last field names
// a mask is cut to that mask, so a Silhouettes() entry with the same number and size has to exist.
// Pictures without one keep the alpha they were painted with. Nothing is painted here; the
// callbacks run later, once per scale.
const QSize kTrack(35, 35);
const QSize kSlot(28, 28);
const QSize kCentre(51, 50);
const QSize kIcon(32, 32);
const QSize kFace(15, 15);

std::vector<Picture> Build() {
    std::vector<Picture> all;
    all.push_back({kBitmapTrackField, kTrack, DrawTrackField, kBitmapMaskTrack});
    for (std::size_t c = 0; c < 4; ++c) {
        // The lambdas below capture `look` by reference and run after Build() has returned. It
        // therefore has to stay bound to the element of kPlayers; a local copy here would leave
        // them dangling.
        const PlayerLook& look = kPlayers[c];
        all.push_back({kBitmapPieceOnTrack[c], kTrack, [&look](QPainter& p) { DrawPieceOnTrack(p, look); },
                       kBitmapMaskTrack});
        all.push_back(
            {kBitmapStart[c], kTrack, [&look](QPainter& p) { DrawStartField(p, look); }, kBitmapMaskTrack});
        all.push_back({kBitmapSlot[c], kSlot, [&look](QPainter& p) { DrawSlot(p, look); }, kBitmapMaskSlot});
        all.push_back({kBitmapPieceInSlot[c], kSlot, [&look](QPainter& p) { DrawPieceInSlot(p, look); },
                       kBitmapMaskSlot});
    }
    all.push_back({kBitmapCentre, kCentre, DrawCentre, kBitmapMaskCentre});

    // 36 is three cells of 12, the step between the squares in DrawServerStatusStrip.
    all.push_back({kBitmapServerStatus, QSize(36, 13), DrawServerStatusStrip});
    all.push_back({kBitmapLegendLocked, QSize(8, 8), [](QPainter& p) { DrawLegend(p, LockedColour()); }});
    all.push_back({kBitmapLegendOpen, QSize(8, 8), [](QPainter& p) { DrawLegend(p, OpenColour()); }});
    all.push_back(
        {kBitmapLegendRegistered, QSize(8, 8), [](QPainter& p) { DrawLegend(p, RegisteredColour()); }});

    all.push_back({kBitmapEmoticonCool, kFace, DrawCool});
    // The head is moved down by 7 to make room for the question mark, hence 15 + 7 = 22.
    all.push_back({kBitmapEmoticonPuzzled, QSize(15, 22), DrawPuzzled});
    all.push_back({kBitmapEmoticonGrin, kFace, DrawGrin});
    all.push_back({kBitmapEmoticonSad, kFace, DrawSad});
    all.push_back({kBitmapEmoticonRed, kFace, DrawRed});
    all.push_back({kBitmapEmoticonSmile, kFace, DrawSmile});
    all.push_back({kBitmapEmoticonWink, kFace, DrawWink});
    all.push_back({kBitmapEmoticonTongue, kFace, DrawTongue});
    all.push_back({kBitmapEmoticonRollEyes, kFace, DrawRollEyes});
    all.push_back({kBitmapEmoticonSealed, QSize(17, 21), DrawSealed});
    all.push_back({kBitmapEmoticonEek, kFace, DrawEek});

    all.push_back({kIconApplication, kIcon, DrawApplicationIcon});
    all.push_back({kIconComputerTurn, kIcon, [](QPainter& p) { DrawComputer(p, Tone::Lit); }});
    all.push_back({kIconPersonTurn, kIcon, DrawPersonTurn});
    all.push_back({kIconComputerIdle, kIcon, [](QPainter& p) { DrawComputer(p, Tone::Greyed); }});
    all.push_back({kIconPersonIdle, kIcon, DrawPersonIdle});
    for (int d = 1; d <= 6; ++d) {
        // Dice count from 1 and the number arrays from 0, so d = 6 takes element 5. The lambdas
        // copy `d` because the loop variable is gone when they run.
        const auto i = static_cast<std::size_t>(d - 1);
        all.push_back(
            {kIconPersonLastDie[i], kIcon, [d](QPainter& p) { DrawPersonDie(p, d, Tone::Greyed); }});
        all.push_back(
            {kIconComputerLastDie[i], kIcon, [d](QPainter& p) { DrawComputerDie(p, d, Tone::Greyed); }});
        all.push_back({kIconPersonThrown[i], kIcon, [d](QPainter& p) { DrawPersonDie(p, d, Tone::Lit); }});
        all.push_back(
            {kIconComputerThrown[i], kIcon, [d](QPainter& p) { DrawComputerDie(p, d, Tone::Lit); }});
    }

    all.push_back({kCursorHand, kIcon, DrawHandCursor});
    return all;
}

} // namespace

const std::vector<Silhouette>& Silhouettes() {
    static const std::vector<Silhouette> all{
        {kBitmapMaskTrack, kTrack, TrackSilhouette()},
        {kBitmapMaskSlot, kSlot, SlotSilhouette()},
        {kBitmapMaskCentre, kCentre, CentreSilhouette()},
    };
    return all;
}

const std::vector<Picture>& Pictures() {
    // Build() runs on the first call only, so the reference stays valid and repeated walks see the
    // same order.
    static const std::vector<Picture> all = Build();
    return all;
}

} // namespace tavo::res
