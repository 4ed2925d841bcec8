#!/usr/bin/env python3
"""scripts/mutants.py: the mutants of a made-up tree are the ones its failure paths call for, each a change of its
own span only; over the module's own sources every mutant is unique by name and leaves the code's brackets matched."""
import os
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
