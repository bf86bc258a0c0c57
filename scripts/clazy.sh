#!/usr/bin/env bash
# Runs clazy (Qt's own static checks) over the sources of src/, apps/ and
# resources/, with the compile commands of the folder scripts/analysis-prep.sh
# prepares for clang-tidy too (build-tidy/, TAMZO_TIDY_DIR). Findings print as
# compiler warnings, each once (a header's finding shows once, not per source).
#   scripts/clazy.sh [FILE…]     the given files (default: all)
# Exits 0 without a finding, 1 with any, 2 when clazy cannot run.
set -euo pipefail
# shellcheck source=scripts/analysis-prep.sh
source "$(dirname "$0")/analysis-prep.sh"
command -v clazy-standalone >/dev/null ||
  { echo "clazy: clazy-standalone is not installed (Debian package clazy, scripts/deps.sh)" >&2; exit 2; }

# Qt's levels 0 and 1; a check is turned off here only when it fights a rule
# the project keeps on purpose, with the reason beside it.
checks="level0,level1"

analysis_prepare clazy "$@"
jobs="${TAMZO_CLAZY_JOBS:-2}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# One source per process; the moc/uic output in the build folder is Qt's, not ours.
status=0
printf '%s\n' "${files[@]}" |
  xargs -P "$jobs" -n 1 clazy-standalone -p "$build" --checks="$checks" \
    --ignore-dirs="^$build/" >"$log" 2>&1 || status=$?
if grep -qE "error: '[^']*' file not found" "$log"; then
  grep -E "error: '[^']*' file not found" "$log" | sort -u >&2
  analysis_fail "a header above is missing: if the build generates it, it has to be made before clazy runs"
fi
if grep -qE ': (fatal )?error: ' "$log"; then
  grep -E ': (fatal )?error: ' "$log" | sort -u >&2
  analysis_fail "a source above does not compile for clazy"
fi
findings="$(grep -E ': warning: .*\[-Wclazy-' "$log" | sort -u || true)"
if [ -n "$findings" ]; then
  printf '%s\n' "$findings"
  echo "clazy: $(printf '%s\n' "$findings" | wc -l) finding(s)" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  cat "$log" >&2
  analysis_fail "clazy-standalone failed without a finding"
fi
echo "clazy: no findings"
