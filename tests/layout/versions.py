#!/usr/bin/env python3
"""The version check: every version the documents name, in a package's file
name ("tovanel-demo_0.9_armhf.deb") or in the demo's banner ("Tovanel Demo
V0.9"), is the project's, which the build passes in.
Usage: versions.py SOURCE_DIR VERSION
"""
import pathlib
import re
import sys

NAMED = re.compile(r"\btovanel-[a-z]+_(\d[\w.~+-]*?)_[a-z0-9]+\.deb|\bTovanel Demo V(\d[\d.]*\d)")


def main():
    root = pathlib.Path(sys.argv[1])
    version = sys.argv[2]
    documents = [root / "README.md", *sorted((root / "docs").rglob("*.md"))]
    stale = 0
    for document in documents:
        for number, line in enumerate(document.read_text().splitlines(), 1):
            for match in NAMED.finditer(line):
                named = match.group(1) or match.group(2)
                if named != version:
                    print(f"{document.relative_to(root)}:{number}: names version {named}, not {version}: {line.strip()}")
                    stale += 1
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
