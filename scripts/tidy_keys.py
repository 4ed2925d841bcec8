#!/usr/bin/env python3
"""Prints a key for each source of the module and the stand-in (src/, host/, platform/ *.cpp) in a build's compile
commands: "<key>  <path>".

clang-tidy's findings in a file follow from what the compiler reads for it and how: the key hashes the file and every
header it includes (as found, by content and place in the tree), the compile flags but the include paths, outputs
and debug information, the checks' configuration (each .clang-tidy on its path), and the versions of clang-tidy and of the compiler whose standard library
it reads. A key equal to one recorded when the file was found clean needs no second look (scripts/tidy.sh).
The headers are those ninja recorded when it built the file, where it has (asking the compiler again for each of
some 500 files took a minute of processor time on every CI run), else those the compiler lists.

A unity build's unit (LODRAVIX_UNITY: the host's CGAL files compiled together) stands for the sources it includes,
each with the unit's command: the flags are those the source has alone, so its key is the one a build without units
records.

usage: tidy_keys.py <build dir>                  the keys
       tidy_keys.py --commands <build dir> <dir>  writes the build's compile commands, units expanded, into <dir>
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def first_version(command):
    out = subprocess.run(command, capture_output=True, text=True, check=True).stdout
    match = re.search(r"version (\S+)", out) or re.search(r"(\S+)", out)
    return match.group(1)


def system_dirs(compiler):
    """The folders the compiler finds <...> headers in by itself."""
    out = subprocess.run([compiler, "-E", "-x", "c++", "-v", os.devnull], capture_output=True, text=True).stderr
    listed = out.split("#include <...> search starts here:")[-1].split("End of search list.")[0]
    return [os.path.realpath(d.strip()) for d in listed.splitlines() if d.strip()]


def built_deps(build):
    """Each object's headers as ninja recorded them when it last built it (the build's -MD), by the object's path;
    one whose record ninja calls stale is left out."""
    if not os.path.exists(os.path.join(build, ".ninja_deps")) or not shutil.which("ninja"):
        return {}
    out = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True)
    if out.returncode != 0:
        return {}
    deps, current = {}, None
    for line in out.stdout.splitlines():
        if line and not line[0].isspace():
            target, _, state = line.partition(": #deps")
            current = os.path.realpath(os.path.join(build, target)) if state.rstrip().endswith("(VALID)") else None
            if current:
                deps[current] = []
        elif line.strip() and current:
            deps[current].append(line.strip())
    return deps


def under(path, folders):
    return any(path == d or path.startswith(d + os.sep) for d in folders)


def flags_and_deps(entry, recorded, system):
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    source = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    at = lambda f: os.path.realpath(os.path.join(entry["directory"], f))
    kept, probe, skip, output = [], [args[0]], None, None
    for a in args[1:]:
        if skip:
            output = a if skip == "-o" else output
            skip = None
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = a
            continue
        if a in ("-c", "-MD", "-MMD") or at(a) == source:
            continue
        probe.append(a)
        # Debug information changes no finding: a build with line tables or without (.ci/run) keys alike. Nor does
        # GCC's maybe-uninitialized analysis, which clang has not: a file given it alone and in a unit keys alike.
        if not a.startswith("-I") and not re.fullmatch(r"-g[0-3]?|-Wno-maybe-uninitialized", a):
            kept.append(a)
    # The headers the file includes, outside the system's (those follow from the compiler's version): as the build
    # recorded them where it has (a header since changed changes the key anyway), else as the compiler lists them.
    found = recorded.get(at(output)) if output else None
    if found is not None:
        user = [at(a[2:]) for a in probe if a.startswith("-I") and len(a) > 2]
        hidden = system + [at(a[len("-isystem"):]) for a in probe if a.startswith("-isystem") and len(a) > 8]
        files = [f for f in map(at, found) if under(f, user) or not under(f, hidden)]
        return kept, sorted(set(files) | {source})
    deps = subprocess.run(probe + ["-MM", "-MF", "-", source], cwd=entry["directory"], capture_output=True,
                          text=True)
    if deps.returncode != 0:
        return None
    files = shlex.split(deps.stdout.replace("\\\n", " "))[1:]
    return kept, sorted({at(f) for f in files} | {source})


def folder_configs(source):
    """The .clang-tidy files of the source's folders below the root: they add to or take from the root's checks."""
    out, folder = [], os.path.dirname(source)
    while folder.startswith(ROOT + os.sep):
        config = os.path.join(folder, ".clang-tidy")
        if os.path.isfile(config):
            out.append(config)
        folder = os.path.dirname(folder)
    return out


def key_of(entry, common, recorded, system):
    found = flags_and_deps(entry, recorded, system)
    if found is None:
        return None
    flags, files = found
    source = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    files = sorted(set(files) | set(folder_configs(source)))
    h = hashlib.sha256(common)
    h.update(("\0".join(flags) + "\n").encode())
    for f in files:
        with open(f, "rb") as data:
            h.update((os.path.relpath(f, ROOT) + "\0" + hashlib.sha256(data.read()).hexdigest() + "\n").encode())
    return h.hexdigest()


UNIT_MEMBER = re.compile(r'^#include "([^"]+\.cpp)"$', re.M)


def expanded(entries):
    """The entries with each unity unit replaced by one entry per source it includes (no output: its headers are
    then asked of the compiler)."""
    out = []
    for e in entries:
        unit = os.path.join(e["directory"], e["file"])
        if not re.search(r"/Unity/unity_[^/]*\.cxx$", e["file"]) or not os.path.isfile(unit):
            out.append(e)
            continue
        args = e["arguments"] if "arguments" in e else shlex.split(e["command"])
        with open(unit) as f:
            members = UNIT_MEMBER.findall(f.read())
        for source in members:
            own, skip = [], False
            for a in args:
                if skip:
                    skip = False
                elif a == "-o":
                    skip = True
                else:
                    own.append(source if a == e["file"] or a == unit else a)
            out.append({"directory": e["directory"], "arguments": own, "file": source})
    return out


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--commands":
        with open(os.path.join(sys.argv[2], "compile_commands.json")) as f:
            entries = expanded(json.load(f))
        os.makedirs(sys.argv[3], exist_ok=True)
        with open(os.path.join(sys.argv[3], "compile_commands.json"), "w") as f:
            json.dump(entries, f, indent=1)
        return
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(os.path.join(sys.argv[1], "compile_commands.json")) as f:
        entries = [e for e in expanded(json.load(f))
                   if re.match(re.escape(ROOT) + r"/(src|host|platform)/.*\.cpp$", os.path.realpath(os.path.join(e["directory"], e["file"])))]
    with open(os.path.join(ROOT, ".clang-tidy"), "rb") as f:
        config = f.read()
    if not entries:
        return
    first = entries[0]
    compiler = first["arguments"][0] if "arguments" in first else shlex.split(first["command"])[0]
    common = ("clang-tidy " + first_version(["clang-tidy", "--version"]) + "\ncompiler " +
              first_version([compiler, "-dumpfullversion"]) + "\n").encode() + config
    recorded = built_deps(sys.argv[1])
    system = system_dirs(compiler) if recorded else []
    jobs = int(os.environ.get("LODRAVIX_JOBS", "0")) or os.cpu_count()
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        keys = list(pool.map(lambda e: key_of(e, common, recorded, system), entries))
    paths = [os.path.relpath(os.path.realpath(os.path.join(e["directory"], e["file"])), ROOT) for e in entries]
    # A file the compiler cannot read its headers for gets no key: clang-tidy looks at it.
    for path, key in sorted(zip(paths, keys)):
        print(f"{key or '-'}  {path}")


if __name__ == "__main__":
    main()
