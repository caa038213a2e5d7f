#!/usr/bin/python3
"""Reads the running editor's grid as a screen reader does, through AT-SPI:
finds the table in the editor's window, reads a named cell's text, and finds
the current cell by its focused state, then again by the focus event that a
key press moving it sends. Fails, saying why, when any of that is not as
expected.

Usage: check-accessibility.py APPLICATION CELL CURRENT KEY MOVED
  CELL, CURRENT and MOVED are ROW,COLUMN=TEXT: the named cell, the current
  cell before KEY (an xdotool key name) is pressed in the focused window, and
  the current cell after it."""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

FIND_SECONDS = 20
EVENT_SECONDS = 10


def fail(message):
    print(f"FAILED: {message}", file=sys.stderr)
    sys.exit(1)


def parse_cell(argument):
    place, text = argument.split("=", 1)
    row, col = (int(n) for n in place.split(","))
    return row, col, text


def find_role(accessible, role, depth=12):
    """The first descendant of that role, breadth first, at most depth levels
    down; tables, whose children are their cells, are not entered."""
    level = [accessible]
    for _ in range(depth):
        below = []
        for node in level:
            if node is None:
                continue
            if node.getRole() == role:
                return node
            if node.getRole() != pyatspi.ROLE_TABLE:
                below.extend(node.getChildAtIndex(i) for i in range(node.childCount))
        level = below
    return None


def find_table(application):
    """The table in the application's window, waiting for the application to
    register on the accessibility bus."""
    deadline = time.monotonic() + FIND_SECONDS
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == application:
                window = find_role(app, pyatspi.ROLE_FRAME)
                table = find_role(window, pyatspi.ROLE_TABLE) if window else None
                if table is None:
                    fail(f"no table in the window of {application!r}")
                return table
        time.sleep(0.5)
    fail(f"{application!r} is not on the accessibility bus")


def place_of(cell):
    table = cell.parent.queryTable()
    index = cell.getIndexInParent()
    return table.getRowAtIndex(index), table.getColumnAtIndex(index)


def expect_cell(table, expected, what):
    row, col, text = expected
    cell = table.queryTable().getAccessibleAt(row, col)
    if cell is None:
        fail(f"{what}: no cell at row {row}, column {col}")
    if cell.name != text:
        fail(f"{what}: cell at row {row}, column {col} reads {cell.name!r}, not {text!r}")
    return cell


class FocusListener:
    """Hears the cells that take the focus. Registered early, so that the
    editor has learnt of the listener before the key is pressed."""
    EVENTS = ("focus:", "object:state-changed:focused")
    CELLS = (pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_ROW_HEADER, pyatspi.ROLE_COLUMN_HEADER)

    def __init__(self):
        self.pressed = False
        self.focused = []
        pyatspi.Registry.registerEventListener(self.heard, *self.EVENTS)

    def heard(self, event):
        # Events from before the key press wait in the queue until now.
        if not self.pressed or event.source is None:
            return
        if event.source.getRole() in self.CELLS and (
                event.type.startswith("focus") or event.detail1 == 1):
            self.focused.append(event.source)
            pyatspi.Registry.stop()

    def cell_after(self, key):
        """The cell that the focus event after pressing key names."""
        def press():
            self.pressed = True
            subprocess.run(["xdotool", "key", key], check=True)
            return False

        def give_up():
            pyatspi.Registry.stop()
            return False

        GLib.timeout_add(500, press)
        GLib.timeout_add_seconds(EVENT_SECONDS, give_up)
        pyatspi.Registry.start()
        pyatspi.Registry.deregisterEventListener(self.heard, *self.EVENTS)
        if not self.focused:
            fail(f"no cell took the focus after {key}")
        return self.focused[-1]


def main():
    if len(sys.argv) != 6:
        fail(__doc__)
    application = sys.argv[1]
    named, current, moved = (parse_cell(a) for a in (sys.argv[2], sys.argv[3], sys.argv[5]))
    key = sys.argv[4]

    table = find_table(application)
    listener = FocusListener()
    grid = table.queryTable()
    print(f"table: {grid.nRows} rows, {grid.nColumns} columns")
    cell = expect_cell(table, named, "named cell")
    print(f"named cell: row {named[0]}, column {named[1]} reads {cell.name!r}")

    cell = expect_cell(table, current, "current cell")
    if not cell.getState().contains(pyatspi.STATE_FOCUSED):
        fail(f"the cell at row {current[0]}, column {current[1]} is not the focused one")
    print(f"current cell: row {current[0]}, column {current[1]} is focused, reads {cell.name!r}")

    cell = listener.cell_after(key)
    row, col = place_of(cell)
    if (row, col, cell.name) != moved:
        fail(f"after {key} the focus went to row {row}, column {col} reading {cell.name!r},"
             f" not to row {moved[0]}, column {moved[1]} reading {moved[2]!r}")
    print(f"after {key}: the focus event names row {row}, column {col}, reading {cell.name!r}")


main()
