#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the sources of src/, apps/ and resources/.
# It needs a compile command per file, so it uses its own build folder
# (build-tidy/, TAMZO_TIDY_DIR) configured without unity build and precompiled
# headers. Nothing of the project is compiled there: only what the sources
# include but the checkout does not hold is made first,
#  - Qt's moc/uic output, by running each target's automatic moc step on its
#    own (building the *_autogen targets through ninja would build every
#    library they link first), and
#  - any header or source a custom command generates, by building just that
#    file (and whatever tool makes it).
# A header that still cannot be found stops the run with its name.
#   scripts/tidy.sh [FILE…]     the given files (default: all)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
fail() { echo "tidy: $*" >&2; exit 2; }
command -v clang-tidy >/dev/null || fail "clang-tidy is not installed (scripts/deps.sh)"
command -v ninja >/dev/null || fail "ninja is not installed (scripts/deps.sh)"
build="${TAMZO_TIDY_DIR:-$top/build-tidy}"
mkdir -p "$build"

# Configured every run (a few seconds) so new files get their compile command.
if ! cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAMZO_UNITY_BUILD=OFF \
     -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DTAMZO_WERROR=OFF -DTAMZO_BUILD_BENCH=OFF \
     -DTAMZO_BUILD_TESTS=OFF >"$build/configure.log" 2>&1; then
  cat "$build/configure.log" >&2
  fail "the project could not be configured in $build"
fi
[ -f "$build/compile_commands.json" ] || fail "no compile_commands.json in $build"

# Qt's automatic moc/uic step of every target, without its dependencies.
mapfile -t infos < <(find "$build" -path '*/CMakeFiles/*_autogen.dir/AutogenInfo.json' | sort)
config="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")"
: >"$build/autogen.log"
for info in "${infos[@]}"; do
  targetdir="${info%/CMakeFiles/*}"
  if ! (cd "$targetdir" && cmake -E cmake_autogen "$info" "$config") >>"$build/autogen.log" 2>&1; then
    cat "$build/autogen.log" >&2
    fail "Qt's moc/uic step failed for $info"
  fi
done

# Headers and sources made by custom commands (configure_file's output is
# already there after configuring).
mapfile -t generated < <(ninja -C "$build" -t targets all |
  sed -n 's/^\(.*\.\(h\|hh\|hpp\|hxx\|inc\|ipp\|c\|cc\|cpp\|cxx\)\): CUSTOM_COMMAND$/\1/p' |
  grep -v '_autogen/' || true)
if [ ${#generated[@]} -gt 0 ] && ! ninja -C "$build" "${generated[@]}" >"$build/generated.log" 2>&1; then
  cat "$build/generated.log" >&2
  fail "generated files could not be made: ${generated[*]}"
fi
echo "tidy: moc/uic for ${#infos[@]} targets, ${#generated[@]} other generated files"

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- src apps resources | grep -E '\.cpp$')
fi
echo "tidy: ${#files[@]} files"
jobs="${TAMZO_TIDY_JOBS:-$(nproc)}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# -quiet keeps the per-file "N warnings generated" lines out; findings are errors (WarningsAsErrors).
if ! printf '%s\n' "${files[@]}" |
     xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet >"$log" 2>&1; then
  if grep -qE "error: '[^']*' file not found" "$log"; then
    grep -E "error: '[^']*' file not found" "$log" | sort -u >&2
    fail "a header above is missing: if the build generates it, it has to be made before clang-tidy runs"
  fi
  grep -E ': (error|warning): ' "$log" | sort -u
  if ! grep -qE ': error: ' "$log"; then
    cat "$log" >&2
    fail "clang-tidy failed without a finding"
  fi
  echo "tidy: $(grep -E ': error: ' "$log" | sort -u | wc -l) finding(s)" >&2
  exit 1
fi
echo "tidy: no findings"
