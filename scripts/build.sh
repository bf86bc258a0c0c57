#!/usr/bin/env bash
# Configures and builds TAMZO into build/ (Ninja, ccache). Target names given
# as arguments are built alone (scripts/build.sh tamzo_test_orders); other
# arguments go to the build step as they are.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${TAMZO_BUILD_DIR:-$top/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  set -- --target "$@"
fi
cmake --build "$build" "$@"
