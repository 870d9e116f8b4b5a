#!/usr/bin/env python3
"""The window's code in layers: each folder of ui/ includes only itself and the
folders below it, no source file lies at the top of ui/, and no two files
include each other round a cycle. Run with the ui/ folder as argument."""
import os
import re
import sys
import tempfile

# From the bottom up: a folder may include the folders before it.
LAYERS = ["look", "sound", "ball", "board", "room", "parts", "hall", "window"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def sources(ui):
    for folder, _, names in os.walk(ui):
        for name in names:
            if name.endswith((".cpp", ".h")):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, ui).replace(os.sep, "/")


def faults(ui):
    found = []
    graph = {}
    for source in sorted(sources(ui)):
        if "/" not in source:
            found.append(f"{source}: a source file at the top of ui/")
            continue
        folder = source.split("/")[0]
        if folder not in LAYERS:
            found.append(f"{source}: folder {folder}/ has no place in the layers")
            continue
        with open(os.path.join(ui, source), encoding="utf-8") as f:
            text = f.read()
        graph[source] = []
        for included in INCLUDE.findall(text):
            if included.endswith(".moc") or "_autogen" in included:
                continue
            if "/" not in included:
                found.append(f"{source}: includes \"{included}\" without its folder")
                continue
            target = included.split("/")[0]
            if target not in LAYERS:
                continue  # the engine's headers and generated files
            if LAYERS.index(target) > LAYERS.index(folder):
                found.append(f"{source}: {folder}/ includes {included}, a folder above it")
            graph[source].append(included)
    # Cycles between files (a header including a header that includes it back).
    state = {}

    def visit(node, path):
        state[node] = "open"
        for nxt in graph.get(node, []):
            if state.get(nxt) == "open":
                found.append("cycle: " + " -> ".join(path[path.index(nxt):] + [nxt]))
            elif nxt not in state:
                visit(nxt, path + [nxt])
        state[node] = "done"

    for node in graph:
        if node not in state:
            visit(node, [node])
    return found


def check_catches_faults():
    """The check itself, on a small tree with one fault of each kind."""
    files = {
        "loose.cpp": "",
        "look/colors.h": '#include "window/window.h"\n',
        "room/a.h": '#include "room/b.h"\n',
        "room/b.h": '#include "room/a.h"\n',
        "window/window.h": '#include "look/colors.h"\n#include <engine/draw.h>\n',
    }
    with tempfile.TemporaryDirectory() as tree:
        for name, text in files.items():
            os.makedirs(os.path.join(tree, os.path.dirname(name)), exist_ok=True)
            with open(os.path.join(tree, name), "w", encoding="utf-8") as f:
                f.write(text)
        found = faults(tree)
    expected = ["loose.cpp: a source file at the top of ui/",
                "look/colors.h: look/ includes window/window.h, a folder above it"]
    missing = [e for e in expected if e not in found]
    if not any(f.startswith("cycle: room/a.h -> room/b.h -> room/a.h") for f in found):
        missing.append("the cycle room/a.h -> room/b.h")
    return missing


def main():
    missed = check_catches_faults()
    for fault in missed:
        print(f"the check misses: {fault}")
    ui = sys.argv[1]
    found = faults(ui)
    for fault in found:
        print(fault)
    failed = len(found) + len(missed)
    print(f"layers: {len(list(sources(ui))) if not failed else 0} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
