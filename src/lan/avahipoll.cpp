// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The watches and timeouts of Avahi's poll table on QSocketNotifier and QTimer.
#include "lan/avahipoll.h"

#include <avahi-common/timeval.h>

#include <QSocketNotifier>
#include <QTimer>

#include <limits>

// The library declares these opaque; their definitions are the adapter's.
struct AvahiWatch {
    int fd = -1;
    AvahiWatchEvent happened = static_cast<AvahiWatchEvent>(0);
    AvahiWatchCallback callback = nullptr;
    void* userdata = nullptr;
    QSocketNotifier* read = nullptr;
    QSocketNotifier* write = nullptr;
    bool inCallback = false;
    bool freed = false;
};

struct AvahiTimeout {
    QTimer* timer = nullptr;
    AvahiTimeoutCallback callback = nullptr;
    void* userdata = nullptr;
    bool inCallback = false;
    bool freed = false;
};

namespace tavo::lan {

namespace {

// A notifier or timer may be freed from its own signal: it goes on the next turn of the loop.
void Discard(QObject* object) {
    if (object)
        object->deleteLater();
}

void Fire(AvahiWatch* watch, AvahiWatchEvent event) {
    watch->happened = event;
    watch->inCallback = true;
    watch->callback(watch, watch->fd, event, watch->userdata);
    watch->inCallback = false;
    if (watch->freed)
        delete watch;
    else
        watch->happened = static_cast<AvahiWatchEvent>(0);
}

void WatchUpdate(AvahiWatch* watch, AvahiWatchEvent events) {
    watch->read->setEnabled((events & AVAHI_WATCH_IN) != 0);
    watch->write->setEnabled((events & AVAHI_WATCH_OUT) != 0);
}

AvahiWatch* WatchNew(const AvahiPoll*, int fd, AvahiWatchEvent events, AvahiWatchCallback callback,
                     void* userdata) {
    auto* watch = new AvahiWatch;
    watch->fd = fd;
    watch->callback = callback;
    watch->userdata = userdata;
    // Qt reports a hang-up or an error of the descriptor as readable, as Avahi's own poll does.
    watch->read = new QSocketNotifier(fd, QSocketNotifier::Read);
    watch->write = new QSocketNotifier(fd, QSocketNotifier::Write);
    QObject::connect(watch->read, &QSocketNotifier::activated, watch->read,
                     [watch] { Fire(watch, AVAHI_WATCH_IN); });
    QObject::connect(watch->write, &QSocketNotifier::activated, watch->write,
                     [watch] { Fire(watch, AVAHI_WATCH_OUT); });
    WatchUpdate(watch, events);
    return watch;
}

AvahiWatchEvent WatchGetEvents(AvahiWatch* watch) {
    return watch->happened;
}

void WatchFree(AvahiWatch* watch) {
    watch->read->setEnabled(false);
    watch->write->setEnabled(false);
    Discard(watch->read);
    Discard(watch->write);
    if (watch->inCallback)
        watch->freed = true;
    else
        delete watch;
}

void TimeoutUpdate(AvahiTimeout* timeout, const struct timeval* when) {
    if (!when) {
        timeout->timer->stop();
        return;
    }
    // avahi_age is positive for a time that has passed.
    const AvahiUsec left = -avahi_age(when);
    const AvahiUsec ms = left <= 0 ? 0 : (left + 999) / 1000;
    timeout->timer->start(static_cast<int>(std::min<AvahiUsec>(ms, std::numeric_limits<int>::max())));
}

AvahiTimeout* TimeoutNew(const AvahiPoll*, const struct timeval* when, AvahiTimeoutCallback callback,
                         void* userdata) {
    auto* timeout = new AvahiTimeout;
    timeout->callback = callback;
    timeout->userdata = userdata;
    timeout->timer = new QTimer;
    timeout->timer->setSingleShot(true);
    QObject::connect(timeout->timer, &QTimer::timeout, timeout->timer, [timeout] {
        timeout->inCallback = true;
        timeout->callback(timeout, timeout->userdata);
        timeout->inCallback = false;
        if (timeout->freed)
            delete timeout;
    });
    TimeoutUpdate(timeout, when);
    return timeout;
}

void TimeoutFree(AvahiTimeout* timeout) {
    timeout->timer->stop();
    Discard(timeout->timer);
    if (timeout->inCallback)
        timeout->freed = true;
    else
        delete timeout;
}

} // namespace

CAvahiPoll::CAvahiPoll() {
    m_api.userdata = this;
    m_api.watch_new = WatchNew;
    m_api.watch_update = WatchUpdate;
    m_api.watch_get_events = WatchGetEvents;
    m_api.watch_free = WatchFree;
    m_api.timeout_new = TimeoutNew;
    m_api.timeout_update = TimeoutUpdate;
    m_api.timeout_free = TimeoutFree;
}

} // namespace tavo::lan
