#!/usr/bin/env bash
# Builds the terminals benchmark (Release, in build-bench/ unless
# TAMZO_BUILD_DIR says otherwise) and runs it on a throw-away PostgreSQL
# cluster with durable commits (fsync and synchronous_commit on), removed
# afterwards. Arguments go to the benchmark, e.g. --terminals 1,4,8,20 --seconds 10.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
export TAMZO_BUILD_DIR="${TAMZO_BUILD_DIR:-$top/build-bench}"
if [ ! -f "$TAMZO_BUILD_DIR/build.ninja" ]; then
  cmake -S "$top" -B "$TAMZO_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMZO_BUILD_TESTS=OFF
fi
"$top/scripts/build.sh" --target tamzo-bench-terminals

# shellcheck source=scripts/pg-cluster.sh
source "$top/scripts/pg-cluster.sh"
trap pg_cluster_stop EXIT
PG_FSYNC=on PG_SYNC_COMMIT=on pg_cluster_start

TAMZO_BENCH_PG="$TAMZO_TEST_PG" "$TAMZO_BUILD_DIR/bench/tamzo-bench-terminals" "$@"
