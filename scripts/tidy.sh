#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the sources of src/, apps/ and resources/.
# It needs a compile command per file, so it uses its own build folder
# (build-tidy/, TAMZO_TIDY_DIR) configured without unity build and precompiled
# headers; only Qt's generated code is built there, nothing is compiled.
#   scripts/tidy.sh [FILE…]     the given files (default: all)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
command -v clang-tidy >/dev/null || { echo "tidy: clang-tidy is not installed (scripts/deps.sh)" >&2; exit 2; }
build="${TAMZO_TIDY_DIR:-$top/build-tidy}"

if [ ! -f "$build/build.ninja" ]; then
  # CMAKE_AUTOGEN_ORIGIN_DEPENDS=OFF: moc runs without building the libraries first.
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAMZO_UNITY_BUILD=OFF \
    -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DCMAKE_AUTOGEN_ORIGIN_DEPENDS=OFF -DTAMZO_WERROR=OFF \
    -DTAMZO_BUILD_BENCH=OFF -DTAMZO_BUILD_TESTS=OFF >/dev/null
fi
# Qt's moc output that the sources include.
mapfile -t autogen < <(ninja -C "$build" -t targets all | sed -n 's/^\([A-Za-z0-9_-]*_autogen\): phony$/\1/p')
if [ ${#autogen[@]} -gt 0 ] && ! cmake --build "$build" --target "${autogen[@]}" >"$build/autogen.log" 2>&1; then
  cat "$build/autogen.log" >&2
  echo "tidy: Qt's generated code could not be made" >&2
  exit 2
fi

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- src apps resources | grep -E '\.cpp$')
fi
echo "tidy: ${#files[@]} files"
jobs="$(nproc)"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# -quiet keeps the per-file "N warnings generated" lines out; findings are errors (WarningsAsErrors).
if ! printf '%s\n' "${files[@]}" |
     xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet >"$log" 2>&1; then
  grep -E ': (error|warning): ' "$log" | sort -u
  echo "tidy: $(grep -cE ': error: ' "$log") finding(s)" >&2
  exit 1
fi
echo "tidy: no findings"
