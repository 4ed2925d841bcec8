#!/usr/bin/env python3
"""Planted faults made from the module's failure paths as the code stands, and the share of them the fault sweep
catches.

Each mutant is one small change in src/: a `!= NoError` branch never taken (branch-dropped), a `return Err...`
left out (return-dropped) or given another code (code-swapped), an alert call left out (alert-dropped) or given
another alert of the same arguments (alert-swapped: an Error for its Warning, or the next of its kind in
foundation/AlertTable.hpp), a put-back of a changed setting skipped as if it had worked (putback-skipped). Each is
built on its own (only the module's one object and the test program are made again; ccache keeps the rest) and the
examples that reach the changed line are swept (`shell_tests --gtest_filter=Examples/FaultSweep.*/<example>`),
the cheapest first, until one fails: the mutant is caught. Which examples reach a line comes from a coverage run of
the clean examples (`--reach`), kept in tests/data/mutant_reach.tsv by the line's text, so it outlives moved lines.

Before the first mutant, every example the run will sweep is swept once on the unmutated build (and, with
--unit-tests, the unit tests run once). An example that fails there is named once ("fails unmutated: ...") and judges
no mutant: its failure says nothing of the mutant. A mutant only such examples reach is "not judged", counted apart
from caught and survived; a unit test that fails unmutated catches nothing either.

    python3 scripts/mutants.py --list                       the mutants, by kind and subsystem
    python3 scripts/mutants.py --reach                      measure which examples reach each mutant's line
    python3 scripts/mutants.py --sample 40 --seed 7         a seeded sample; --all for every mutant (hours)
    python3 scripts/mutants.py --must-catch                 the planted faults of tests/data/mutants_must_catch.tsv

Sources are copied to build-mutants/ and built there once (`--in-place` mutates and builds this tree's own build/
instead, as CI does after its tests; the sources are put back whatever happens). Exit status: 1 when a must-catch
fault survives or no longer applies, else 0.
"""
import argparse
import concurrent.futures
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REACH_TABLE = "tests/data/mutant_reach.tsv"
MUST_CATCH = "tests/data/mutants_must_catch.tsv"
COSTS = "tests/data/fault_sweep_costs.tsv"
SWEEP_SEED = "20261209"
NOT_JUDGED = "not judged"
KINDS = ["branch-dropped", "return-dropped", "code-swapped", "alert-dropped", "alert-swapped", "putback-skipped"]

# Calls that put back what a command changed (layers, toolbox, defaults, database, selection, dialog position).
PUTBACK_CALLS = ["RestoreLayerStates", "PutToolboxBack", "PutDefaultsBack", "PutDatabaseBack", "BringSelectionBack",
                 "RestoreSelection", "RestoreHostLayers", "GiveBackView", "RestoreDialogPosition"]
ALERT_CALLS = ["ShowAlert", "ShowErrorMessage", "ShowAlertBox", "ShowUnreadTextError"]
# Where the alerts and the put-backs are defined, not called.
SKIPPED_FILES = {"src/foundation/Alert.cpp", "src/foundation/DeclaredAlert.cpp"}


# ---- reading the sources ------------------------------------------------------------------------------------------

def is_hex(c):
    return c in "0123456789abcdefABCDEF"


def code_mask(text):
    """The text with comments, string and character literals blanked (same length, newlines kept)."""
    out = list(text)
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            for k in range(i, j):
                out[k] = " "
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            for k in range(i, j):
                if text[k] != "\n":
                    out[k] = " "
            i = j
        elif text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            for k in range(i + 1, j):
                if text[k] != "\n":
                    out[k] = " "
            i = j
        elif c in "\"'" and not (c == "'" and 0 < i < n - 1 and is_hex(text[i - 1]) and is_hex(text[i + 1])):
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            for k in range(i + 1, min(j, n)):
                out[k] = " "
            i = j + 1
        else:
            i += 1
    return "".join(out)


