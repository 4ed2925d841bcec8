#!/usr/bin/env python3
"""Lists the functions defined in src/ and host/ that nothing references, and fails when there is one.

A function is referenced when its name appears as a word in code (comments and strings left out) anywhere other
than its own declarations and body. Names are matched, not overloads: a name shared by two functions keeps both.
A function local to its file (static, or in an unnamed namespace) is looked for in that file only. References from
tests/, fuzz/ and bench/ keep host/ functions (the stand-in host serves the tests) but not src/ ones: the module's
code is alive only when the module or its host uses it. scripts/dead-code-allow.txt names the true exceptions.
"""
import json
import os
import re
import shutil
import subprocess
import sys
from collections import defaultdict

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
DEFINED_IN = ("src", "host")
LIVE_FROM = ("src", "host", "platform")
TEST_TREES = ("tests", "fuzz", "bench")
SOURCE = re.compile(r"\.(c|cc|cpp|cxx|h|hh|hpp|hxx|inl)$")
HEADERS = defaultdict(list)  # file name -> the repository's paths of that name
WORD = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
# Comments, string and character literals (raw strings included), blanked with their newlines kept.
NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def files_under(trees):
    for tree in trees:
        for base, _, names in os.walk(os.path.join(ROOT, tree)):
            for name in sorted(names):
                if SOURCE.search(name):
                    yield os.path.relpath(os.path.join(base, name), ROOT)


def words(path):
    """Yields (word, line) for each identifier in the file's code."""
    with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
        text = f.read()
    text = NOISE.sub(lambda m: "\n" * m.group(0).count("\n"), text)
    for number, line in enumerate(text.split("\n"), 1):
        for m in WORD.finditer(line):
            yield m.group(0), number


def included(path):
    """The paths (relative to the root) that a file's #include lines may name, by their last parts."""
    with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
        return {m.group(1) for m in re.finditer(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', f.read(), re.M)}


def reaches(path, use, cache={}):
    """True when a use in `use` can see a function local to `path`: the same file, or a header it includes,
    directly or not (an X-macro table expanded there)."""
    if use == path:
        return True
    if path not in cache:
        seen, todo = set(), [path]
        while todo:
            for name in included(todo.pop()):
                for header in HEADERS.get(os.path.basename(name), ()):
                    if header.endswith("/" + name) and header not in seen:
                        seen.add(header)
                        todo.append(header)
        cache[path] = seen
    return use in cache[path]


def tags(paths):
    out = subprocess.run(
        [shutil.which("ctags-universal") or "ctags", "--output-format=json", "--fields=+nKsSeZ", "--kinds-C++=+p", "--language-force=C++", "-f", "-"]
        + list(paths),
        cwd=ROOT, check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        tag = json.loads(line)
        if tag.get("_type") == "tag" and tag.get("kind") in ("function", "prototype"):
            yield tag


def allowed():
    names = {}
    path = os.path.join(ROOT, "scripts", "dead-code-allow.txt")
    with open(path, encoding="utf-8") as f:
        for line in f:
            entry = line.split("#", 1)[0].strip()
            if entry:
                names[entry] = False
    return names


def main():
    for path in files_under(LIVE_FROM + TEST_TREES):
        HEADERS[os.path.basename(path)].append(path)
    defined = list(files_under(DEFINED_IN))
    functions = []  # (name, path, line, end, local)
    own_lines = defaultdict(set)  # name -> {(path, line)} of its declarations and bodies
    for tag in tags(defined):
        name, path, line = tag["name"], tag["path"], tag["line"]
        scope = tag.get("scope", "")
        if name.startswith("__anon") or name.startswith("operator") or name.startswith("~"):
            continue
        if scope.split("::")[-1] == name:  # constructors
            continue
        end = tag.get("end", line)
        if tag["kind"] == "prototype":
            own_lines[name].add((path, line))
            continue
        for n in range(line, end + 1):
            own_lines[name].add((path, n))
        member = tag.get("scopeKind") in ("class", "struct", "union")
        local = not member and ("__anon" in scope or re.match(r"\s*static\b", tag.get("pattern", "")[2:]) is not None)
        functions.append((name, path, line, local))

    wanted = {f[0] for f in functions}
    uses = defaultdict(list)  # name -> [(path, line, from_tests)]
    for trees, from_tests in ((LIVE_FROM, False), (TEST_TREES, True)):
        for path in files_under(trees):
            for word, line in words(path):
                if word in wanted and (path, line) not in own_lines[word]:
                    uses[word].append((path, line, from_tests))
    with open(os.path.join(ROOT, "src", "lodravix.map"), encoding="utf-8") as f:
        for word in WORD.findall(f.read()):
            if word in wanted:
                uses[word].append(("src/lodravix.map", 0, False))

    allow = allowed()
    dead = []
    for name, path, line, local in functions:
        key = f"{path}:{name}"
        if name == "main" or name in allow or key in allow:
            allow[name if name in allow else key] = True
            continue
        test_counts = path.startswith("host/")
        live = [u for u in uses[name] if (test_counts or not u[2]) and (not local or reaches(path, u[0]))]
        if not live:
            tested = any(u[2] for u in uses[name])
            dead.append(f"{path}:{line}: {name}" + (" (only tests use it)" if tested else ""))
    for entry, used in sorted(allow.items()):
        if not used:
            dead.append(f"scripts/dead-code-allow.txt: {entry} names no function")
    for entry in sorted(set(dead)):
        print(entry)
    if dead:
        print(f"dead code: {len(set(dead))} functions that nothing references", file=sys.stderr)
        return 1
    print(f"dead code: none among {len(functions)} function definitions ({len(allow)} kept by dead-code-allow.txt)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
