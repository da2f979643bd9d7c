// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The die buttons' icons, each decoded once.
#pragma once

#include <QIcon>

#include <map>

namespace tavo {

// A face shown again is the icon already decoded: a new icon for every throw would decode its
// pictures anew and leave pixmap cache entries behind each time.
class CFaceIcons {
public:
    const QIcon& Icon(int id);

private:
    std::map<int, QIcon> m_icons;
};

} // namespace tavo