def match_forward(mask, i):
    """Index past the bracket closing the one at i."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    stack = []
    while i < len(mask):
        c = mask[i]
        if c in pairs:
            stack.append(pairs[c])
        elif stack and c == stack[-1]:
            stack.pop()
            if not stack:
                return i + 1
        i += 1
    return -1


def match_backward(mask, i):
    """Index of the bracket opening the one that closes at i."""
    pairs = {")": "(", "]": "["}
    depth = 0
    while i >= 0:
        c = mask[i]
        if c in pairs:
            depth += 1
        elif c in "([":
            depth -= 1
            if depth == 0:
                return i
        i -= 1
    return -1


def operand_start(mask, end):
    """Start of the postfix expression that ends just before `end` (a name, calls, members, subscripts)."""
    i = end
    while i > 0 and mask[i - 1].isspace():
        i -= 1
    while i > 0:
        c = mask[i - 1]
        if c in ")]":
            i = match_backward(mask, i - 1)
            if i < 0:
                return -1
        elif c.isalnum() or c == "_":
            while i > 0 and (mask[i - 1].isalnum() or mask[i - 1] == "_"):
                i -= 1
        elif mask[i - 2:i] in ("->", "::") or c == ".":
            i -= 2 if c != "." else 1
        elif c == "*" and i > 1 and mask[i - 2] == "(":
            i -= 1  # (*p)->...
        else:
            break
    return i


def statement_position(mask, start, end):
    """Whether the call at [start, end) is a whole statement."""
    j = end
    while j < len(mask) and mask[j].isspace():
        j += 1
    if j >= len(mask) or mask[j] != ";":
        return False
    i = start
    while i > 0 and mask[i - 1].isspace():
        i -= 1
    return i == 0 or mask[i - 1] in ";{})" or mask[max(0, i - 4):i] == "else"


def alert_table():
    """Alert name -> (macro, arguments), in table order."""
    text = open(os.path.join(ROOT, "src/foundation/AlertTable.hpp"), encoding="utf-8").read()
    table = {}
    for m in re.finditer(r"^(CODE_ALERT|RESULT_ALERT|TEXT_ALERT)\((\w+),.*\((.*?)\)\)\s*$", text, re.M):
        table[m.group(2)] = (m.group(1), m.group(3).replace(" ", ""))
    return table


def swapped_alert(name, table):
    """The alert told in `name`'s place: the other kind of the same words, else the next of the same arguments."""
    for a, b in (("Error", "Warning"), ("Warning", "Error")):
        if name.endswith(a) and name[: -len(a)] + b in table and table[name[: -len(a)] + b] == table[name]:
            return name[: -len(a)] + b
    same = [n for n in table if table[n] == table[name]]
    if len(same) < 2:
        return None
    return same[(same.index(name) + 1) % len(same)]


def error_codes():
    text = open(os.path.join(ROOT, "src/foundation/ErrorCode.hpp"), encoding="utf-8").read()
    return set(re.findall(r"^\s+(Err\w+) = \d+", text, re.M))


def putback_success(name):
    """What a put-back call gives when it worked, read from its declaration: None for a void one."""
    for folder, _, files in os.walk(os.path.join(ROOT, "src")):
        for f in files:
            if not f.endswith(".hpp"):
                continue
            m = re.search(r"\b(bool|void|GSErrCode|int32_t|int)\s+" + name + r"\s*\(",
                          open(os.path.join(folder, f), encoding="utf-8").read())
            if m:
                return {"bool": "true", "void": None}.get(m.group(1), "NoError")
    return "true"


class Mutant:
    def __init__(self, path, line, kind, start, end, original, replacement, line_text):
        self.path, self.line, self.kind = path, line, kind
        self.start, self.end = start, end
        self.original, self.replacement = original, replacement
        self.line_text = line_text
        self.line_occurrence = 0  # of the same line text in the file
        self.occurrence = 0  # of the same kind and text in the file: the name that outlives moved lines
        self.examples = None
        self.verdict, self.detail = "", ""
        self.seconds = self.built = 0.0

    @property
    def subsystem(self):
        return self.path.split("/")[1]

    @property
    def key(self):
        return "%s|%s|%s|%d" % (self.path, self.kind, norm(self.original), self.occurrence)

    @property
    def reach_key(self):
        return (self.path, norm(self.line_text), self.line_occurrence)

    def diff(self):
        return "-%s\n+%s" % (norm(self.original), norm(self.replacement))


def norm(text):
    return " ".join(text.split())


