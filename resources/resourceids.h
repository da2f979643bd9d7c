// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers of the bitmaps, icons and cursor that the build draws, and their paths in the Qt resource.
#pragma once

#include "game/imageids.h"

#include <QString>

#include <array>

namespace tavo::res {

// The numbers that the rules hand to the drawing are named in game/imageids.h; the others here.
// Colour-indexed tables below follow the colour index: red, blue, yellow, green.

// Board, 35 x 35, all drawn through kBitmapMaskTrack.
inline constexpr int kBitmapPieceRedOnTrack = bmp::kTrackPiece + 0;
inline constexpr int kBitmapPieceBlueOnTrack = bmp::kTrackPiece + 1;
inline constexpr int kBitmapPieceYellowOnTrack = bmp::kTrackPiece + 2;
inline constexpr int kBitmapPieceGreenOnTrack = bmp::kTrackPiece + 3;
inline constexpr int kBitmapTrackField = bmp::kEmptyTrack;
inline constexpr int kBitmapStartRed = bmp::kStartField + 0;
inline constexpr int kBitmapStartBlue = bmp::kStartField + 1;
inline constexpr int kBitmapStartYellow = bmp::kStartField + 2;
inline constexpr int kBitmapStartGreen = bmp::kStartField + 3;
inline constexpr int kBitmapMaskTrack = bmp::kTrackMask;

// Board, 28 x 28, all drawn through kBitmapMaskSlot: house slots and goal fields.
inline constexpr int kBitmapSlotRed = bmp::kEmptyHouse + 0;
inline constexpr int kBitmapSlotBlue = bmp::kEmptyHouse + 1;
inline constexpr int kBitmapSlotYellow = bmp::kEmptyHouse + 2;
inline constexpr int kBitmapSlotGreen = bmp::kEmptyHouse + 3;
inline constexpr int kBitmapPieceRedInSlot = bmp::kHousePiece + 0;
inline constexpr int kBitmapPieceBlueInSlot = bmp::kHousePiece + 1;
inline constexpr int kBitmapPieceYellowInSlot = bmp::kHousePiece + 2;
inline constexpr int kBitmapPieceGreenInSlot = bmp::kHousePiece + 3;
inline constexpr int kBitmapMaskSlot = bmp::kSmallMask;

// Centre picture, 51 x 50; only the left 50 columns are ever drawn.
inline constexpr int kBitmapMaskCentre = bmp::kCentreMask;
inline constexpr int kBitmapCentre = bmp::kCentre;

inline constexpr std::array<int, 4> kBitmapPieceOnTrack{kBitmapPieceRedOnTrack, kBitmapPieceBlueOnTrack,
                                                        kBitmapPieceYellowOnTrack, kBitmapPieceGreenOnTrack};
inline constexpr std::array<int, 4> kBitmapStart{kBitmapStartRed, kBitmapStartBlue, kBitmapStartYellow,
                                                 kBitmapStartGreen};
inline constexpr std::array<int, 4> kBitmapSlot{kBitmapSlotRed, kBitmapSlotBlue, kBitmapSlotYellow,
                                                kBitmapSlotGreen};
inline constexpr std::array<int, 4> kBitmapPieceInSlot{kBitmapPieceRedInSlot, kBitmapPieceBlueInSlot,
                                                       kBitmapPieceYellowInSlot, kBitmapPieceGreenInSlot};

// Public server list: three 12 x 13 status images side by side (locked or full, open, registered only).
inline constexpr int kBitmapServerStatus = 167;
inline constexpr int kServerStatusImageWidth = 12;
inline constexpr int kServerStatusLocked = 0;
inline constexpr int kServerStatusOpen = 1;
inline constexpr int kServerStatusRegistered = 2;
// The 8 x 8 legend pictures beside the list, in the same colours.
inline constexpr int kBitmapLegendLocked = 185;
inline constexpr int kBitmapLegendRegistered = 187;
inline constexpr int kBitmapLegendOpen = 188;

// Chat emoticons; 15 x 15 unless noted.
inline constexpr int kBitmapEmoticonCool = 172;     // ":cool:"
inline constexpr int kBitmapEmoticonPuzzled = 173;  // ":?", 15 x 22
inline constexpr int kBitmapEmoticonGrin = 174;     // ":D"
inline constexpr int kBitmapEmoticonSad = 175;      // ":("
inline constexpr int kBitmapEmoticonRed = 176;      // ":rot:"
inline constexpr int kBitmapEmoticonSmile = 177;    // ":)"
inline constexpr int kBitmapEmoticonWink = 178;     // ";)"
inline constexpr int kBitmapEmoticonTongue = 179;   // ":P"
inline constexpr int kBitmapEmoticonRollEyes = 180; // ":rolleyes:"
inline constexpr int kBitmapEmoticonSealed = 181;   // ":X", 17 x 21
inline constexpr int kBitmapEmoticonEek = 183;      // ":eek:"

// Icons, 32 x 32.
inline constexpr int kIconApplication = 110;
inline constexpr int kIconComputerTurn = ico::kComputerActive;
inline constexpr int kIconPersonTurn = ico::kPersonActive;
inline constexpr int kIconComputerIdle = ico::kComputerIdle;
inline constexpr int kIconPersonIdle = ico::kPersonIdle;
// Die faces: index d - 1 for the die d.
inline constexpr std::array<int, 6> kIconPersonLastDie{ico::kPersonLastDie + 1, ico::kPersonLastDie + 2,
                                                       ico::kPersonLastDie + 3, ico::kPersonLastDie + 4,
                                                       ico::kPersonLastDie + 5, ico::kPersonLastDie + 6};
inline constexpr std::array<int, 6> kIconComputerLastDie{
    ico::kComputerLastDie + 1, ico::kComputerLastDie + 2, ico::kComputerLastDie + 3,
    ico::kComputerLastDie + 4, ico::kComputerLastDie + 5, ico::kComputerLastDie + 6};
inline constexpr std::array<int, 6> kIconPersonThrown{ico::kPersonThrown + 1, ico::kPersonThrown + 2,
                                                      ico::kPersonThrown + 3, ico::kPersonThrown + 4,
                                                      ico::kPersonThrown + 5, ico::kPersonThrown + 6};
inline constexpr std::array<int, 6> kIconComputerThrown{ico::kComputerThrown + 1, ico::kComputerThrown + 2,
                                                        ico::kComputerThrown + 3, ico::kComputerThrown + 4,
                                                        ico::kComputerThrown + 5, ico::kComputerThrown + 6};

// Pointing hand for links, 32 x 32; the hot spot, at the fingertip, is in 1x pixels.
inline constexpr int kCursorHand = 145;
inline constexpr int kCursorHandHotX = 10;
inline constexpr int kCursorHandHotY = 1;

enum class Kind { Bitmap, Icon, Cursor };

constexpr Kind KindOf(int id) {
    if (id == kCursorHand)
        return Kind::Cursor;
    const bool dieFace = id >= 240 && id <= 275 && id % 10 <= 5;
    if (dieFace || id == kIconApplication || id == kIconComputerTurn || id == kIconPersonTurn ||
        id == kIconComputerIdle || id == kIconPersonIdle)
        return Kind::Icon;
    return Kind::Bitmap;
}

// "bitmap/154.png", or "bitmap/154@2x.png" for scale 2: where the image lies under the prefix "/res".
inline QString ResourceFile(int id, int scale = 1) {
    const char* folder = "bitmap";
    if (KindOf(id) == Kind::Icon)
        folder = "icon";
    else if (KindOf(id) == Kind::Cursor)
        folder = "cursor";
    const QString suffix = scale > 1 ? QStringLiteral("@%1x").arg(scale) : QString();
    return QStringLiteral("%1/%2%3.png").arg(QLatin1String(folder)).arg(id).arg(suffix);
}

// ":/res/bitmap/154.png", or ":/res/bitmap/154@2x.png" for scale 2. Registers the resource on first
// use, which a static library cannot do by itself.
//
// Loading: QPixmap and QImage take the path as given and never look for the @2x file; loading the @2x
// file sets a device pixel ratio of 2 by its name. QIcon(path) adds the @2x file only when the
// application's ratio exceeds 1 at that moment, so build icons with addFile() for both scales.
QString ResourcePath(int id, int scale = 1);

} // namespace tavo::res
