#!/usr/bin/env bash
# Configures and builds TAMZO into build/ (Ninja, ccache). Extra arguments go to
# the build step (for example a target name).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${TAMZO_BUILD_DIR:-$top/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" "$@"
