// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The die buttons' icons, each decoded once.
#include "shell/faceicons.h"

#include "resources/resourceids.h"

#include <QPixmap>

namespace tavo {

const QIcon& CFaceIcons::Icon(int id) {
    auto found = m_icons.find(id);
    if (found == m_icons.end()) {
        QIcon icon;
        for (int scale : {1, 2})
            icon.addPixmap(QPixmap(res::ResourcePath(id, scale)));
        // The sharp picture also as a large one, so that the faces grow with the board up to twice
        // their size instead of staying small in a large button.
        QPixmap large(res::ResourcePath(id, 2));
        large.setDevicePixelRatio(1);
        icon.addPixmap(large);
        found = m_icons.emplace(id, std::move(icon)).first;
    }
    return found->second;
}

} // namespace tavo
