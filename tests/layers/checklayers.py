#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

Each top folder of the program is a layer; a file may include headers of its own folder and
of folders lower down, never of one above it or beside it. The layers up to calculator/ and
history/ use the standard library and the system only, never Qt. Usage: checklayers.py
SOURCE_ROOT [EXPECTED_FAULTS]

The build holds most of this by itself (each layer's target has an include root that holds
only its own folder and the ones below). This check reads what the build cannot see: an
include written relative to the including file ("../calculator/calculator.h"), which the
compiler finds beside that file whatever the roots, and Qt in the lower layers. It reads every
form an include can take: quotes or angle brackets, #include_next, blanks and tabs around the
#, a line continued with a backslash, backslashes as separators, "." and ".." anywhere in the
path; an include of a macro, which it cannot follow, is refused in the program's layers.
"""
import pathlib
import posixpath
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
DIRECTIVE = re.compile(r"^\s*#\s*include(?:_next)?\b\s*(.*)$")
HEADER = re.compile(r'^([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^(Q[A-Za-z]|qt)")
SOURCES = {".h", ".hpp", ".cpp", ".cc"}


def logical_lines(text):
    """Each line as the preprocessor reads it, backslash-newlines joined, with its first
    physical line's number."""
    number = 1
    pending, start = "", 1
    for line in text.split("\n"):
        if not pending:
            start = number
        if line.endswith("\\"):
            pending += line[:-1]
        else:
            yield start, pending + line
            pending = ""
        number += 1
    if pending:
        yield start, pending


def candidates(source, bracket, header):
    """The paths, relative to the root, where the compiler may look for the header: a quoted
    one beside the including file first, and either kind from an include root, which is the
    source root or a layer's root of links into it (through which ".." leads back to the
    source root). A path that starts with ".." leads out of the tree."""
    header = header.replace("\\", "/")
    paths = [posixpath.normpath(header)]
    if bracket == '"':
        paths.insert(0, posixpath.normpath(posixpath.join(source.parent.as_posix(), header)))
    return paths


def faults_of(source, folder, text):
    rank = LAYERS[folder]
    for line, directive in logical_lines(text):
        found = DIRECTIVE.match(directive)
        if not found:
            continue
        argument = found.group(1).strip()
        named = HEADER.match(argument)
        if not named:
            yield f"{source}:{line}: {folder}/ includes {argument}, which this check cannot follow"
            continue
        bracket, header = named.groups()
        if rank <= STANDARD_ONLY and QT_HEADER.match(header.replace("\\", "/")):
            yield f"{source}:{line}: {folder}/ uses the standard library only, not {header}"
            continue
        tops = {path.split("/", 1)[0] for path in candidates(source, bracket, header)}
        if any(top in LAYERS and top != folder and LAYERS[top] >= rank for top in tops):
            yield f"{source}:{line}: {folder}/ may not include {header}"
        elif ".." in tops:
            # From a layer's include root, ".." leads to the roots of the other layers.
            yield f"{source}:{line}: {folder}/ includes {header}, which leads out of the source tree"


def main(root, expected=None):
    """Prints each fault; fails when there is any or, given the faults expected (a planted
    tree's), when they differ from those."""
    root = pathlib.Path(root)
    faults = []
    for folder in LAYERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in SOURCES and path.is_file():
                text = path.read_text(encoding="utf-8", errors="replace")
                faults.extend(faults_of(path.relative_to(root), folder, text))
    for fault in faults:
        print(fault)
    if expected is None:
        return 1 if faults else 0
    wanted = pathlib.Path(expected).read_text(encoding="utf-8").splitlines()
    for missed in (fault for fault in wanted if fault not in faults):
        print(f"not refused: {missed}")
    return 0 if faults == wanted else 1


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]) if len(sys.argv) > 1 else main("."))