def find_mutants():
    table, codes = alert_table(), error_codes()
    successes = {}
    found = []
    for folder, _, files in sorted(os.walk(os.path.join(ROOT, "src"))):
        for f in sorted(files):
            if not f.endswith(".cpp"):
                continue
            path = os.path.relpath(os.path.join(folder, f), ROOT)
            if path in SKIPPED_FILES:
                continue
            text = open(os.path.join(ROOT, path), encoding="utf-8").read()
            mask = code_mask(text)
            here = []

            def add(kind, start, end, replacement):
                line = text.count("\n", 0, start) + 1
                lines = text.splitlines()
                here.append(Mutant(path, line, kind, start, end, text[start:end], replacement, lines[line - 1]))

            for m in re.finditer(r"!=\s*NoError\b", mask):
                s = operand_start(mask, m.start())
                if s < 0 or s == m.start():
                    continue
                add("branch-dropped", s, m.end(), "(%s && false)" % text[s:m.end()])
            for m in re.finditer(r"\breturn\s+((?:Err|LodravixErr_|FileErr)\w*)\s*;", mask):
                code = m.group(1)
                if code in ("FileErrNone",):
                    continue
                add("return-dropped", m.start(), m.end(), "static_cast<void>(%s);" % code)
                if code in codes:
                    other = "ErrModifying" if code == "ErrFindingData" else "ErrFindingData"
                    add("code-swapped", m.start(1), m.end(1), other)
            for m in re.finditer(r"\b(%s)\s*\(" % "|".join(ALERT_CALLS), mask):
                before = mask[max(0, m.start() - 12):m.start()]
                if re.search(r"\b(void|bool)\s+$", before):
                    continue
                end = match_forward(mask, m.end() - 1)
                add("alert-dropped", m.start(), end, "static_cast<void>(false && (%s, true))" % text[m.start():end])
            for m in re.finditer(r"\balerts::(\w+)\s*\(", mask):
                if m.group(1) not in table:
                    continue
                other = swapped_alert(m.group(1), table)
                if other:
                    add("alert-swapped", m.start(1), m.end(1), other)
            putbacks = r"\b(%s)\s*\(|\.\s*(Restore)\s*\(\s*\)|\b(ACAPI_Database)\s*\(\s*APIDb_ChangeCurrentDatabaseID\s*,\s*&\s*(?:saved|callers_|previous|old|original|before)\w*"
            for m in re.finditer(putbacks % "|".join(PUTBACK_CALLS), mask):
                name = m.group(1) or m.group(2) or m.group(3)
                before = mask[max(0, m.start() - 16):m.start()]
                if re.search(r"\b(void|bool|GSErrCode|int32_t|static)\s+$", before):
                    continue
                if m.group(2):  # obj.Restore(): the object's name goes with it
                    start = operand_start(mask, m.start())
                    end = m.end()
                else:
                    start = m.start()
                    end = match_forward(mask, mask.index("(", m.start()))
                if start < 0 or end < 0:
                    continue
                call = text[start:end]
                if name not in successes:
                    successes[name] = "NoError" if name == "ACAPI_Database" else putback_success(name)
                kept = "static_cast<void>(sizeof(decltype(%s)*))" % call
                if statement_position(mask, start, end) or successes[name] is None:
                    add("putback-skipped", start, end, kept)
                else:
                    add("putback-skipped", start, end, "(%s, %s)" % (kept, successes[name]))
            folded = [norm(l) for l in text.splitlines()]
            for mu in here:
                mu.line_occurrence = folded[: mu.line - 1].count(folded[mu.line - 1])
            seen = {}
            for mu in here:
                k = (mu.kind, norm(mu.original))
                mu.occurrence = seen.get(k, 0)
                seen[k] = mu.occurrence + 1
            found.extend(here)
    return found


# ---- which examples reach a line ----------------------------------------------------------------------------------

