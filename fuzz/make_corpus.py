#!/usr/bin/env python3
"""Writes the seed corpora: formulas taken from the unit tests, and a few data files.

Usage: make_corpus.py [TARGET ...]   writes the seeds of the targets named (all by default)
       make_corpus.py --print TARGET prints a formula target's seeds, one a line
"""
import hashlib
import pathlib
import random
import re

HERE = pathlib.Path(__file__).resolve().parent
TESTS = HERE.parent / "tests"
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
FORMULA_CHARS = re.compile(r"^[0-9a-zA-Z+\-*/^().,! ]+$")

# Calls of the stored formulas that the formula target sets up (fuzz/fuzzstore.h).
CALLS = ["f(1,2,3,4)", "f(2,1)", "f(3,5)*2", "f(5,1,2,3)", "f(6,1,2,3)", "f(8,1)",
         "f(9,3)+1", "f(10,1,2,3)", "f(1,2.5)+f(1,-3,-4,-4)", "2*(f(1,3)+1)",
         "f(1,f(2,3),4)", "f(101,1)", "f(1,40000)", "f(1)", "f(1,2,3,4,5)", "f(1,2"]


def unescape(text):
    return text.encode().decode("unicode_escape").encode("latin-1")


def test_formulas():
    found = set()
    for source in sorted(p for d in ("engine", "formulas") for p in (TESTS / d).glob("*.cpp")):
        for literal in LITERAL.findall(source.read_text(encoding="utf-8")):
            try:
                data = unescape(literal)
            except UnicodeError:
                continue
            if 0 < len(data) <= 200 and FORMULA_CHARS.match(data.decode("latin-1")):
                found.add(data)
    return found | {c.encode() for c in CALLS}


FUNCTIONS = ["sin", "cos", "tan", "sec", "csc", "cot", "log", "sqrt", "sin-1", "cos-1", "tan-1"]
NUMBERS = ["0", "1", "2", "3", "7", "30", "45", "60", "90", "0.5", ".5", "5.", "1.5", "12345",
           "0.1", "0.2", "1e5", "2E3", "007", "100", "180", "170", "pi", "ans", "1e15", "-1"]


def typical_formula(rng, depth=0):
    """A formula of the kind people type: numbers, operators, functions and brackets, with the
    spacing, case and sign runs left free."""
    def operand():
        roll = rng.random()
        if roll < 0.15 and depth < 3:
            return "(" + typical_formula(rng, depth + 1) + ")"
        if roll < 0.35:
            return rng.choice(FUNCTIONS) + rng.choice(["", " "]) + operand()
        text = rng.choice(NUMBERS)
        if rng.random() < 0.15:
            text += "!"
        return text

    parts = [operand()]
    for _ in range(rng.randint(0, 4)):
        op = rng.choice(["+", "-", "*", "/", "^", "c", "--", "+-", "*-", "^-"])
        parts.append(rng.choice(["", " "]) + op + rng.choice(["", " "]) + operand())
    text = "".join(parts)
    return text.upper() if rng.random() < 0.1 else text


def typical_formulas(count=600):
    rng = random.Random(20)
    return {typical_formula(rng).encode() for _ in range(count)}


def data_files():
    slots = [b"x^2+1", b"", b"f(1,x)*2", b"1/0", b"sin30+2^3*(4-1)/7", b"f(6,x)+f(6,x)"]
    return {
        b"",
        b"\r\n".join(slots) + b"\r\n",
        b"\r".join(slots),
        b"\n".join(slots) + b"\n",
        b"x+y+z",
        b"\r\n" * 100 + b"extra\r\n",
        bytes(range(256)).replace(b"\r", b"").replace(b"\n", b"") + b"\r\n",
        b"\xe9\xe8\x80\x81\x9f\r\nf(1,3)\r\n",
        b"f(1,x)\r\nf(2,x)+f(2,x)\r\nf(1,2)+f(2,3)\r\n",
    }


def write(folder, seeds):
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.iterdir():
        old.unlink()
    for seed in seeds:
        (folder / hashlib.sha1(seed).hexdigest()).write_bytes(seed)


if __name__ == "__main__":
    import sys
    targets = {
        "formula": test_formulas,
        "datafile": data_files,
        "sameness": lambda: test_formulas() | typical_formulas(),
    }
    if sys.argv[1:2] == ["--print"]:
        # The seeds of one target, one a line, for a replay of them: only formulas.
        for seed in sorted(targets[sys.argv[2]]()):
            sys.stdout.buffer.write(seed + b"\n")
        sys.exit(0)
    # By default all of them; name targets to write only theirs.
    for name in sys.argv[1:] or targets:
        write(HERE / "corpus" / name, targets[name]())
