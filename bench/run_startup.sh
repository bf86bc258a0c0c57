#!/usr/bin/env bash
# Measures how long the POS takes from process start to the sign-in screen, on
# the demo restaurant and on the demo restaurant with a year of a busy
# restaurant's history (bench/gen_history.cpp), on SQLite and on PostgreSQL.
#
#   bench/run_startup.sh [--runs N] [--no-postgres]
#
# Builds TAMZO, tamzo-admin and tamzo-gen-history (Release, in build-bench/
# unless TAMZO_BUILD_DIR says otherwise), makes the databases in a temporary
# folder (PostgreSQL: on a throw-away cluster), starts a private Xvfb screen of
# 800x600 and runs the POS N times (default 10) on each database, the databases
# taking turns, after one unmeasured run each. The POS runs as the server
# (DB ROLE 0) with a configuration of its own and exits as soon as the sign-in
# screen is shown (TAMZO_EXIT_AFTER_STARTUP=1). Per run it records:
#   traced    the program's own figure for "sign-in screen shown", counted from
#             the start of main() (TAMZO_STARTUP_TRACE=1);
#   external  from just before the process is started to the moment that trace
#             line arrives on the script's side of a pipe;
#   whole     from just before the process is started to its end;
#   cpu       the processor time (user + system) the run used, start to end.
# and prints the median, minimum and maximum of each, in milliseconds, with the
# median of every trace step. Everything is removed afterwards.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
export TAMZO_BUILD_DIR="${TAMZO_BUILD_DIR:-$top/build-bench}"

runs=10
postgres=1
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --no-postgres) postgres=0; shift ;;
    *) echo "usage: $0 [--runs N] [--no-postgres]" >&2; exit 2 ;;
  esac
done

if [ ! -f "$TAMZO_BUILD_DIR/build.ninja" ]; then
  cmake -S "$top" -B "$TAMZO_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMZO_BUILD_TESTS=OFF
fi
"$top/scripts/build.sh" --target TAMZO tamzo-admin tamzo-gen-history
pos="$TAMZO_BUILD_DIR/apps/TAMZO/TAMZO"
admin="$TAMZO_BUILD_DIR/apps/tamzo-admin/tamzo-admin"
gen="$TAMZO_BUILD_DIR/bench/tamzo-gen-history"
dbkey='Software\KELDO\TAMZOPOS\POS\DB'
prkey='Software\KELDO\TAMZOPOS\POS\PRINTERS'

work="$(mktemp -d /tmp/tamzo-startup.XXXXXX)"
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  if [ "$postgres" = 1 ]; then pg_cluster_stop; fi
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=scripts/pg-cluster.sh
source "$top/scripts/pg-cluster.sh"

