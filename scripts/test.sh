#!/usr/bin/env bash
# Builds TAMZO and runs the whole test suite on both database engines: a
# throw-away PostgreSQL cluster is started on a loopback port for the run and
# removed afterwards. Installs missing Debian packages first.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/deps.sh"
"$top/scripts/build.sh"

# shellcheck source=pg-cluster.sh
source "$top/scripts/pg-cluster.sh"
trap pg_cluster_stop EXIT
pg_cluster_start

build="${TAMZO_BUILD_DIR:-$top/build}"
cd "$build"
ctest --output-on-failure -j2 "$@"
