#!/usr/bin/env bash
# The sanitizer configuration: TAMZO built with AddressSanitizer and
# UndefinedBehaviorSanitizer in its own folder (build-asan/, TAMZO_ASAN_BUILD_DIR)
# and the test suite run there on both engines (a throw-away PostgreSQL
# cluster as in scripts/test.sh). Extra arguments go to ctest, e.g.
#   scripts/sanitize.sh -E 'Engines/.*PostgreSQL'     SQLite only
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${TAMZO_ASAN_BUILD_DIR:-$top/build-asan}"
"$top/scripts/deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  # Warnings are checked by the plain build: the instrumentation makes GCC warn
  # about code it has rewritten (-Wstringop-overflow, -Wmaybe-uninitialized).
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMZO_SANITIZE=ON -DTAMZO_WERROR=OFF \
    -DTAMZO_BUILD_BENCH=OFF
fi
# A memory error or undefined behaviour stops the test with its report;
# leaks are reported too (suppressions for the system libraries' own in
# tests/sanitizer/lsan.supp).
export ASAN_OPTIONS="abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$top/tests/sanitizer/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
cmake --build "$build"

# shellcheck source=pg-cluster.sh
source "$top/scripts/pg-cluster.sh"
trap pg_cluster_stop EXIT
pg_cluster_start

cd "$build"
ctest --output-on-failure -j2 "$@"
