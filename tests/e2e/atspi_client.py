"""What a screen reader sees of the running kalvora90, read by a client of the
accessibility bus in a process of its own: pyatspi binds to the session bus
of the environment it is first imported in, which is the test's bus, not the
test process's.

    python3 atspi_client.py tree
        one line per accessible object, tab separated: role, name,
        description, "enabled" or "disabled", "showing" or "hidden", and its
        place on the screen "x y w h" ("- - - -" when it has none)
    python3 atspi_client.py press NAME
        the press action of the enabled, showing object named NAME

Exits with a message when the program is not on the bus."""

import sys

import pyatspi


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        child = desktop.getChildAtIndex(index)
        if child is not None and child.name == "kalvora90":
            return child
    sys.exit("no application kalvora90 on the accessibility bus")


def nodes(node):
    if node is None:
        return
    yield node
    for index in range(node.childCount):
        yield from nodes(node.getChildAtIndex(index))


def clean(text):
    return (text or "").replace("\t", " ").replace("\n", " ")


def place(node):
    try:
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except NotImplementedError:
        return "- - - -"
    return f"{box.x} {box.y} {box.width} {box.height}"


def tree(app):
    for node in nodes(app):
        states = node.getState()
        print("\t".join([clean(node.getRoleName()), clean(node.name), clean(node.description),
                         "enabled" if states.contains(pyatspi.STATE_ENABLED) else "disabled",
                         "showing" if states.contains(pyatspi.STATE_SHOWING) else "hidden",
                         place(node)]))


def press(app, name):
    for node in nodes(app):
        states = node.getState()
        if node.name == name and states.contains(pyatspi.STATE_ENABLED) and states.contains(pyatspi.STATE_SHOWING):
            action = node.queryAction()
            for index in range(action.nActions):
                if action.getName(index) == "Press":
                    sys.exit(0 if action.doAction(index) else "the press action failed")
    sys.exit("no enabled, showing object with a press action named " + name)


if __name__ == "__main__":
    if sys.argv[1:2] == ["tree"]:
        tree(application())
    elif sys.argv[1:2] == ["press"] and len(sys.argv) == 3:
        press(application(), sys.argv[2])
    else:
        sys.exit("usage: atspi_client.py tree | press NAME")
