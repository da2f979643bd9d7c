// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rules' own words are German and stay so in the core; marked here, a window shows them in its
// language (lupdate takes TAVO_TR_NOOP for QT_TRANSLATE_NOOP, see translations/CMakeLists.txt).
#pragma once

#define TAVO_TR_NOOP(context, text) text

namespace tavo {

// The context of the rules' texts in the translations.
inline constexpr const char* kRulesTextContext = "tavo::CGame";

} // namespace tavo
