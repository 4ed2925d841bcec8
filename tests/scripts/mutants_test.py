#!/usr/bin/env python3
"""scripts/mutants.py: the mutants of a made-up tree are the ones its failure paths call for, each a change of its
own span only; over the module's own sources every mutant is unique by name and leaves the code's brackets matched.
Judged with a made-up sweep, a mutant is caught only by an example (or a unit test) that passes unmutated, a mutant
that only failing examples reach is not judged, and each example is swept unmutated once a run."""
import argparse
import contextlib
import io
import os
import random
import sys
import tempfile

from script_check import Checks, load_script

mutants = load_script(sys.argv[1], "mutants")
check = Checks()


def balanced(mask):
    depth = {"(": 0, "[": 0, "{": 0}
    closing = {")": "(", "]": "[", "}": "{"}
    for c in mask:
        if c in depth:
            depth[c] += 1
        elif c in closing:
            depth[closing[c]] -= 1
            if depth[closing[c]] < 0:
                return False
    return not any(depth.values())


def made_up_tree(root):
    os.makedirs(os.path.join(root, "src/foundation"))
    os.makedirs(os.path.join(root, "src/terrain"))
    with open(os.path.join(root, "src/foundation/AlertTable.hpp"), "w") as f:
        f.write("CODE_ALERT(FindingDataError, Error, ErrFindingData, NoText, ())\n"
                "CODE_ALERT(FindingDataWarning, Warning, ErrFindingData, NoText, ())\n"
                "TEXT_ALERT(Lonely, Error, NoText, ErrorEntry(3), NoText, (Name))\n")
    with open(os.path.join(root, "src/foundation/ErrorCode.hpp"), "w") as f:
        f.write("enum ErrorCode : int32_t {\n    ErrFindingData = 10,\n    ErrModifying = 23,\n};\n")
    with open(os.path.join(root, "src/terrain/Steps.hpp"), "w") as f:
        f.write("bool RestoreLayerStates(int set, const States& states);\n")
    with open(os.path.join(root, "src/terrain/Steps.cpp"), "w") as f:
        f.write('int32_t Step(Rec& r) {\n'
                '    // a comment: if (Old() != NoError) return ErrModifying;\n'
                '    if (ACAPI_Element_Get(&(*r.items)[0]) != NoError) {\n'
                '        ShowAlert(alerts::FindingDataError());\n'
                '        return ErrModifying;\n'
                '    }\n'
                '    const char* text = "return ErrFindingData;";\n'
                '    if (!RestoreLayerStates(1, r.states)) return ErrFindingData;\n'
                '    RestoreLayerStates(2, r.states);\n'
                '    ShowAlert(alerts::Lonely(r.name));\n'
                '    return NoError;\n'
                '}\n')


class MadeUpTree:
    """The made-up sources as their own build: a build always works, and its examples are the made-up sweeps'."""

    def __init__(self, root):
        self.root, self.build, self.last_log = root, os.path.join(root, "build"), ""

    def make(self):
        return True

    def write(self, path, text):
        with open(os.path.join(self.root, path), "w", encoding="utf-8") as f:
            f.write(text)