# A configuration of its own for one database: this machine is the server, and
# printouts go to spool folders as on a fresh machine. Extra NAME VALUE pairs go
# under the database key.
configure() {
  local dir="$1"; shift
  mkdir -p "$dir"
  TAMZO_CONFIG_DIR="$dir" "$admin" setting "$dbkey" "DB ROLE" 0
  while [ $# -gt 0 ]; do TAMZO_CONFIG_DIR="$dir" "$admin" setting "$dbkey" "$1" "$2"; shift 2; done
  for p in slipPrinter PRINTER_A PRINTER_B PRINTER_C PRINTER_D; do
    TAMZO_CONFIG_DIR="$dir" "$admin" setting "$prkey" "$p" spool
  done
}

cases=()
echo "== databases"
"$admin" init "$work/demo" --demo
"$admin" init "$work/year" --demo
"$gen" "$work/year"
configure "$work/cfg-sqlite"
cases+=("sqlite-demo|$work/cfg-sqlite|$work/demo" "sqlite-year|$work/cfg-sqlite|$work/year")
if [ "$postgres" = 1 ]; then
  pg_cluster_start
  pg="host=127.0.0.1 port=$PG_CLUSTER_PORT user=postgres"
  "$admin" init --postgres "$pg dbname=tamzo_demo" --demo
  "$admin" init --postgres "$pg dbname=tamzo_year" --demo
  "$gen" --postgres "$pg dbname=tamzo_year"
  for name in demo year; do
    configure "$work/cfg-pg-$name" "DB ENGINE" POSTGRESQL "PG HOST" 127.0.0.1 "PG PORT" "$PG_CLUSTER_PORT" \
      "PG DATABASE" "tamzo_$name" "PG USER" postgres
    cases+=("postgresql-$name|$work/cfg-pg-$name|$work/demo")
  done
fi

# A private screen; its number comes back on descriptor 3.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
display=":$(cat "$work/display")"
mkdir -p "$work/tmp" "$work/run" && chmod 700 "$work/run"

# Each line of standard input with the time it arrived (microseconds).
stamp() {
  local line
  while IFS= read -r line; do printf '%s %s\n' "${EPOCHREALTIME/./}" "$line"; done
}

# One run of the POS; appends "case step traced_ms external_ms" lines to results.
run_once() {
  local name="$1" config="$2" home="$3" record="$4" t0 t1 rc
  times >"$work/times0"
  t0="${EPOCHREALTIME/./}"
  set +e
  # A clean environment; TMPDIR and XDG_RUNTIME_DIR private, so that the
  # one-instance marker is this script's own.
  env -i PATH="$PATH" HOME="$HOME" LANG=C.UTF-8 DISPLAY="$display" QT_QPA_PLATFORM=xcb \
    TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run" TAMZO_CONFIG_DIR="$config" TAMZO_HOME="$home" \
    TAMZO_STARTUP_TRACE=1 TAMZO_EXIT_AFTER_STARTUP=1 "$pos" 2>&1 >/dev/null | stamp >"$work/run.log"
  rc=${PIPESTATUS[0]}
  set -e
  t1="${EPOCHREALTIME/./}"
  times >"$work/times1"
  if [ "$rc" != 0 ] || ! grep -q 'tamzo-startup .* sign-in screen shown$' "$work/run.log"; then
    echo "$name: the POS did not reach the sign-in screen (exit $rc):" >&2
    cat "$work/run.log" >&2
    exit 1
  fi
  [ "$record" = 1 ] || return 0
  {
    awk -v c="$name" -v t0="$t0" '$2 == "tamzo-startup" {
        step = $5; for (i = 6; i <= NF; ++i) step = step "_" $i
        printf "%s %s %s %.1f\n", c, step, $3, ($1 - t0) / 1000 }' "$work/run.log"
    awk -v c="$name" -v d="$((t1 - t0))" 'BEGIN { printf "%s whole - %.1f\n", c, d / 1000 }'
    # The children's user and system times ("0m1.234s"), after minus before.
    awk -v c="$name" 'function ms(t) { split(t, p, "m"); return (p[1] * 60 + p[2]) * 1000 }
        FNR == 2 { cpu += (FILENAME ~ /times1$/ ? 1 : -1) * (ms($1) + ms($2)) }
        END { printf "%s cpu - %.1f\n", c, cpu }' "$work/times0" "$work/times1"
  } >>"$work/results"
}

echo "== $runs runs per database (display $display, load average: $(cut -d' ' -f1-3 /proc/loadavg))"
for c in "${cases[@]}"; do IFS='|' read -r name config home <<<"$c"; run_once "$name" "$config" "$home" 0; done
for ((r = 1; r <= runs; ++r)); do
  for c in "${cases[@]}"; do IFS='|' read -r name config home <<<"$c"; run_once "$name" "$config" "$home" 1; done
done

# Median (mean of the two middle values for an even count), minimum, maximum.
summary() {  # case step column
  awk -v c="$1" -v s="$2" -v k="$3" '$1 == c && $2 == s { print $k }' "$work/results" | sort -n |
    awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
                              printf "%7.1f %7.1f %7.1f", m, v[1], v[NR] }'
}
echo
echo "milliseconds: median min max over $runs runs (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-18s %-25s %-25s %-25s %-25s\n' database "traced (from main)" "external (to the screen)" "whole run (to exit)" "cpu (user+system)"
for c in "${cases[@]}"; do
  IFS='|' read -r name _ _ <<<"$c"
  printf '%-18s %-25s %-25s %-25s %-25s\n' "$name" "$(summary "$name" sign-in_screen_shown 3)" \
    "$(summary "$name" sign-in_screen_shown 4)" "$(summary "$name" whole 4)" "$(summary "$name" cpu 4)"
done
echo
echo "median of each traced step (ms from main)"
steps="$(awk '$2 != "whole" && $2 != "cpu" && !seen[$2]++ { print $2 }' "$work/results")"
printf '%-18s' database; for s in $steps; do printf ' %21s' "$s"; done; echo
for c in "${cases[@]}"; do
  IFS='|' read -r name _ _ <<<"$c"
  printf '%-18s' "$name"
  for s in $steps; do printf ' %21s' "$(summary "$name" "$s" 3 | awk '{ print $1 }')"; done
  echo
done
