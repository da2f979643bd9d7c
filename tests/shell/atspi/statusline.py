# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A screen reader's view of TAVO over AT-SPI: finds the game, presses "Rot würfeln" and waits for the
status bar to tell its new text, as the event a screen reader reads out."""
import sys
import time

import pyatspi
from gi.repository import GLib

DEADLINE_S = 120  # the game starts on a machine whose every core may be busy
OPENING = "Neues Spiel: Wer zuerst würfelt, beginnt (Leertaste: Rot)."

found = {"app": None, "die": None, "status": None, "pressed": False, "heard": []}
started = time.monotonic()


def walk(node, depth=0):
    if node is None or depth > 12:
        return
    yield node
    for index in range(node.childCount):
        try:
            child = node.getChildAtIndex(index)
        except Exception:  # a child that went away meanwhile
            continue
        yield from walk(child, depth + 1)


def look():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "TAVO":
            found["app"] = app
    if not found["app"]:
        return
    for node in walk(found["app"]):
        role = node.getRole()
        if role == pyatspi.ROLE_PUSH_BUTTON and node.name == "Rot würfeln":
            found["die"] = node
        elif role == pyatspi.ROLE_STATUS_BAR:
            found["status"] = node


def heard(event):
    try:
        if event.source.getRole() != pyatspi.ROLE_STATUS_BAR:
            return
    except Exception:
        return
    inserted = event.type.startswith("object:text-changed")
    text = event.any_data if inserted else event.source.name
    if isinstance(text, str) and text and text != OPENING:
        found["heard"].append((event.type, text))
        # The inserted text is what a screen reader reads out of a status bar that changes.
        if inserted:
            pyatspi.Registry.stop()


def step():
    if time.monotonic() - started > DEADLINE_S:
        pyatspi.Registry.stop()
        return False
    if not (found["die"] and found["status"]):
        look()
        return True
    if not found["pressed"]:
        if found["status"].name != OPENING:
            print("the status bar does not show the opening:", found["status"].name)
            pyatspi.Registry.stop()
            return False
        found["die"].queryAction().doAction(0)
        found["pressed"] = True
    return True


pyatspi.Registry.registerEventListener(heard, "object:text-changed:insert", "object:property-change:accessible-name")
GLib.timeout_add(200, step)
pyatspi.Registry.start()

if not found["app"]:
    print("no application TAVO on the accessibility bus")
    sys.exit(1)
if not found["die"] or not found["status"]:
    print("found the game, but not", "the button \"Rot würfeln\"" if not found["die"] else "its status bar")
    sys.exit(1)
for kind, text in found["heard"]:
    print(f"heard after the throw ({kind}): {text}")
inserted = [text for kind, text in found["heard"] if kind.startswith("object:text-changed:insert")]
if not inserted:
    print("pressed \"Rot würfeln\", but the status bar sent no new text")
    sys.exit(1)
now = found["status"].name
if inserted[-1] != now:
    print(f"the status bar says \"{now}\", but sent \"{inserted[-1]}\"")
    sys.exit(1)
sys.exit(0)
