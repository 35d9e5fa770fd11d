#!/usr/bin/env bash
# Runs the built controller under Wine on the current display, with Notepad
# to type into. Defaults follow your system's language, as on Windows.
#
# Wine prefix: build/wineprefix-run (made on first use; the demonstration
# has its own, with its own decimal separator), with one 800x600 virtual
# desktop so that the hook reaches every Wine program. Quit with File, Quit
# in the controller's window (double-click the flag icon in the desktop's
# notification area to open it). Only the controller is ended by this
# script, and only through its own Quit: Notepad and whatever else runs in
# the prefix stay as they are, with their unsaved text.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# Where the binaries and the run's files are; other places only for trying
# the scripts out beside a build of one's own.
build=${KAMBRELIX_WIN32_BUILD:-$root/build/win32}
outdir=${KAMBRELIX_RUN_DIR:-$root/build}
E2E_PREFIX_DIR=$outdir/wineprefix-run
. "$here/lib.sh"
# Every program here runs under the user's own language, the probe too: Wine
# rewrites the prefix's decimal separator when a program starts under another.
probe() { wine "$E2E_PROBE" "$@"; }

[ -n "${DISPLAY:-}" ] || e2e_die "no DISPLAY: use tests/e2e/demo.sh for a run without one"
for file in TALVOR.exe MERVINTA.dll kbx_probe.exe; do
  [ -f "$build/$file" ] || e2e_die "$build/$file is missing: run scripts/build first"
done

e2e_paths "$outdir/run" "$build/TALVOR.exe" "$build/MERVINTA.dll" "$build/kbx_probe.exe"
e2e_lock
e2e_install_binaries
e2e_wine_env
e2e_ensure_prefix

# Ctrl+C ends the controller as File, Quit does, so its hook goes with it.
# shellcheck disable=SC2317  # called by the traps
quit_controller() {
  probe post "$IDM_QUIT" >/dev/null 2>&1 || true
}
trap 'quit_controller; exit 130' INT
trap 'quit_controller; exit 143' TERM

# The user's own language and decimal separator: no private locale here.
wine notepad >"$E2E_LOGS/notepad.log" 2>&1 &
probe wait-window Notepad "" 20000 >/dev/null || e2e_die "Notepad did not appear"
# Keypad digits of a result are typed only with Num Lock on, in X and in Wine.
e2e_activate_notepad >/dev/null 2>&1 || true
( e2e_numlock_on ) 2>/dev/null || echo "(Num Lock could not be turned on: keypad digits of results may not show)"
echo "TALVOR.exe runs in the notification area of the Wine desktop (the flag icon)."
echo "Type an amount in Notepad and press End; File, Quit in TALVOR's window ends the run."
wine "$E2E_TALVOR" >"$E2E_LOGS/talvor.log" 2>&1
code=$?
echo "TALVOR.exe ended with code $code; Notepad stays open until you close it."
exit $code
