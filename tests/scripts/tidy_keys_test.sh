#!/usr/bin/env bash
# scripts/tidy_keys.py over a made-up tree: a file's key follows what clang-tidy would read for it (the file, the
# headers it includes, its flags, the checks, the tools' versions) and nothing else: not another file's headers, not
# where the tree lies, not the include paths it is found by.
set -euo pipefail
keys=${1:?scripts/tidy_keys.py}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
make_tree() {  # where; flags of a.cpp
  mkdir -p "$1/scripts" "$1/src/x" "$1/build" "$1/inc"
  cp "$keys" "$1/scripts/tidy_keys.py"
  echo "Checks: '-*,bugprone-*'" >"$1/.clang-tidy"
  printf '#pragma once\ninline int H() { return 1; }\n' >"$1/src/x/h.hpp"
  printf '#pragma once\ninline int G() { return 2; }\n' >"$1/inc/g.hpp"
  printf '#include "x/h.hpp"\nint A() { return H(); }\n' >"$1/src/x/a.cpp"
  printf '#include "g.hpp"\nint B() { return G(); }\n' >"$1/src/x/b.cpp"
  printf 'int T() { return 0; }\n' >"$1/t.cpp"
  cat >"$1/build/compile_commands.json" <<JSON
[{"directory": "$1/build", "command": "c++ $2 -I$1/src -std=c++17 -o a.o -c $1/src/x/a.cpp", "file": "$1/src/x/a.cpp"},
 {"directory": "$1/build", "arguments": ["c++", "-I../inc", "-std=c++17", "-o", "b.o", "-c", "../src/x/b.cpp"], "file": "../src/x/b.cpp"},
 {"directory": "$1/build", "command": "c++ -std=c++17 -c $1/t.cpp", "file": "$1/t.cpp"}]
JSON
}
run() { python3 "$1/scripts/tidy_keys.py" "$1/build"; }
key() { printf '%s\n' "$1" | awk -v p="$2" '$2 == p {print $1}'; }
expect() {  # what, a.cpp same or differs, b.cpp same or differs
  local now
  now=$(run "$tree")
  for f in a b; do
    local want=$2
    [ $f = b ] && want=$3
    local was is
    was=$(key "$base" src/x/$f.cpp)
    is=$(key "$now" src/x/$f.cpp)
    if { [ "$want" = same ] && [ "$was" != "$is" ]; } || { [ "$want" = differs ] && [ "$was" = "$is" ]; }; then
      echo "tidy_keys.py: $1: $f.cpp's key should stay $want" >&2
      fail=1
    fi
  done
}
tree=$tmp/one
make_tree "$tree" -DX=1
base=$(run "$tree")
# Only the module's sources, each once, with a key.
[ "$(printf '%s\n' "$base" | awk '{print $2}' | tr '\n' ' ')" = "src/x/a.cpp src/x/b.cpp " ] ||
  { echo "tidy_keys.py: not the two sources under src/: $base" >&2; fail=1; }
printf '%s\n' "$base" | grep -q '^-' && { echo "tidy_keys.py: a source without a key" >&2; fail=1; }
# With or without debug information, the same keys; a folder's own .clang-tidy changes its sources' keys only.
make_tree "$tmp/g" "-DX=1 -g1"
[ "$(run "$tmp/g")" = "$base" ] || { echo "tidy_keys.py: debug information changed the keys" >&2; fail=1; }
echo "Checks: '-bugprone-branch-clone'" >"$tmp/g/src/x/.clang-tidy"
[ "$(run "$tmp/g")" != "$base" ] || { echo "tidy_keys.py: a folder's .clang-tidy changed no key" >&2; fail=1; }
# Elsewhere, the same tree keys the same.
make_tree "$tmp/two/deeper" -DX=1
[ "$(run "$tmp/two/deeper")" = "$base" ] || { echo "tidy_keys.py: the keys follow where the tree lies" >&2; fail=1; }
# A unity build's unit keys its sources as they key alone, and gives clang-tidy a command for each.
make_tree "$tmp/u" -DX=1
mkdir -p "$tmp/u/build/Unity"
printf '/* made */\n#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"\n#include "%s"\n' "$tmp/u/src/x/a.cpp" \
  >"$tmp/u/build/Unity/unity_0_cxx.cxx"
