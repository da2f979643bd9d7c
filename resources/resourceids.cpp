// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Resource paths of the drawn images.
#include "resources/resourceids.h"

// Q_INIT_RESOURCE must be expanded outside any namespace.
static void RegisterImages() {
    Q_INIT_RESOURCE(tavo_images);
}

namespace tavo::res {

QString ResourcePath(int id, int scale) {
    // Calling the registration from here also keeps the linker from dropping the resource's object.
    static const bool registered = (RegisterImages(), true);
    (void)registered;
    return QStringLiteral(":/res/") + ResourceFile(id, scale);
}

} // namespace tavo::res
