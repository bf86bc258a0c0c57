#!/usr/bin/env bash
# Starts TAMZO under Xvfb with the demo restaurant, works it as a person would
# (touches on the screen) and saves screenshots: the splash, the sign-in screen
# signed out and signed in, the time clock's three panels, and TamzoSetup's
# four tabs, the order screen's panels and the open-price item window, a
# dine-in order through the seating chart, recall and the reprint screen, the
# printed guest check and kitchen ticket, the guest check setup window, and the
# panels of settlement, quick pay, voids and split checks, the manager screen and
# the backup and restore windows, the back office (and, drawn by the test programs, the
# keyboard window, TamzoSetup's cash drawer windows and the time clock's panels).
# Usage: scripts/screenshots.sh [OUTPUT_FOLDER]  (default build/screenshots)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/deps.sh"
"$top/scripts/build.sh"
build="${TAMZO_BUILD_DIR:-$top/build}"
out="${1:-$build/screenshots}"
mkdir -p "$out"

work="$(mktemp -d /tmp/tamzo-shots.XXXXXX)"
export TAMZO_CONFIG_DIR="$work/config" TAMZO_HOME="$work/server"
admin="$build/apps/tamzo-admin/tamzo-admin"
"$admin" setting 'Software\KELDO\TAMZOPOS\POS\DB' 'DB ROLE' 0
for p in slipPrinter PRINTER_A PRINTER_B PRINTER_C PRINTER_D; do
  "$admin" setting 'Software\KELDO\TAMZOPOS\POS\PRINTERS' "$p" spool
done
"$admin" init "$TAMZO_HOME" --demo >/dev/null

display=":$(( 90 + RANDOM % 100 ))"
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

shot() { sleep "${2:-1}"; import -window root "$out/$1.png"; echo "$out/$1.png"; }
# A person's pace: the touch guard passes over a touch on a button that
# appeared less than 350 ms before.
tap() { xdotool mousemove "$1" "$2" click 1; sleep 0.45; }
# The sign-in pad's keys (design coordinates at 800 x 600).
key() {
  case "$1" in
    1) tap 517 172 ;; 2) tap 619 172 ;; 3) tap 721 172 ;;
    4) tap 517 284 ;; 5) tap 619 284 ;; 6) tap 721 284 ;;
    7) tap 517 395 ;; 8) tap 619 395 ;; 9) tap 721 395 ;;
    0) tap 619 506 ;; enter) tap 721 506 ;;
  esac
}

if pgrep -x TAMZO >/dev/null; then
  echo "TAMZO is already running on this machine (one instance per machine): close it first." >&2
  exit 1
fi
TAMZO_SPLASH_MIN_MS=2500 "$build/apps/TAMZO/TAMZO" 2>"$work/tamzo.log" &
pids+=($!)
shot 01-splash 1.2
shot 02-sign-in 2.5
for d in 1 0 0 0 1; do key "$d"; done
key enter
shot 03-signed-in-manager
tap 305 228                       # Time Clock
shot 04-time-clock-status
tap 135 235                       # View Schedule
shot 05-time-clock-schedule
tap 135 333                       # View Time Card
shot 06-time-clock-time-card
tap 135 537                       # Close (signed out again)
for d in 1 0 0 0 1; do key "$d"; done
key enter
tap 108 111                       # Quick Serve: the order screen
shot 08-order-screen 1.5
tap 308 92                        # Buffalo Wings
tap 496 92                        # Loaded Nachos
tap 528 402                       # Burgers
shot 09-order-burgers 0.8
xdotool key Escape 2>/dev/null || true
kill "${pids[0]}" 2>/dev/null || true
sleep 1
TAMZO_SPLASH_MIN_MS=0 "$build/apps/TAMZO/TAMZO" 2>>"$work/tamzo.log" &
pids[0]=$!
sleep 2.5
for d in 4 0 0 0 4; do key "$d"; done
key enter
shot 07-signed-in-cashier
kill "${pids[0]}" 2>/dev/null || true

# TamzoSetup: one screenshot per tab, each tab touched on its header.
"$build/apps/TamzoSetup/TamzoSetup" 2>>"$work/tamzo.log" &
pids+=($!)
sleep 2
n=1
for x in 56 140 238 350; do
  tap "$x" 68
  shot "1${n}-setup-tab-$n" 0.5
  n=$((n + 1))