sed -i "s|-o a.o -c $tmp/u/src/x/a.cpp\", \"file\": \"$tmp/u/src/x/a.cpp|-o u.o -c $tmp/u/build/Unity/unity_0_cxx.cxx\", \"file\": \"$tmp/u/build/Unity/unity_0_cxx.cxx|" \
  "$tmp/u/build/compile_commands.json"
grep -q unity_0_cxx "$tmp/u/build/compile_commands.json" || { echo "tidy_keys.py: the unit was not made" >&2; fail=1; }
[ "$(run "$tmp/u")" = "$base" ] || { echo "tidy_keys.py: a unit's source keys otherwise than alone" >&2; fail=1; }
python3 "$tmp/u/scripts/tidy_keys.py" --commands "$tmp/u/build" "$tmp/u/commands"
grep -q "\"$tmp/u/src/x/a.cpp\"" "$tmp/u/commands/compile_commands.json" ||
  { echo "tidy_keys.py: no command for a unit's source" >&2; fail=1; }
# Headers as ninja recorded them when it built the files key as the compiler's list of them does, and still follow
# a header's change.
deeper=$tmp/two/deeper
cat >"$deeper/build/build.ninja" <<NINJA
rule cc
  command = c++ \$flags -MD -MF \$out.d -c \$in -o \$out
  depfile = \$out.d
  deps = gcc
build a.o: cc $deeper/src/x/a.cpp
  flags = -DX=1 -I$deeper/src -std=c++17
build b.o: cc ../src/x/b.cpp
  flags = -I../inc -std=c++17
NINJA
ninja -C "$deeper/build" >/dev/null || { echo "tidy_keys.py: the made-up tree does not build" >&2; fail=1; }
[ "$(run "$deeper")" = "$base" ] || { echo "tidy_keys.py: ninja's record keys otherwise" >&2; fail=1; }
printf '#pragma once\ninline int G() { return 5; }\n' >"$deeper/inc/g.hpp"
[ "$(key "$(run "$deeper")" src/x/b.cpp)" != "$(key "$base" src/x/b.cpp)" ] ||
  { echo "tidy_keys.py: with ninja's record, b.cpp's header changed and its key did not" >&2; fail=1; }
expect "nothing changed" same same
printf '#pragma once\ninline int H() { return 3; }\n' >"$tree/src/x/h.hpp"
expect "a.cpp's header changed" differs same
base=$(run "$tree")
printf '#pragma once\ninline int G() { return 4; }\n' >"$tree/inc/g.hpp"
expect "b.cpp's header, outside src/, changed" same differs
base=$(run "$tree")
echo "int A2();" >>"$tree/src/x/a.cpp"
expect "a.cpp changed" differs same
base=$(run "$tree")
echo "Checks: '-*,performance-*'" >"$tree/.clang-tidy"
expect "the checks changed" differs differs
base=$(run "$tree")
sed -i 's/-DX=1/-DX=2/' "$tree/build/compile_commands.json"
expect "a.cpp's flags changed" differs same
base=$(run "$tree")
# Found by another include path, the same header keys the same.
mkdir -p "$tree/roots/x" && ln -s "$tree/src/x/h.hpp" "$tree/roots/x/h.hpp"
sed -i "s|-I$tree/src |-I$tree/roots |" "$tree/build/compile_commands.json"
expect "a.cpp's header found through a link" same same
# A file whose headers cannot be read has no key: it is looked at.
echo '#include "missing.hpp"' >>"$tree/src/x/b.cpp"
[ "$(key "$(run "$tree")" src/x/b.cpp)" = - ] || { echo "tidy_keys.py: a file with a missing header got a key" >&2; fail=1; }
exit $fail
