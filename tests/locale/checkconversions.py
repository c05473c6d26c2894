#!/usr/bin/env python3
"""Fails when the program writes or reads a number, or cases a letter, through a locale.

Numbers are written and read as the calculator reads them, "." as the decimal point, by the
engine's number text (engine/numbertext.h) or std::to_chars and std::from_chars, which take
no locale; letters are cased by the engine's ASCII rules. The C library's printf and strtod
families, streams, QLocale and <cctype> follow the locale a desktop toolkit sets from the
environment (a comma in de_DE, a dotted capital I in tr_TR), so they have no place in the
program's folders. Only the desktop program's start may name QLocale, to set Qt's default
to C. Usage: checkconversions.py SOURCE_ROOT
"""
import pathlib
import re
import sys

FOLDERS = ["engine", "files", "formulas", "calculator", "history", "settings", "windows",
           "cli", "app"]
SOURCES = {".h", ".hpp", ".cpp", ".cc"}
START = "app/main.cpp"

PRINTF = r"\b(?:std::)?v?s?n?printf\s*\("
FAULTS = [
    (re.compile(r"\b(?:std::)?v?sn?printf\s*\("), "writes into a buffer through printf"),
    (re.compile(PRINTF + r'[^;]*"[^"]*%[-+ #0-9.*]*[fFeEgGaA]'), "writes a float through printf"),
    (re.compile(r"\b(?:std::)?(?:strto(?:d|f|ld)|atof|sto(?:d|f|ld))\s*\("),
     "reads a number through the C library"),
    (re.compile(r"<sstream>|\b(?:std::)?[io]?stringstream\b|\bimbue\s*\(|\bstd::locale\b"),
     "converts through a stream's locale"),
    (re.compile(r"\.to(?:Double|Float)\s*\("), "reads a number through Qt"),
    (re.compile(r"\bQLocale\b"), "converts through QLocale"),
    (re.compile(r"\b(?:std::)?(?:to(?:upper|lower)|is(?:alpha|alnum|upper|lower|space|digit|"
                r"xdigit|punct|print|graph|cntrl|blank))\s*\("),
     "classifies or cases a character through the C library's locale"),
]
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.DOTALL)


def faults_of(path, text):
    code = COMMENT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
    for pattern, why in FAULTS:
        if why == "converts through QLocale" and path.as_posix() == START:
            continue
        for match in pattern.finditer(code):
            line = code.count("\n", 0, match.start()) + 1
            yield f"{path.as_posix()}:{line}: {why}"


def main(root):
    root = pathlib.Path(root)
    faults = []
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in SOURCES and path.is_file():
                text = path.read_text(encoding="utf-8", errors="replace")
                faults.extend(faults_of(path.relative_to(root), text))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
