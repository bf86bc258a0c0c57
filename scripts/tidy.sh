#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the sources of src/, apps/ and resources/,
# with the compile commands of build-tidy/ (TAMZO_TIDY_DIR), which
# scripts/analysis-prep.sh prepares: configured without unity build and
# precompiled headers, only Qt's moc/uic output and generated files made.
# A header that still cannot be found stops the run with its name.
#   scripts/tidy.sh [FILE…]     the given files (default: all)
set -euo pipefail
# shellcheck source=scripts/analysis-prep.sh
source "$(dirname "$0")/analysis-prep.sh"
fail() { analysis_fail "$@"; }
command -v clang-tidy >/dev/null || { echo "tidy: clang-tidy is not installed (scripts/deps.sh)" >&2; exit 2; }
analysis_prepare tidy "$@"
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
