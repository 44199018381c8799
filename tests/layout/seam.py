#!/usr/bin/env python3
"""The seam check: the symbols that cmake/wraps.cmake wraps or interposes
for sim/'s targets, the table of them in sim/sim.h and the definitions in
sim/ are the same set, and the table names each file that defines one, and
no other.

A row of the table reads

    //   SYMBOL   sim/FILE.cpp   what the program gets from it

(a line that goes on from the row above has no symbol and no file; a symbol
that two files define has a row for each). A definition is a function
__wrap_SYMBOL, an asm label "__wrap_SYMBOL", or an interposed symbol's
TOVANEL_ENTRY(SYMBOL) (program_files.cpp: __wrap_SYMBOL where the link wraps
it, SYMBOL itself in a dynamic link).
Usage: seam.py SOURCE_DIR SYMBOL...   (the symbols of sim/'s rows in cmake/wraps.cmake)
"""
import pathlib
import re
import sys

ROW = re.compile(r"//   (\S+) +(sim/\S+\.cpp) +\S")
DEFINED = re.compile(r"\b__wrap_(\w+)\s*\(|\"__wrap_(\w+)\"|\bTOVANEL_ENTRY\((\w+)\)\s*\(")


def table(header):
    rows = {}
    for line in header.read_text().splitlines():
        match = ROW.match(line)
        if match:
            rows.setdefault(match.group(1), set()).add(match.group(2))
    return rows


def definitions(root):
    found = {}
    for path in sorted((root / "sim").rglob("*.cpp")):
        for match in DEFINED.finditer(path.read_text()):
            symbol = next(group for group in match.groups() if group)
            found.setdefault(symbol, set()).add(str(path.relative_to(root)))
    return found


def main():
    root = pathlib.Path(sys.argv[1])
    wrapped = set(sys.argv[2:])
    rows = table(root / "sim/sim.h")
    defined = definitions(root)
    faults = []
    for symbol in sorted(wrapped - rows.keys()):
        faults.append(f"{symbol}: wrapped in cmake/wraps.cmake, not in sim/sim.h's table of the seam")
    for symbol in sorted(rows.keys() - wrapped):
        faults.append(f"{symbol}: in sim/sim.h's table of the seam, not wrapped in cmake/wraps.cmake")
    for symbol, files in sorted(defined.items()):
        if symbol not in wrapped:
            faults.append(f"{symbol}: defined in {', '.join(sorted(files))}, not wrapped in cmake/wraps.cmake")
        for file in sorted(files - rows.get(symbol, set())):
            faults.append(f"{symbol}: defined in {file}, which sim/sim.h's table does not name for it")
    for symbol, files in sorted(rows.items()):
        for file in sorted(files - defined.get(symbol, set())):
            faults.append(f"{symbol}: sim/sim.h says {file} defines it; it does not")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
