"""Checks Velmora's window through AT-SPI, as a screen reader reads and drives it: every field
is labelled by its caption, fields sit in panels named by their titles, each option list and
its edit line keep their caption as name whatever they hold, an entry is chosen on every list
through AT-SPI alone, the list itself reports each change of entry, also one made with the
arrow keys, and the configuration is worked out from those choices."""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

CAPTION = "Determine calibration for INA226 using PICO -W/PICO 2W and Webmite software"
PANELS = [
    "Calibration of INA226-w",
    "Find shunt resistor value",
    "Find current knowing shunt voltage",
    "Determine Configuration Register",
    " Current correction",
    "Voltage correction",
]


def fail(message):
    sys.exit("atspi_check: " + message)


def descendants(node):
    for child in node:
        if child is not None:
            yield child
            yield from descendants(child)


def find(node, role, name):
    for candidate in descendants(node):
        if candidate.getRole() == role and candidate.name == name:
            return candidate
    fail("no %s named %r" % (role.value_nick, name))


def window():
    # A loaded machine may take many seconds to start the program and its bridge.
    deadline = time.time() + 60
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.name != "velmora":
                continue
            for frame in app:
                if frame is not None and frame.name == CAPTION and frame.childCount > 0:
                    return frame
        time.sleep(0.2)
    fail("no velmora window on the accessibility bus")


def labels(field):
    found = []
    for relation in field.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            found += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return found


def do(node, action):
    actions = node.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) == action:
            actions.doAction(i)
            return
    fail("%r cannot %s" % (node.name, action))


def text(field):
    content = field.queryText()
    return content.getText(0, content.characterCount)


def wait_for(what, probe, expected):
    deadline = time.time() + 10
    while probe() != expected and time.time() < deadline:
        time.sleep(0.1)
    if probe() != expected:
        fail("%s: %r, expected %r" % (what, probe(), expected))


def pump(done):
    """Delivers the events that have arrived until done() holds, for at most 10 seconds."""
    context = GLib.MainContext.default()
    deadline = time.time() + 10
    while not done() and time.time() < deadline:
        while context.iteration(False):
            pass
        time.sleep(0.05)


def main():
    frame = window()

    panels = [node for node in descendants(frame) if node.getRole() == pyatspi.ROLE_PANEL]
    if [panel.name for panel in panels] != PANELS:
        fail("panels named %r" % [panel.name for panel in panels])
    fields = 0
    for panel in panels:
        for field in descendants(panel):
            if field.getRole() not in (pyatspi.ROLE_TEXT, pyatspi.ROLE_COMBO_BOX):
                continue
            if field.getRole() == pyatspi.ROLE_TEXT and field.parent.getRole() == pyatspi.ROLE_COMBO_BOX:
                continue  # a list's own edit line
            fields += 1
            names = labels(field)
            if len(names) != 1 or not names[0].strip():
                fail("field %r in %r is labelled by %r" % (field.name, panel.name, names))
            if field.getRole() == pyatspi.ROLE_TEXT and field.name != names[0]:
                fail("field named %r, labelled %r" % (field.name, names[0]))
    if fields != 26:
        fail("%d fields found, 26 expected" % fields)

    amps = find(frame, pyatspi.ROLE_TEXT, "Amps")
    if amps.parent.name != "Find shunt resistor value":
        fail("'Amps' sits in %r" % amps.parent.name)

    # Each list is chosen through its own action, then read back: its text, its selected
    # entry, its name and its edit line's name, and the event on the list itself.
    # Qt's bridge sends a list's change only to a reader that listens for value changes, as
    # screen readers do; the change itself arrives as a selection change of the list.
    changed = []

    def listen(event):
        if event.type == "object:selection-changed":
            changed.append(event.source.name)

    pyatspi.Registry.registerEventListener(listen, "object:selection-changed", "object:value-changed",
                                           "object:property-change")
    choices = [
        ("Averaging", "16"),
        ("Bus voltage conversion time", "1100"),
        ("Shunt voltage conversion time", "8244"),
        ("Mode settings", "Shunt and bus continuous"),
    ]
    for caption, entry in choices:
        box = find(frame, pyatspi.ROLE_COMBO_BOX, caption)
        del changed[:]
        do(box, "Choose " + entry)
        line = box.getChildAtIndex(1)
        wait_for("%s list's text" % caption, lambda: text(line), entry)
        pump(lambda: caption in changed)
        if caption not in changed:
            fail("choosing %r on %r raised no event on the list" % (entry, caption))
        if box.name != caption or line.name != caption:
            fail("list %r and its edit line %r, holding %r" % (box.name, line.name, entry))
        if labels(box) != [caption]:
            fail("list %r labelled %r once chosen" % (caption, labels(box)))
        selected = [item.name for item in box.getChildAtIndex(0)
                    if item is not None and item.getState().contains(pyatspi.STATE_SELECTED)]
        if selected != [entry]:
            fail("%r shows %r selected, expected %r" % (caption, selected, [entry]))

    do(find(frame, pyatspi.ROLE_PUSH_BUTTON, "Find configuration Register"), "Press")
    result = find(frame, pyatspi.ROLE_TEXT, "Result: Configuration Register entry")
    wait_for("configuration statement", lambda: text(result), "I2C WRITE &H40,&H00,&H03,&H00,&H45,&H3F")

    # The arrow keys move through the entries of a closed list; each move is reported on the
    # list itself, under its caption. Under Xvfb no window manager gives the window the focus.
    wid = subprocess.check_output(["xdotool", "search", "--name", "^Determine calibration"]).split()[0]
    subprocess.check_call(["xdotool", "windowfocus", "--sync", wid])
    bus = find(frame, pyatspi.ROLE_COMBO_BOX, "Bus voltage conversion time")
    do(bus.getChildAtIndex(1), "SetFocus")
    wait_for("focus on the bus list", lambda: bus.getState().contains(pyatspi.STATE_FOCUSED), True)
    del changed[:]
    subprocess.check_call(["xdotool", "key", "Down"])
    wait_for("bus list's text after Down", lambda: text(bus.getChildAtIndex(1)), "2116")
    pump(lambda: "Bus voltage conversion time" in changed)
    if "Bus voltage conversion time" not in changed:
        fail("Down moved the bus list to 2116 but the list reported no change (%r)" % changed)
    if bus.name != "Bus voltage conversion time":
        fail("the bus list is called %r after Down" % bus.name)

main()
