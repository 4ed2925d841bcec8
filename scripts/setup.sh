#!/usr/bin/env bash
# Installs the Debian packages a job needs when they are missing. Safe to run again.
#   setup.sh        the module and the stand-in host (scripts/run.sh), and rsvg-convert for the README's picture of
#                   its plan
#   setup.sh test   also the tests, the benchmarks and the formatting check (scripts/test.sh, sanitize.sh), lld,
#                   the linker the build takes where it finds it, and GDAL's tools (tests/data/shp/make_shp.sh; the
#                   readers' test data are compared with ogrinfo and gdalinfo), and rsync (scripts/mutants.py copies
#                   the tree it plants faults in)
#   setup.sh fuzz   also clang and its libFuzzer runtime (scripts/fuzz.sh)
#   setup.sh coverage  also gcovr (scripts/coverage.sh)
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config libgeos-dev nlohmann-json3-dev libcgal-dev libmagick++-dev librsvg2-bin)
case "${1:-}" in
  "") ;;
  test | fuzz | coverage)
    pkgs+=(libgtest-dev libgmock-dev libbenchmark-dev libpolyclipping-dev libstb-dev imagemagick libjpeg-turbo-progs
           libimage-exiftool-perl file zlib1g-dev libgdal-dev libshp-dev clang-format clang-tidy universal-ctags lld
           gdal-bin python3-gdal rsync)
    [ "$1" = fuzz ] && pkgs+=(clang libclang-rt-14-dev)
    [ "$1" = coverage ] && pkgs+=(gcovr)
    ;;
  *) echo "setup.sh: unknown set '$1' (none, test, fuzz or coverage)" >&2; exit 2 ;;
esac
missing=()
for p in "${pkgs[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  # Only what the packages need: their recommendations (documentation, fonts, other languages' bindings) took a
  # fifth of a new machine's install and no job uses them.
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
