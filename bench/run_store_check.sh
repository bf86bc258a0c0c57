#!/usr/bin/env bash
# Builds the check-storing benchmark (Release, in build-bench/ unless
# TAMZO_BUILD_DIR says otherwise) and runs it: SQLite in a temporary folder, and
# PostgreSQL on a throw-away cluster with durable commits (fsync and
# synchronous_commit on), removed afterwards. Extra arguments go to the
# benchmark, for example --benchmark_min_time=2 or --benchmark_filter=sqlite.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
export TAMZO_BUILD_DIR="${TAMZO_BUILD_DIR:-$top/build-bench}"
if [ ! -f "$TAMZO_BUILD_DIR/build.ninja" ]; then
  cmake -S "$top" -B "$TAMZO_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMZO_BUILD_TESTS=OFF
fi
"$top/scripts/build.sh" --target tamzo_bench_store_check

# shellcheck source=scripts/pg-cluster.sh
source "$top/scripts/pg-cluster.sh"
trap pg_cluster_stop EXIT
PG_FSYNC=on PG_SYNC_COMMIT=on pg_cluster_start

TAMZO_BENCH_PG="$TAMZO_TEST_PG" "$TAMZO_BUILD_DIR/bench/tamzo_bench_store_check" "$@"