def judged_with_made_up_sweeps(root):
    """Over seeded draws: examples that fail whatever the sources (broken), that fail once the sources changed
    (watchful) and that never fail (blind), each mutant reached by a few; likewise unit tests."""
    unmutated = {p: open(os.path.join(root, p)).read() for p in ("src/terrain/Steps.cpp",)}
    tree = MadeUpTree(root)
    rng = random.Random(14)
    for draw in range(40):
        examples = ["ex%d" % i for i in range(6)]
        kind = {e: rng.choice(["broken", "watchful", "blind"]) for e in examples}
        costs = {e: rng.choice([1.0, 5.0, 500.0]) for e in examples}
        unit_kind = {"Unit%d" % i: rng.choice(["broken", "watchful", "blind"]) for i in range(3)}
        swept = []

        def mutated():
            return any(open(os.path.join(root, p)).read() != text for p, text in unmutated.items())

        def made_up_sweep(_tree, example, _timeout):
            swept.append((example, mutated()))
            fails = kind[example] == "broken" or (kind[example] == "watchful" and mutated())
            return (1, "%s:3 [menu 1 1] failing" % example) if fails else (0, "")

        def made_up_unit_tests(_tree, _jobs):
            return [t for t, k in sorted(unit_kind.items()) if k == "broken" or (k == "watchful" and mutated())]

        mutants.sweep, mutants.unit_test_failures = made_up_sweep, made_up_unit_tests
        found = mutants.find_mutants()
        for m in found:
            m.examples = rng.sample(examples, rng.randint(0, 3))
        args = argparse.Namespace(max_cost=120.0, jobs=2, unit_tests=draw % 2 == 1)
        baseline = mutants.Baseline()
        told = io.StringIO()
        with contextlib.redirect_stdout(told):
            baseline.sweep(tree, [e for m in found for e in mutants.swept_examples(m, costs, 120.0)], costs, 2)
            baseline.sweep(tree, examples, costs, 2)  # again: the first verdicts are kept
            if args.unit_tests:
                baseline.unit_failures = set(made_up_unit_tests(tree, 2))
            for m in found:
                mutants.judge(tree, m, costs, args, baseline)
            mutants.report(found)
        where = "draw %d" % draw
        unmutated_sweeps = [e for e, changed in swept if not changed]
        check(where + ": an example swept unmutated more than once",
              len(unmutated_sweeps) == len(set(unmutated_sweeps)) == len(baseline.sweeps))
        check(where + ": an example failing unmutated swept with a mutant",
              not any(changed and kind[e] == "broken" for e, changed in swept))
        check(where + ": the sources not put back", not mutated())
        for e in examples:
            named = told.getvalue().count("fails unmutated: %s " % e)
            check(where + ": %s named %d times as failing unmutated" % (e, named),
                  named == (1 if e in baseline.sweeps and kind[e] == "broken" else 0))
        for m in found:
            cheap = [e for e in m.examples if costs[e] <= 120.0]
            catches = any(kind[e] == "watchful" for e in cheap)
            if args.unit_tests:
                catches |= "watchful" in unit_kind.values()
            if catches:
                wanted = "caught"
            elif not cheap:
                wanted = "unswept"
            elif all(kind[e] == "broken" for e in cheap):
                wanted = mutants.NOT_JUDGED
            else:
                wanted = "survived"
            check("%s: %s:%d %s judged %s, not %s" % (where, m.path, m.line, m.kind, m.verdict, wanted),
                  m.verdict == wanted)
            check(where + ": a broken example named as the catch",
                  not any(m.detail.startswith(e + " ") for e in examples if kind[e] == "broken"))
        check(where + ": the report counts the mutants not judged apart",
              "%d not judged" % sum(1 for m in found if m.verdict == mutants.NOT_JUDGED) in told.getvalue())


with tempfile.TemporaryDirectory() as root:
    made_up_tree(root)
    mutants.ROOT = root
    found = {(m.line, m.kind, mutants.norm(m.original), mutants.norm(m.replacement)) for m in mutants.find_mutants()}
    wanted = {
        (3, "branch-dropped", "ACAPI_Element_Get(&(*r.items)[0]) != NoError",
         "(ACAPI_Element_Get(&(*r.items)[0]) != NoError && false)"),
        (4, "alert-dropped", "ShowAlert(alerts::FindingDataError())",
         "static_cast<void>(false && (ShowAlert(alerts::FindingDataError()), true))"),
        (4, "alert-swapped", "FindingDataError", "FindingDataWarning"),
        (5, "return-dropped", "return ErrModifying;", "static_cast<void>(ErrModifying);"),
        (5, "code-swapped", "ErrModifying", "ErrFindingData"),
        (8, "putback-skipped", "RestoreLayerStates(1, r.states)",
         "(static_cast<void>(sizeof(decltype(RestoreLayerStates(1, r.states))*)), true)"),
        (8, "return-dropped", "return ErrFindingData;", "static_cast<void>(ErrFindingData);"),
        (8, "code-swapped", "ErrFindingData", "ErrModifying"),
        (9, "putback-skipped", "RestoreLayerStates(2, r.states)",
         "static_cast<void>(sizeof(decltype(RestoreLayerStates(2, r.states))*))"),
        (10, "alert-dropped", "ShowAlert(alerts::Lonely(r.name))",
         "static_cast<void>(false && (ShowAlert(alerts::Lonely(r.name)), true))"),
    }
    for m in sorted(wanted - found):
        check("made-up tree: missing %s" % (m,), False)
    for m in sorted(found - wanted):
        check("made-up tree: unwanted %s" % (m,), False)
    judged_with_made_up_sweeps(root)

# The module's own sources: a property of every mutant.
mutants.ROOT = os.path.dirname(os.path.dirname(os.path.abspath(sys.argv[1])))
every = mutants.find_mutants()
check("the module has mutants of every kind", {m.kind for m in every} == set(mutants.KINDS))
check("every mutant's name is its own", len({m.key for m in every}) == len(every))
masks = {}
for m in every:
    text = open(os.path.join(mutants.ROOT, m.path), encoding="utf-8").read()
    mask = masks.setdefault(m.path, mutants.code_mask(text))
    where = "%s:%d %s" % (m.path, m.line, m.kind)
    check(where + " changes nothing", m.replacement != text[m.start:m.end])
    # Its ends lie in code (an alert call may hold a literal among its arguments).
    check(where + " lies in a comment or a literal",
          mask[m.start] == text[m.start] and mask[m.end - 1] == text[m.end - 1])
    # The span and what takes its place each close every bracket they open: the file stays as matched as it was.
    check(where + " unbalances the code", balanced(mask[m.start:m.end]) and balanced(mutants.code_mask(m.replacement)))
check.finish()
