#!/usr/bin/env python3
"""Fails when the module's code (src/) writes a tolerance as a literal (1e-4 and smaller, in any spelling of the
exponent) outside src/foundation/Tolerances.hpp, where each is named once by what it compares. Comments and
strings may quote the numbers."""
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
HOME = "src/foundation/Tolerances.hpp"
# Literals that are no tolerance: file -> {literal: why}.
NOT_TOLERANCES = {
    "src/foundation/ModuleLog.cpp": {"1e-5": "the smallest size the log prints without an exponent"},
}
LITERAL = re.compile(r"(?<![\w.])(\d+(?:\.\d*)?|\.\d+)[eE]-0*(\d+)\b")
NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def main():
    found = []
    for base, _, names in os.walk(os.path.join(ROOT, "src")):
        for name in sorted(names):
            if not re.search(r"\.(c|cc|cpp|h|hpp|inl)$", name):
                continue
            path = os.path.relpath(os.path.join(base, name), ROOT)
            if path == HOME:
                continue
            with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
                text = NOISE.sub(lambda m: "\n" * m.group(0).count("\n"), f.read())
            for number, line in enumerate(text.split("\n"), 1):
                for m in LITERAL.finditer(line):
                    if int(m.group(2)) < 4 or m.group(0) in NOT_TOLERANCES.get(path, {}):
                        continue
                    found.append(f"{path}:{number}: {m.group(0)}")
    for entry in found:
        print(entry)
    if found:
        print(f"tolerances: {len(found)} literal tolerances outside {HOME}; name them there", file=sys.stderr)
        return 1
    print(f"tolerances: every tolerance of src/ is named in {HOME}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
