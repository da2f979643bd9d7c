// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Avahi's client library on Qt's event loop: its watches become socket notifiers, its timeouts
// single-shot timers, so the client runs on the main thread with no loop or thread of its own.
#pragma once

#include <avahi-common/watch.h>

namespace tavo::lan {

class CAvahiPoll {
public:
    CAvahiPoll();
    CAvahiPoll(const CAvahiPoll&) = delete; // the client keeps a pointer to the table
    CAvahiPoll& operator=(const CAvahiPoll&) = delete;

    // Outlives every client made with it.
    const AvahiPoll* Api() const { return &m_api; }

private:
    AvahiPoll m_api;
};

} // namespace tavo::lan