def example_costs():
    # An example's whole figure where the table has one, else the sum of its lines' figures.
    whole, lines = {}, {}
    for row in open(os.path.join(ROOT, COSTS), encoding="utf-8"):
        if row.startswith("#") or not row.strip():
            continue
        name, seconds = row.split("\t")[:2]
        if ":" in name:
            lines[name.split(":")[0]] = lines.get(name.split(":")[0], 0.0) + float(seconds)
        else:
            whole[name] = float(seconds)
    costs = dict(lines, **whole)
    examples = sorted(f[:-7] for f in os.listdir(os.path.join(ROOT, "examples")) if f.endswith(".script"))
    listed = sorted(costs.values())
    median = listed[len(listed) // 2] if listed else 10.0
    return {e: costs.get(e, median) for e in examples}


def read_reach():
    reach = {}
    path = os.path.join(ROOT, REACH_TABLE)
    if os.path.exists(path):
        for row in open(path, encoding="utf-8"):
            if row.startswith("#") or not row.strip():
                continue
            cells = row.rstrip("\n").split("\t")
            reach[(cells[0], cells[1], int(cells[2]))] = [e for e in cells[3].split(",") if e]
    return reach


def measure_reach(mutants, jobs, again=False, most=None):
    """Runs every example once in a coverage build and keeps, for each mutant's line, the examples that ran the
    nearest line before it (in its function) that any example ran: a failure branch is reached where its call is."""
    cov = os.path.join(ROOT, "build-mutants-coverage")
    flags = "--coverage -O0 -g"
    runs = os.path.join(cov, "runs")
    if again:
        hit = {e: lines_run(cov, os.path.join(runs, e)) for e in sorted(os.listdir(runs))}
        return reach_table(mutants, cov, hit)
    subprocess.run(["cmake", "-S", ROOT, "-B", cov, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug",
                    "-DCMAKE_CXX_FLAGS_DEBUG=" + flags, "-DCMAKE_C_FLAGS_DEBUG=" + flags,
                    "-DCMAKE_SHARED_LINKER_FLAGS=--coverage", "-DCMAKE_EXE_LINKER_FLAGS=--coverage",
                    "-DLODRAVIX_TESTS=ON", "-DLODRAVIX_BENCH=OFF"], check=True, stdout=subprocess.DEVNULL)
    # Only the module is counted: the normal build's host loads it (the platform library is the host's).
    subprocess.run(["cmake", "--build", cov, "-j", str(jobs), "--target", "lodravix", "lodravix_data"], check=True,
                   stdout=subprocess.DEVNULL)
    host = os.path.join(ROOT, os.environ.get("LODRAVIX_BUILD_DIR", "build"), "bin/standin-host")
    subprocess.run(["cmake", "--build", os.path.dirname(os.path.dirname(host)), "-j", str(jobs), "--target",
                    "standin-host"], check=True, stdout=subprocess.DEVNULL)
    shutil.rmtree(runs, ignore_errors=True)
    costs = example_costs()
    examples = sorted((e for e in costs if most is None or costs[e] <= most), key=lambda e: -costs[e])

    def run(example):
        env = dict(os.environ, GCOV_PREFIX=os.path.join(runs, example), GCOV_PREFIX_STRIP="0")
        r = subprocess.run([host, "--module", os.path.join(cov, "bin/liblodravix.so"),
                            "--script", os.path.join(ROOT, "examples", example + ".script"), "--temp-user-folder",
                            "--quiet"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return example, r.returncode, lines_run(cov, os.path.join(runs, example))

    hit = {}
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for example, rc, lines in pool.map(run, examples):
            if rc != 0:
                print("reach: %s fails its clean run (left out)" % example, file=sys.stderr)
                continue
            hit[example] = lines
            print("reach: %s ran %d lines of src/" % (example, sum(len(v) for v in lines.values())), flush=True)
    return reach_table(mutants, cov, hit)


def reach_table(mutants, cov, hit):
    functions = function_ranges(cov)
    reach = {}
    for mu in mutants:
        ranges = [r for r in functions.get(mu.path, []) if r[0] <= mu.line <= r[1]]
        first = max(r[0] for r in ranges) if ranges else 1
        ran = set()
        for lines in hit.values():
            ran |= lines.get(mu.path, set())
        line = mu.line
        while line >= first and line not in ran:
            line -= 1
        reach[mu.reach_key] = sorted(e for e, lines in hit.items() if line in lines.get(mu.path, set()))
    with open(os.path.join(ROOT, REACH_TABLE), "w", encoding="utf-8") as out:
        out.write("# The examples that reach each mutant's line (scripts/mutants.py --reach writes it from a coverage run\n"
                  "# of the clean examples): file, the line's text with its blanks folded, which of the file's lines of\n"
                  "# that text (from 0), the examples.\n")
        for (path, text, k), examples in sorted(reach.items()):
            out.write("%s\t%s\t%d\t%s\n" % (path, text, k, ",".join(examples)))
    return reach


def gcov_json(cov, gcda_dir):
    """gcov's JSON of every object whose counts lie under gcda_dir (the objects' notes linked beside them)."""
    objects = os.path.join(cov, "src")
    found = []
    for folder, _, files in os.walk(gcda_dir):
        for f in files:
            if f.endswith(".gcda"):
                gcda = os.path.join(folder, f)
                built = os.path.join("/", os.path.relpath(gcda, gcda_dir))[: -len(".gcda")] + ".gcno"
                if built.startswith(objects) and os.path.exists(built):
                    note = gcda[: -len(".gcda")] + ".gcno"
                    if not os.path.exists(note):
                        os.symlink(built, note)
                    found.append(gcda)
    files = []
    for i in range(0, len(found), 200):
        r = subprocess.run(["gcov", "--json-format", "--stdout"] + found[i:i + 200], capture_output=True,
                           text=True, cwd=cov)
        for chunk in r.stdout.splitlines():
            if chunk.strip():
                data = json.loads(chunk)
                for f in data["files"]:
                    f["file"] = os.path.join(data["current_working_directory"], f["file"])
                    files.append(f)
    return files


def source_path(name, cov):
    full = os.path.normpath(os.path.join(cov, name))
    rel = os.path.relpath(full, ROOT)
    return rel if rel.startswith("src/") else None


def lines_run(cov, gcda_dir):
    lines = {}
    for f in gcov_json(cov, gcda_dir):
        path = source_path(f["file"], cov)
        if path:
            lines.setdefault(path, set()).update(l["line_number"] for l in f["lines"] if l["count"] > 0)
    return lines


def function_ranges(cov):
    """Each source's functions as (first line, last line), from the notes of a run's objects."""
    ranges = {}
    runs = os.path.join(cov, "runs")
    for example in os.listdir(runs)[:1]:
        for f in gcov_json(cov, os.path.join(runs, example)):
            path = source_path(f["file"], cov)
            if path:
                ranges.setdefault(path, []).extend((fn["start_line"], fn["end_line"]) for fn in f["functions"])
    return ranges


# ---- building and sweeping ----------------------------------------------------------------------------------------

class Tree:
    """The sources a mutant is written into and the build that makes it."""

    def __init__(self, in_place, jobs, unit_tests):
        self.jobs, self.unit_tests = jobs, unit_tests
        if in_place:
            self.root, self.build = ROOT, os.path.join(ROOT, os.environ.get("LODRAVIX_BUILD_DIR", "build"))
        else:
            self.root = os.path.join(ROOT, "build-mutants")
            self.build = os.path.join(self.root, "build")
            os.makedirs(self.root, exist_ok=True)
            # The build dir sits where build/ sits in the tree, so ccache sees the same relative paths.
            subprocess.run(["rsync", "-a", "--delete", "--exclude=/build*", "--exclude=/.git", ROOT + "/",
                            self.root + "/"], check=True)
            configure = ["cmake", "-S", self.root, "-B", self.build, "-G", "Ninja",
                         "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DLODRAVIX_TESTS=ON", "-DLODRAVIX_BENCH=OFF"]
            subprocess.run(configure, check=True, stdout=subprocess.DEVNULL)
        self.targets = ["shell_tests"]
        if unit_tests:
            self.targets = ["all"]
        started = time.time()
        if not self.make():
            sys.exit("mutants: the unchanged sources do not build in %s" % self.build)
        print("mutants: %s built in %.0f s" % (os.path.relpath(self.build, ROOT), time.time() - started), flush=True)

    def make(self):
        r = subprocess.run(["cmake", "--build", self.build, "-j", str(self.jobs), "--target"] + self.targets,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.last_log = r.stdout
        return r.returncode == 0

    def write(self, path, text):
        with open(os.path.join(self.root, path), "w", encoding="utf-8") as f:
            f.write(text)


RUNNING = set()  # the sweeps under way: once one catches the mutant, the others are stopped
STOPPED = set()


def stop_sweeps():
    for running in list(RUNNING):
        STOPPED.add(running.pid)
        try:
            os.killpg(running.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def stopped(*_):
    """Stopped from outside: the sweeps end first, so that the mutant's source is put back at once."""
    stop_sweeps()
    sys.exit("mutants: stopped")


def sweep(tree, example, timeout):
    """0 when the example's sweep passes, 1 when it fails, 2 when it runs past its time, 3 when stopped."""
    env = dict(os.environ, LD_BIND_NOW="1", LODRAVIX_SWEEP_SEED=SWEEP_SEED)
    # The whole example: CI's slices (LODRAVIX_SWEEP_EVERY, exported by .ci/run for its groups) would sweep one action
    # in eight and miss the mutant's.
    for name in ("LODRAVIX_SWEEP_GROUP", "LODRAVIX_SWEEP_EVERY", "LODRAVIX_SWEEP_SLICE"):
        env.pop(name, None)
    p = subprocess.Popen([os.path.join(tree.build, "bin/shell_tests"),
                          "--gtest_filter=Examples/FaultSweep.*/" + example], stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, text=True, env=env, start_new_session=True)
    RUNNING.add(p)
    try:
        out, _ = p.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)
        p.communicate()
        return 2, ""
    finally:
        RUNNING.discard(p)
    if p.pid in STOPPED or p.returncode == -signal.SIGKILL:
        return 3, ""
    if p.returncode == 0:
        return 0, ""
    # The first fault the sweep names ("<example>:<line> [action] with <function> failing ..."), else gtest's words.
    lines = out.splitlines()
    named = [l.strip() for l in lines if re.match(r"\s*%s:\d+ \[" % re.escape(example), l)]
    if named:
        return 1, named[0][:240]
    at = next((i for i, l in enumerate(lines) if l.endswith("Failure")), None)
    reason = [l.strip() for l in lines[at + 1:at + 3]] if at is not None else []
    return 1, " / ".join(reason)[:240]


def sweep_time(example, costs):
    return max(600, 20 * costs.get(example, 30))


def swept_examples(mu, costs, max_cost):
    """The examples a mutant's sweep runs: those that reach it within max_cost, the cheapest first."""
    return [e for e in sorted(mu.examples or [], key=lambda e: costs.get(e, 1e9)) if costs.get(e, 0) <= max_cost]


def unit_test_failures(tree, jobs):
    """The unit tests (all but the sweeps and the script checks) that fail on the tree as built."""
    r = subprocess.run(["ctest", "--test-dir", tree.build, "-j", str(jobs), "-E",
                        "FaultSweep|^example\\.|^scripts\\."], capture_output=True, text=True)
    if r.returncode == 0:
        return []
    return re.findall(r"\d+ - (\S+) \(", r.stdout) or ["ctest"]


class Baseline:
    """What the unmutated build gives, found once a run: each example's sweep and the unit tests that fail."""

    def __init__(self):
        self.sweeps = {}  # example -> (sweep's status, its first error)
        self.unit_failures = set()

    def passes(self, example):
        return self.sweeps[example][0] == 0

    def sweep(self, tree, examples, costs, jobs):
        """Sweeps the examples not yet swept unmutated, the costliest first so that the pool ends together."""
        todo = sorted(set(e for e in examples if e not in self.sweeps), key=lambda e: (-costs.get(e, 0), e))
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            for e, (rc, why) in zip(todo, pool.map(lambda e: sweep(tree, e, sweep_time(e, costs)), todo)):
                self.sweeps[e] = (rc, why)
                if rc != 0:
                    print("fails unmutated: %s %s" % (e, why if rc == 1 else "ran past its time"), flush=True)
        return todo


def judge(tree, mu, costs, args, baseline):
    """Builds the mutant and sweeps its examples that pass unmutated; sets its verdict."""
    original = open(os.path.join(tree.root, mu.path), encoding="utf-8").read()
    text = original[: mu.start] + mu.replacement + original[mu.end:]
    started = time.time()
    try:
        tree.write(mu.path, text)
        if not tree.make():
            mu.verdict, mu.detail = "unbuilt", first_error(tree.last_log)
            return
        mu.built = time.time() - started
        cheap = swept_examples(mu, costs, args.max_cost)
        # A failure an example shows unmutated too is not the mutant's.
        usable = [e for e in cheap if baseline.passes(e)]
        if not cheap:
            mu.verdict = "unswept"
            mu.detail = "no example reaches it" if not mu.examples else "only costly examples reach it"
        elif not usable:
            mu.verdict, mu.detail = NOT_JUDGED, "its examples fail unmutated: " + ",".join(cheap)
        else:
            mu.verdict, mu.detail = "survived", "swept " + ",".join(usable)
            with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
                pending = {pool.submit(sweep, tree, e, sweep_time(e, costs)): e for e in usable}
                for done in concurrent.futures.as_completed(pending):
                    rc, why = done.result()
                    if rc == 2:
                        # A sweep past its time says more of a loaded machine than of the mutant: not counted.
                        mu.verdict, mu.detail = "timeout", pending[done] + " ran past its time"
                    if rc == 1:
                        mu.verdict = "caught"
                        mu.detail = "%s %s" % (pending[done], why)
                        for f in pending:
                            f.cancel()
                        stop_sweeps()
                        break
        if mu.verdict in ("survived", "unswept", NOT_JUDGED) and args.unit_tests:
            failed = [t for t in unit_test_failures(tree, args.jobs) if t not in baseline.unit_failures]
            if failed:
                mu.verdict, mu.detail = "caught", "unit tests: " + ",".join(failed[:3])
    finally:
        tree.write(mu.path, original)
        mu.seconds = time.time() - started


def first_error(log):
    for line in log.splitlines():
        if "error:" in line:
            return line.strip()[:160]
    return "build failed"


# ---- the planted faults that must be caught -----------------------------------------------------------------------

def planted_faults():
    """The checked-in faults: name, file, the text replaced and its replacement (\\n, \\t escaped), examples."""
    faults = []
    for row in open(os.path.join(ROOT, MUST_CATCH), encoding="utf-8"):
        if row.startswith("#") or not row.strip():
            continue
        name, path, old, new, examples = row.rstrip("\n").split("\t")
        unescape = lambda s: s.replace("\\n", "\n").replace("\\t", "\t")
        text = open(os.path.join(ROOT, path), encoding="utf-8").read()
        old, new = unescape(old), unescape(new)
        if text.count(old) != 1:
            faults.append((name, None))
            continue
        start = text.index(old)
        line = text.count("\n", 0, start) + 1
        mu = Mutant(path, line, "planted:" + name, start, start + len(old), old, new, text.splitlines()[line - 1])
        mu.examples = examples.split(",")
        faults.append((name, mu))
    return faults


# ---- the report ---------------------------------------------------------------------------------------------------

def report(judged):
    counted = [m for m in judged if m.verdict in ("caught", "survived")]
    print("\n%-16s %-12s %7s %7s %9s %10s %8s %8s %8s" % ("kind", "subsystem", "mutants", "caught", "survived",
                                                          NOT_JUDGED, "unbuilt", "unswept", "timeout"))
    rows = {}
    for m in judged:
        rows.setdefault((m.kind, m.subsystem), []).append(m)
    for (kind, sub), ms in sorted(rows.items()):
        count = lambda v: sum(1 for m in ms if m.verdict == v)
        print("%-16s %-12s %7d %7d %9d %10d %8d %8d %8d" % (kind, sub, len(ms), count("caught"), count("survived"),
                                                            count(NOT_JUDGED), count("unbuilt"), count("unswept"),
                                                            count("timeout")))
    caught = sum(1 for m in counted if m.verdict == "caught")
    share = 100.0 * caught / len(counted) if counted else 0.0
    count = lambda v: sum(1 for m in judged if m.verdict == v)
    print("caught %d of %d swept mutants (%.0f %%); %d not judged (only examples that fail unmutated reach them), "
          "%d unbuilt, %d unswept" % (caught, len(counted), share, count(NOT_JUDGED), count("unbuilt"),
                                      count("unswept")))
    for verdicts in (("survived", "unswept"), (NOT_JUDGED,)):
        for m in judged:
            if m.verdict in verdicts:
                print("\n%s %s:%d %s (%s)\n%s" % (m.verdict.upper(), m.path, m.line, m.kind, m.detail, m.diff()))


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0], formatter_class=argparse.RawTextHelpFormatter)
    p.add_argument("--list", action="store_true", help="list the mutants by kind and subsystem, build nothing")
    p.add_argument("--reach", action="store_true", help="measure which examples reach each line (coverage build)")
    p.add_argument("--reach-again", action="store_true", help="the same from the runs --reach left")
    p.add_argument("--reach-max-cost", type=float, help="--reach runs only examples whose sweep costs at most this")
    p.add_argument("--all", action="store_true", help="every mutant")
    p.add_argument("--sample", type=int, default=0, help="this many mutants drawn with --seed")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--kind", action="append", choices=KINDS, help="only these kinds")
    p.add_argument("--file", action="append", help="only mutants of files holding this text")
    p.add_argument("--must-catch", action="store_true", help="the planted faults of " + MUST_CATCH)
    p.add_argument("--unit-tests", action="store_true", help="a survivor the other tests catch counts as caught")
    p.add_argument("--max-cost", type=float, default=120.0,
                   help="sweep only examples whose sweep costs at most this many seconds (default 120)")
    p.add_argument("--in-place", action="store_true", help="mutate this tree and build its own build/ (CI)")
    p.add_argument("--jobs", type=int, default=int(os.environ.get("LODRAVIX_JOBS", "2")))
    p.add_argument("--out", help="append one line per mutant judged to this TSV file")
    args = p.parse_args()
    # A run stopped from outside still puts the sources back (the `finally` of each mutant).
    signal.signal(signal.SIGTERM, stopped)

    mutants = find_mutants()
    if args.kind:
        mutants = [m for m in mutants if m.kind in args.kind]
    if args.file:
        mutants = [m for m in mutants if any(f in m.path for f in args.file)]
    costs = example_costs()
    if args.list:
        by = {}
        for m in mutants:
            by[(m.kind, m.subsystem)] = by.get((m.kind, m.subsystem), 0) + 1
        for (kind, sub), n in sorted(by.items()):
            print("%-16s %-12s %5d" % (kind, sub, n))
        print("%d mutants" % len(mutants))
        return 0
    if args.reach or args.reach_again:
        reach = measure_reach(mutants, args.jobs, args.reach_again, args.reach_max_cost)
    else:
        reach = read_reach()
    for m in mutants:
        m.examples = reach.get(m.reach_key)
    chosen = []
    if args.all:
        chosen = list(mutants)
    elif args.sample:
        # Drawn from those an example within --max-cost reaches: a drawn mutant no sweep may run says nothing.
        known = [m for m in mutants if m.examples and any(costs.get(e, 0) <= args.max_cost for e in m.examples)]
        chosen = random.Random(args.seed).sample(known, min(args.sample, len(known)))
        print("mutants: %d drawn with seed %d from %d that an example within %g s reaches (%d in all)" %
              (len(chosen), args.seed, len(known), args.max_cost, len(mutants)))
    faults = planted_faults() if args.must_catch else []
    if not chosen and not faults:
        return 0
    tree = Tree(args.in_place, args.jobs, args.unit_tests)
    if not args.in_place:
        # The copy holds what the tree held when it was made; mutants are read from this tree's sources.
        for m in chosen + [f for _, f in faults if f]:
            if open(os.path.join(tree.root, m.path), encoding="utf-8").read() != open(
                    os.path.join(ROOT, m.path), encoding="utf-8").read():
                sys.exit("mutants: %s changed while the copy was made" % m.path)
    # The unmutated verdicts first: one sweep per example the run uses, whatever the number of mutants.
    started = time.time()
    used = [e for m in chosen for e in swept_examples(m, costs, args.max_cost)]
    used += [e for _, f in faults if f for e in swept_examples(f, costs, 1e9)]
    baseline = Baseline()
    swept = baseline.sweep(tree, used, costs, args.jobs)
    if args.unit_tests:
        baseline.unit_failures = set(unit_test_failures(tree, args.jobs))
        for t in sorted(baseline.unit_failures):
            print("fails unmutated: unit test %s" % t, flush=True)
    print("mutants: %d examples swept unmutated in %.0f s, %d fail" %
          (len(swept), time.time() - started, sum(1 for e in swept if not baseline.passes(e))), flush=True)
    failed = False
    for name, fault in faults:
        if fault is None:
            print("MUST-CATCH %s: no longer applies (its text is not found once in its file): mend %s" %
                  (name, MUST_CATCH))
            failed = True
            continue
        judge(tree, fault, costs, argparse.Namespace(**dict(vars(args), max_cost=1e9)), baseline)
        print("must-catch %-30s %-8s %.0f s (build %.0f s)  %s" % (name, fault.verdict, fault.seconds, fault.built,
                                                                    fault.detail), flush=True)
        failed |= fault.verdict != "caught"
    for i, m in enumerate(chosen):
        judge(tree, m, costs, args, baseline)
        print("[%d/%d] %-8s %s:%d %s  %.0f s (build %.0f s)  %s" % (i + 1, len(chosen), m.verdict, m.path, m.line,
                                                                  m.kind, m.seconds, m.built, m.detail), flush=True)
        if args.out:
            with open(args.out, "a", encoding="utf-8") as out:
                out.write("\t".join([m.key, "%s:%d" % (m.path, m.line), m.verdict, m.detail, "%.0f" % m.seconds,
                                     m.diff().replace("\n", " ")]) + "\n")
    # The unchanged sources built again, so the build left behind is the tree's own.
    tree.make()
    if chosen:
        report(chosen)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
