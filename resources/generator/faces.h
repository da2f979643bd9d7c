// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The emoticon pictures of the chat.
#pragma once

#include <QPainter>

namespace tavo::res {

void DrawSmile(QPainter& p);    // ":)"
void DrawSad(QPainter& p);      // ":("
void DrawWink(QPainter& p);     // ";)"
void DrawTongue(QPainter& p);   // ":P"
void DrawGrin(QPainter& p);     // ":D"
void DrawCool(QPainter& p);     // ":cool:"
void DrawEek(QPainter& p);      // ":eek:"
void DrawRed(QPainter& p);      // ":rot:", red with anger
void DrawRollEyes(QPainter& p); // ":rolleyes:"
void DrawPuzzled(QPainter& p);  // ":?", 15 x 22: a question mark over the face
void DrawSealed(QPainter& p);   // ":X", 17 x 21: lips crossed out

} // namespace tavo::res
