#!/usr/bin/env bash
# Builds the finishing-and-recall benchmark (Release, in build-bench/ unless
# TAMZO_BUILD_DIR says otherwise) and runs it on SQLite (a file in a temporary
# folder) and on a throw-away PostgreSQL cluster with durable commits (fsync
# and synchronous_commit on), removed afterwards. Extra arguments go to the
# benchmark: --runs N (default 200), --warmup N (default 20),
# --engine sqlite|postgresql.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
export TAMZO_BUILD_DIR="${TAMZO_BUILD_DIR:-$top/build-bench}"
if [ ! -f "$TAMZO_BUILD_DIR/build.ninja" ]; then
  cmake -S "$top" -B "$TAMZO_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMZO_BUILD_TESTS=OFF
fi
"$top/scripts/build.sh" --target tamzo-bench-finish-recall

# shellcheck source=scripts/pg-cluster.sh
source "$top/scripts/pg-cluster.sh"
trap pg_cluster_stop EXIT
PG_FSYNC=on PG_SYNC_COMMIT=on pg_cluster_start

echo "$(date '+%Y-%m-%d %H:%M'), nproc $(nproc), load average $(cut -d' ' -f1-3 /proc/loadavg)"
TAMZO_BENCH_PG="$TAMZO_TEST_PG" QT_QPA_PLATFORM=offscreen "$TAMZO_BUILD_DIR/bench/tamzo-bench-finish-recall" "$@"
echo "load average afterwards $(cut -d' ' -f1-3 /proc/loadavg)"
