#!/usr/bin/env python3
"""Prints the length of each page of the docs and holds them to their bounds; checks that every path they name exists
and that the README's walk-through is the example that runs as a test.

The README is read in five minutes: at most 150 lines, no sentence over 40 words, no paragraph over 120. Every page
of docs/ is held to the same sentences and paragraphs. The map (docs/ARCHITECTURE.md) may not grow past the words it
has now (lower the bound as it shrinks). Code blocks and tables are not prose and are not counted.

usage: check-docs.py [repository root]
"""
import os
import re
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PAGES = ["README.md", "library/README.md"] + sorted(
    "docs/" + f for f in os.listdir(os.path.join(ROOT, "docs")) if f.endswith(".md"))
# page: (most lines, longest sentence, longest paragraph, most words); None leaves a figure unbounded.
BOUNDS = {
    "README.md": (150, 40, 120, 1500),
    "docs/ARCHITECTURE.md": (None, 40, 120, 8400),
    "library/README.md": (None, 40, 120, None),
}
DOCS_PAGE = (None, 40, 120, None)  # any other page of docs/
SENTENCE = re.compile(r"(?<=[.!?:])\s+(?=[A-Z`\"(])")
PATH = re.compile(r"`((?:src|host|platform|tests|library|resources|fuzz|bench|examples|docs|scripts)/[^` ]*)`")


def prose_paragraphs(text):
    """The paragraphs of prose: code blocks, tables and headings left out; a list item is a paragraph of its own.
    An indented line that follows prose continues it (a nested item's second line), as code cannot start there."""
    paragraphs, current, fenced = [], [], False
    for line in text.split("\n"):
        if line.startswith("```"):
            fenced = not fenced
            continue
        item = re.match(r"^\s*(-|\d+\.) ", line)
        if current and not fenced and not item and line.startswith("    ") and line.strip():
            current.append(line.strip())
            continue
        if fenced or line.startswith(("    ", "|", "#")) or not line.strip() or item:
            if current:
                paragraphs.append(" ".join(current))
            current = [line[item.end():]] if item and not fenced else []
            continue
        current.append(line.strip())
    if current:
        paragraphs.append(" ".join(current))
    return paragraphs


def figures(text):
    paragraphs = prose_paragraphs(text)
    sentences = [s for p in paragraphs for s in SENTENCE.split(p)]
    longest = max(sentences, key=lambda s: len(s.split()), default="")
    return {
        "lines": text.count("\n"),
        "words": sum(len(p.split()) for p in paragraphs),
        "sentence": len(longest.split()),
        "paragraph": max((len(p.split()) for p in paragraphs), default=0),
        "longest": longest,
    }


def main():
    failures = []
    print(f"{'page':28} {'lines':>6} {'words':>6} {'longest sentence':>17} {'longest paragraph':>18}")
    for page in PAGES:
        text = open(os.path.join(ROOT, page), encoding="utf-8").read()
        f = figures(text)
        print(f"{page:28} {f['lines']:6} {f['words']:6} {f['sentence']:17} {f['paragraph']:18}")
        bound = BOUNDS.get(page)
        if bound is None and page.startswith("docs/"):
            bound = DOCS_PAGE
        if bound:
            for name, limit in zip(("lines", "sentence", "paragraph", "words"), bound):
                if limit is not None and f[name] > limit:
                    failures.append(f"{page}: {f[name]} {name} over {limit}"
                                    + (f" (\"{f['longest'][:80]}...\")" if name == "sentence" else ""))
        for path in PATH.findall(text):
            path = path.split("<")[0]
            path = path if "<" not in path else path[: path.rfind("/") + 1]
            where = os.path.join(ROOT, path)
            if "*" not in path and not any(os.path.exists(where + ext) for ext in ("", ".hpp", ".cpp")):
                failures.append(f"{page} names {path}, which does not exist")
        for script in re.findall(r"bash (scripts/[\w.-]+)", text):
            if not os.path.exists(os.path.join(ROOT, script)):
                failures.append(f"{page} runs {script}, which does not exist")
    # The README's walk-through is the example that runs as a test: its lines, in order, are the script's.
    readme = open(os.path.join(ROOT, "README.md"), encoding="utf-8").read()
    block = re.search(r"## Your own survey.*?\n\n((?:    [^\n]*\n|\n)+)", readme, re.S)
    script = [l.strip() for l in open(os.path.join(ROOT, "examples/own_survey.script"), encoding="utf-8")]
    if not block:
        failures.append("README.md has no walk-through block")
    else:
        at = 0
        for line in (l.strip() for l in block.group(1).split("\n") if l.strip() and not l.strip().startswith("#")):
            while at < len(script) and script[at] != line:
                at += 1
            if at == len(script):
                failures.append(f"README.md's walk-through line \"{line}\" is not in examples/own_survey.script, in order")
                break
            at += 1
    for f in failures:
        print("check-docs:", f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
