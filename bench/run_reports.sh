#!/usr/bin/env bash
# Builds the report benchmark and the history generator (Release, in
# build-bench/ unless TAMZO_BUILD_DIR says otherwise), gives a demo restaurant a
# year of history on SQLite (a temporary folder) and on a throw-away PostgreSQL
# cluster, and runs the benchmark on each with the plans of its statements.
# Extra arguments go to the benchmark (--runs N).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
export TAMZO_BUILD_DIR="${TAMZO_BUILD_DIR:-$top/build-bench}"
if [ ! -f "$TAMZO_BUILD_DIR/build.ninja" ]; then
  cmake -S "$top" -B "$TAMZO_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMZO_BUILD_TESTS=OFF
fi
"$top/scripts/build.sh" --target tamzo-bench-reports tamzo-gen-history tamzo-admin
bin="$TAMZO_BUILD_DIR"
end="$(date -d yesterday +%F)"
work="$(mktemp -d /tmp/tamzo-reports.XXXXXX)"
# shellcheck source=scripts/pg-cluster.sh
source "$top/scripts/pg-cluster.sh"
trap 'pg_cluster_stop; rm -rf "$work"' EXIT
pg_cluster_start

echo "$(date '+%Y-%m-%d %H:%M'), nproc $(nproc), load average $(cut -d' ' -f1-3 /proc/loadavg)"
"$bin/apps/tamzo-admin/tamzo-admin" init "$work" --demo >/dev/null
"$bin/bench/tamzo-gen-history" "$work" --end "$end" >/dev/null
# The planner's statistics of a database in use.
sqlite3 "$work/DATA/POS.DBX" "ANALYZE"
"$bin/bench/tamzo-bench-reports" "$work" --end "$end" --plans "$@"

pg="$TAMZO_TEST_PG"
psql "$pg" -qc "DROP DATABASE IF EXISTS tamzo_bench_reports" -c "CREATE DATABASE tamzo_bench_reports" >/dev/null
conn="${pg/dbname=postgres/dbname=tamzo_bench_reports}"
"$bin/apps/tamzo-admin/tamzo-admin" init --postgres "$conn" --demo >/dev/null
"$bin/bench/tamzo-gen-history" --postgres "$conn" --end "$end" >/dev/null
psql "$conn" -qc "ANALYZE" >/dev/null
"$bin/bench/tamzo-bench-reports" --postgres "$conn" --end "$end" --plans "$@"
echo "load average afterwards $(cut -d' ' -f1-3 /proc/loadavg)"
