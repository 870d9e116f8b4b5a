#!/usr/bin/python3
"""Reads the running kalvora90 the way a screen reader does, over AT-SPI.

    atspi_reader.py tree
        Prints every accessible object of the application kalvora90, one a
        line: role, name and description, separated by tabs. Fails when the
        application is not (yet) on the accessibility bus.

    atspi_reader.py listen SECONDS
        Prints "listening" once its listener is registered, then one line per
        change of an accessible name, as a screen reader is told of it
        (role, new name, tab separated), for SECONDS at most.

The accessibility bus is found through the session bus, as any AT-SPI client
finds it.
"""

import sys

import pyatspi
from gi.repository import GLib

APPLICATION = "kalvora90"


def clean(text):
    return (text or "").replace("\t", " ").replace("\n", " ")


def line(node, name=None):
    return "\t".join([clean(node.getRoleName()),
                      clean(node.name if name is None else name),
                      clean(node.description)])


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == APPLICATION:
            return app
    return None


def tree():
    app = application()
    if app is None:
        print(f"no application {APPLICATION} on the accessibility bus", file=sys.stderr)
        return 1
    lines = []

    def walk(node):
        if node is None:
            return
        lines.append(line(node))
        for index in range(node.childCount):
            walk(node.getChildAtIndex(index))

    walk(app)
    print("\n".join(lines))
    return 0


def listen(seconds):
    def on_name_change(event):
        name = event.any_data if isinstance(event.any_data, str) else event.source.name
        print(line(event.source, name), flush=True)

    pyatspi.Registry.registerEventListener(on_name_change, "object:property-change:accessible-name")
    print("listening", flush=True)
    GLib.timeout_add_seconds(seconds, lambda: pyatspi.Registry.stop())
    pyatspi.Registry.start()
    return 0


def main(argv):
    if len(argv) == 2 and argv[1] == "tree":
        return tree()
    if len(argv) == 3 and argv[1] == "listen":
        return listen(int(argv[2]))
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except Exception as error:  # the bus or an object went away mid-walk: the caller asks again
        print(f"AT-SPI: {error}", file=sys.stderr)
        sys.exit(1)
