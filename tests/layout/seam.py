#!/usr/bin/env python3
"""The seam check: the symbols that cmake/wraps.cmake wraps for sim/'s
targets, the table of them in sim/sim.h and the __wrap_ definitions in sim/ are the same set, and each
row of the table names the file that defines its __wrap_.

A row of the table reads

    //   SYMBOL   sim/FILE.cpp   what the program gets from it

(a line that goes on from the row above has no symbol and no file).
Usage: seam.py SOURCE_DIR SYMBOL...   (the symbols of sim/'s rows in cmake/wraps.cmake)
"""
import pathlib
import re
import sys

ROW = re.compile(r"//   (\S+) +(sim/\S+\.cpp) +\S")
DEFINED = re.compile(r"\b__wrap_(\w+)\s*\(|\"__wrap_(\w+)\"")


def table(header):
    rows = {}
    for line in header.read_text().splitlines():
        match = ROW.match(line)
        if match:
            rows[match.group(1)] = match.group(2)
    return rows


def definitions(sim):
    found = {}
    for path in sorted(sim.rglob("*.cpp")):
        for match in DEFINED.finditer(path.read_text()):
            found.setdefault(match.group(1) or match.group(2), set()).add(path)
    return found


def main():
    root = pathlib.Path(sys.argv[1])
    wrapped = set(sys.argv[2:])
    rows = table(root / "sim/sim.h")
    defined = definitions(root / "sim")
    faults = []
    for symbol in sorted(wrapped - rows.keys()):
        faults.append(f"{symbol}: wrapped in cmake/wraps.cmake, not in sim/sim.h's table of the seam")
    for symbol in sorted(rows.keys() - wrapped):
        faults.append(f"{symbol}: in sim/sim.h's table of the seam, not wrapped in cmake/wraps.cmake")
    for symbol in sorted(defined.keys() - wrapped):
        where = ", ".join(str(p.relative_to(root)) for p in sorted(defined[symbol]))
        faults.append(f"{symbol}: __wrap_ defined in {where}, not wrapped in cmake/wraps.cmake")
    for symbol, file in sorted(rows.items()):
        if root / file not in defined.get(symbol, set()):
            faults.append(f"{symbol}: sim/sim.h says {file} defines __wrap_{symbol}; it does not")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
