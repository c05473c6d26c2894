#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

Each top folder of the program is a layer; a file may include headers of its own folder and
of folders lower down, never of one above it or beside it. The three lowest layers use the
standard library and the system only, never Qt. Usage: checklayers.py SOURCE_ROOT
"""
import pathlib
import re
import sys

# Lower number, lower layer. Folders of the same number may not include each other.
LAYERS = {
    "engine": 0,
    "files": 1,
    "formulas": 2,
    "calculator": 3,
    "history": 3,
    "settings": 4,
    "windows": 5,
    "cli": 5,
    "app": 6,
}
STANDARD_ONLY = 3  # layers up to this one: no Qt
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
SOURCES = {".h", ".hpp", ".cpp", ".cc"}


def faults_of(path, folder, text):
    rank = LAYERS[folder]
    for match in INCLUDE.finditer(text):
        bracket, header = match.groups()
        line = text.count("\n", 0, match.start()) + 1
        top = header.split("/", 1)[0]
        if bracket == '"' and "/" in header and top in LAYERS and top != folder:
            if LAYERS[top] >= rank:
                yield f"{path}:{line}: {folder}/ may not include {header}"
        if rank <= STANDARD_ONLY and bracket == "<" and re.match(r"Q[A-Za-z]|qt", header):
            yield f"{path}:{line}: {folder}/ uses the standard library only, not {header}"


def main(root):
    root = pathlib.Path(root)
    faults = []
    for folder in LAYERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in SOURCES and path.is_file():
                text = path.read_text(encoding="utf-8", errors="replace")
                faults.extend(faults_of(path.relative_to(root), folder, text))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
