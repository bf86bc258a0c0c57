#!/usr/bin/env bash
# A throw-away PostgreSQL cluster on a loopback port in a temporary folder.
#   source scripts/pg-cluster.sh; pg_cluster_start; …; pg_cluster_stop
# pg_cluster_start exports TAMZO_TEST_PG (a connection text for the maintenance
# database, as the superuser) and PG_CLUSTER_DIR.

pg_bin() {
  local v
  for v in /usr/lib/postgresql/*/bin; do [ -x "$v/initdb" ] && { echo "$v"; return; }; done
  command -v initdb >/dev/null && dirname "$(command -v initdb)"
}

pg_cluster_start() {
  local bin; bin="$(pg_bin)"
  if [ -z "$bin" ]; then echo "PostgreSQL server programs not found" >&2; return 1; fi
  PG_CLUSTER_DIR="$(mktemp -d /tmp/tamzo-pg.XXXXXX)"
  export PG_CLUSTER_DIR
  local runas=()
  # The server refuses to run as root: run it as the postgres account.
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres: "$PG_CLUSTER_DIR"
    runas=(runuser -u postgres --)
  fi
  local port
  port=$(( 20000 + RANDOM % 20000 ))
  "${runas[@]}" "$bin/initdb" -D "$PG_CLUSTER_DIR/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >/dev/null || return 1
  "${runas[@]}" "$bin/pg_ctl" -D "$PG_CLUSTER_DIR/data" -l "$PG_CLUSTER_DIR/log" -w -t 60 \
     -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$PG_CLUSTER_DIR -c fsync=${PG_FSYNC:-off} -c synchronous_commit=${PG_SYNC_COMMIT:-off} -c full_page_writes=off -c max_connections=200" \
     start >/dev/null || { cat "$PG_CLUSTER_DIR/log" >&2; return 1; }
  export PG_CLUSTER_PORT=$port
  export TAMZO_TEST_PG="host=127.0.0.1 port=$port user=postgres dbname=postgres"
  PG_CLUSTER_RUNAS="${runas[*]}"
  export PG_CLUSTER_RUNAS
}

pg_cluster_stop() {
  [ -n "${PG_CLUSTER_DIR:-}" ] || return 0
  local bin; bin="$(pg_bin)"
  ${PG_CLUSTER_RUNAS:-} "$bin/pg_ctl" -D "$PG_CLUSTER_DIR/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$PG_CLUSTER_DIR"
  unset PG_CLUSTER_DIR TAMZO_TEST_PG
}
