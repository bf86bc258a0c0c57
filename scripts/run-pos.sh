#!/usr/bin/env bash
# Builds TAMZO and runs the POS. On a machine without a configuration yet, it
# becomes the server (DB ROLE "0") and gets the demo restaurant the first time.
# Installs missing Debian packages first.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/deps.sh"
"$top/scripts/build.sh"

build="${TAMZO_BUILD_DIR:-$top/build}"
admin="$build/apps/tamzo-admin/tamzo-admin"
key='Software\KELDO\TAMZOPOS\POS\DB'

if ! "$admin" setting "$key" "DB ROLE" >/dev/null 2>&1; then
  echo "No terminal configuration yet: this machine becomes the server."
  "$admin" setting "$key" "DB ROLE" 0
fi
role="$("$admin" setting "$key" "DB ROLE")"
engine="$("$admin" setting "$key" "DB ENGINE" 2>/dev/null || true)"
if [ "$role" = "0" ] && [ "${engine^^}" != "POSTGRESQL" ]; then
  home="${TAMZO_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/tamzo}"
  if [ ! -f "$home/DATA/POS.DBX" ]; then
    "$admin" init "$home" --demo
  fi
fi

# Without printers of its own, a fresh machine keeps each printout in a spool
# folder per printer (the receipt printer and the demo's kitchen printers).
pkey='Software\KELDO\TAMZOPOS\POS\PRINTERS'
if ! "$admin" setting "$pkey" "slipPrinter" >/dev/null 2>&1; then
  for p in slipPrinter PRINTER_A PRINTER_B PRINTER_C PRINTER_D; do
    "$admin" setting "$pkey" "$p" spool
  done
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: running on a virtual 800x600 screen (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 800x600x24" "$build/apps/TAMZO/TAMZO"
fi
exec "$build/apps/TAMZO/TAMZO"
