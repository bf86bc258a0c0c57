#!/usr/bin/env bash
# Builds the customer benchmark (Release, in build-bench/ unless
# TAMZO_BUILD_DIR says otherwise) and runs it on SQLite (a file in a temporary
# folder) and on a throw-away PostgreSQL cluster, removed afterwards. Extra
# arguments go to the benchmark: --runs N (default 500),
# --engine sqlite|postgresql.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
export TAMZO_BUILD_DIR="${TAMZO_BUILD_DIR:-$top/build-bench}"
if [ ! -f "$TAMZO_BUILD_DIR/build.ninja" ]; then
  cmake -S "$top" -B "$TAMZO_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMZO_BUILD_TESTS=OFF
fi
"$top/scripts/build.sh" --target tamzo-bench-customers

# shellcheck source=scripts/pg-cluster.sh
source "$top/scripts/pg-cluster.sh"
trap pg_cluster_stop EXIT
pg_cluster_start

echo "$(date '+%Y-%m-%d %H:%M'), nproc $(nproc), load average $(cut -d' ' -f1-3 /proc/loadavg)"
TAMZO_BENCH_PG="$TAMZO_TEST_PG" "$TAMZO_BUILD_DIR/bench/tamzo-bench-customers" "$@"
echo "load average afterwards $(cut -d' ' -f1-3 /proc/loadavg)"
