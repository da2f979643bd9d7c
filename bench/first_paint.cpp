// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tavo-first-paint: how long a program's first window stays blank on the X display once it is mapped.
//   tavo-first-paint PROGRAM [ARGS...]
// Starts the program, waits for a top-level window of it to be mapped, then reads rows of the screen
// where the window stands until they are no longer all one colour (the server leaves a mapped window
// blank until the program draws into it). Prints "blank NNN.N ms" and ends the program.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Whether the rows at a few heights of the rectangle are all one colour.
bool Blank(xcb_connection_t* x, xcb_window_t root, int left, int top, int width, int height) {
    std::uint32_t first = 0;
    bool seen = false;
    for (int k = 1; k <= 7; ++k) {
        const int y = top + height * k / 8;
        Reply<xcb_get_image_reply_t> image(
            xcb_get_image_reply(x,
                                xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, root,
                                              static_cast<std::int16_t>(left), static_cast<std::int16_t>(y),
                                              static_cast<std::uint16_t>(width), 1, ~0u),
                                nullptr),
            &std::free);
        if (!image)
            return true;
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
        const int count = xcb_get_image_data_length(image.get()) / 4;
        for (int i = 0; i < count; ++i) {
            const std::uint32_t p = pixels[i] & 0xffffff;
            if (!seen) {
                first = p;
                seen = true;
            } else if (p != first) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tavo-first-paint PROGRAM [ARGS...]\n");
        return 2;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const xcb_window_t root = screen->root;
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &events);
    xcb_flush(x);

    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    const auto stop = [&](int code) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        xcb_disconnect(x);
        return code;
    };

    const auto deadline = Clock::now() + std::chrono::seconds(60);
    xcb_window_t window = 0;
    Clock::time_point mapped;
    while (!window) {
        Reply<xcb_generic_event_t> event(xcb_wait_for_event(x), &std::free);
        if (!event)
            return stop(1);
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
            continue;
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
        // Tool tips and menus are override-redirect; the main window is not.
        if (!map->override_redirect) {
            window = map->window;
            mapped = Clock::now();
        }
    }
    Reply<xcb_get_geometry_reply_t> at(xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr),
                                       &std::free);
    if (!at)
        return stop(1);
    // Only the part of the window on the screen can be read.
    const int left = std::max<int>(0, at->x);
    const int top = std::max<int>(0, at->y);
    const int width = std::min<int>(screen->width_in_pixels, at->x + at->width) - left;
    const int height = std::min<int>(screen->height_in_pixels, at->y + at->height) - top;
    if (width <= 0 || height <= 0)
        return stop(1);
    while (Blank(x, root, left, top, width, height)) {
        if (Clock::now() > deadline) {
            std::fprintf(stderr, "the window stayed blank\n");
            return stop(1);
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - mapped).count();
    std::printf("window %dx%d, blank %.1f ms\n", at->width, at->height, ms);
    return stop(0);
}
