#!/usr/bin/env python3
"""The include check: every #include "..." of the program (graphics/, board/,
demo/), of the Pi's side of its calls (pi/), of the virtual board and its front
ends (sim/), of the page (web/) and of dark/ must be an arrow that the list "What may use what" of docs/architecture.md
allows.

A line of the list reads

    - `FROM` [, `FROM`...] may use `TO` [, `TO`...]        (or: may use nothing else)

where FROM and TO are folders (ending in /) or files. A file may include the
files of its own room (the longest FROM folder that holds it) and whatever
every FROM entry holding it may use. Usage: includes.py SOURCE_DIR
"""
import pathlib
import re
import sys

CHECKED = ("graphics/", "board/", "demo/", "pi/", "sim/", "web/", "dark/")


def rules(page):
    text = page.read_text()
    start = text.find("What may use what")
    if start < 0:
        sys.exit(f"{page} has no list 'What may use what'")
    allowed = {}
    for line in text[start:].splitlines():
        match = re.match(r"- (.*?) may use (.*)", line)
        if not match:
            if allowed:
                break
            continue
        sources = re.findall(r"`([^`]+)`", match.group(1))
        targets = re.findall(r"`([^`]+)`", match.group(2))
        for source in sources:
            allowed.setdefault(source, set()).update(targets)
    return allowed


def holds(entry, path):
    return path == entry or (entry.endswith("/") and path.startswith(entry))


def check(root, allowed):
    faults = []
    for path in sorted(p for p in root.rglob("*") if p.suffix in (".cpp", ".h", ".c")):
        name = path.relative_to(root).as_posix()
        if not name.startswith(CHECKED):
            continue
        rooms = [e for e in allowed if e.endswith("/") and holds(e, name)]
        if not rooms and not any(holds(e, name) for e in allowed):
            faults.append(f"{name}: in no room of the list")
            continue
        own = max(rooms, key=len) if rooms else None
        targets = set().union(*(allowed[e] for e in allowed if holds(e, name)))
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
            if not match:
                continue
            included = match.group(1)
            if "/" not in included:
                included = (pathlib.PurePosixPath(name).parent / included).as_posix()
            if (own and holds(own, included)) or any(holds(t, included) for t in targets):
                continue
            faults.append(f"{name}:{number}: includes {match.group(1)}, which the list does not allow")
    return faults


def main():
    root = pathlib.Path(sys.argv[1])
    faults = check(root, rules(root / "docs" / "architecture.md"))
    for fault in faults:
        print(fault)
    print(f"{len(faults)} arrows the list of docs/architecture.md does not allow" if faults else "every include is allowed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