done
kill "${pids[-1]}" 2>/dev/null || true
sleep 1

# A dine-in order from the seating chart to the kitchen, then recalled,
# extended and finished again; the reprint screen; the printouts.
TAMZO_SPLASH_MIN_MS=0 "$build/apps/TAMZO/TAMZO" 2>>"$work/tamzo.log" &
pids+=($!)
sleep 2.5
signin() { for d in 1 0 0 0 1; do key "$d"; done; key enter; sleep 0.5; }
signin
tap 108 39                        # Dine In: the seating chart
shot 20-seating-chart 1
tap 688 233                       # table 12
tap 528 402; tap 309 92           # Burgers, Classic Burger: its modifiers
tap 528 106; tap 427 198; tap 706 554
tap 528 452; tap 309 92           # Beverages, Coke
tap 421 452; tap 497 92           # Desserts, Apple Pie
shot 21-dine-in-order 0.5
tap 687 560                       # FINISH ORDER
sleep 1
signin
tap 108 39
tap 723 33                        # show busy tables
shot 22-seating-chart-busy 0.8
tap 723 541                       # Cancel
sleep 0.5
signin
tap 108 371                       # Recall: the open-check list
shot 23-open-check-list 1
tap 507 176                       # Details of check 1
shot 24-check-details 0.6
tap 491 521                       # Accept: recalled, lines red
tap 309 92                        # one more item
shot 25-recalled-check 0.5
tap 687 560                       # finished again: only the new item to the kitchen
sleep 1
signin
tap 108 515                       # the reprint screen
shot 26-reprint 1
tap 673 543
kill "${pids[-1]}" 2>/dev/null || true
spool="$TAMZO_HOME/SPOOL"
if command -v pdftoppm >/dev/null; then
  first() { ls "$spool/$1"/*.pdf 2>/dev/null | head -1; }
  [ -n "$(first slipPrinter)" ] && pdftoppm -png -r 110 -singlefile "$(first slipPrinter)" "$out/27-printed-guest-check"
  [ -n "$(first PRINTER_A)" ] && pdftoppm -png -r 110 -singlefile "$(first PRINTER_A)" "$out/28-printed-kitchen-ticket"
fi

# The back office from the manager's "Back Office" start button: the shell
# with the tip of the day and Quickview.
TAMZO_SPLASH_MIN_MS=0 "$build/apps/TAMZO/TAMZO" 2>>"$work/tamzo.log" &
pids+=($!)
sleep 2.5
signin
tap 501 552                       # Back Office
shot 30-back-office 1.5
kill "${pids[-1]}" 2>/dev/null || true
sleep 1

# Pictures the test programs draw from test data: their tests named
# "Screenshots" (left out of the test suite) write into TAMZO_SCREENSHOTS. The
# order screen's panels and the open-price item window (modifier pages,
# instructions, the drink rule, order details, both panels of the open-price
# window), the keyboard window, the guest check setup window, every panel of
# settlement, quick pay, voids and split checks, the manager screen's panels,
# the backup and restore windows, the cash drawer windows of TamzoSetup, the
# time clock's panels, the caller-ID window's tabs and the back office with
# its tip of the day, Quickview and own windows.
export TAMZO_SCREENSHOTS="$out"
for t in orders_ui/tamzo_orders_ui_tests orders_misc/tamzo_orders_misc_tests receipts_ui/tamzo_receipts_ui_tests \
         payment_ui/tamzo_payment_ui_tests manager_ui/tamzo_manager_ui_tests backup_ui/tamzo_backup_ui_tests \
         setup/tamzo_setup_tests signin/tamzo_signin_tests callerid/tamzo_callerid_tests \
         backoffice/tamzo_backoffice_tests; do
  QT_QPA_PLATFORM=offscreen "$build/tests/$t" --gtest_filter='*.Screenshots*:-*/PostgreSQL' >"$work/shots.log" 2>&1 ||
    { cat "$work/shots.log" >&2; echo "pictures of $t failed" >&2; exit 1; }
done
echo "Screenshots in $out"
