#!/usr/bin/env bash
# A short demonstration without a display: the built TALVOR.exe and
# MERVINTA.dll under Wine in a virtual X server, an amount typed into Notepad
# and the euro key pressed as a user would. Prints what Notepad held before
# and after the key and saves a picture of the desktop before it and after it,
# side by side. Builds nothing: run scripts/build (or scripts/run) first.
#
# Wine prefix: build/wineprefix (its own: run_controller.sh has another);
# the rest (logs, locale, the picture) in build/demo.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# Where the binaries and the run's files are; other places only for trying
# the scripts out beside a build of one's own.
build=${KAMBRELIX_WIN32_BUILD:-$root/build/win32}
outdir=${KAMBRELIX_RUN_DIR:-$root/build}
E2E_PREFIX_DIR=$outdir/wineprefix
E2E_LOCALES=(en_US)
. "$here/lib.sh"

for file in TALVOR.exe MERVINTA.dll kbx_probe.exe; do
  [ -f "$build/$file" ] || e2e_die "$build/$file is missing: run scripts/build first"
done

e2e_paths "$outdir/demo" "$build/TALVOR.exe" "$build/MERVINTA.dll" "$build/kbx_probe.exe"
e2e_lock
e2e_install_binaries
e2e_session

# An English system whose decimal separator is the comma: French Franc into
# euro, the End key, results with a decimal comma.
e2e_lang en_US
e2e_set_decimal ,
echo "Starting TALVOR.exe (it lives as an icon in the notification area) and Notepad..."
e2e_start_talvor 0x23
e2e_start_notepad
# Below the place where the controller's window opens, so the picture shows both.
probe move-window Notepad 20 240 560 300 >/dev/null
e2e_activate_notepad || e2e_die "cannot activate Notepad"
e2e_numlock_on

echo "Settings published by the controller:"
probe block | grep -E '^(ConversionCode|EuroKey|DecimalKey|Scale|Rate)=' | sed 's/^/  /'

# What a user types: a few words, an amount, then the euro key.
probe set-notepad-text '' >/dev/null
xdotool type --delay 40 'Price in francs: '
keys 1 0 0
probe wait-notepad-text 'Price in francs: 100' 10000 >/dev/null ||
  e2e_die "Notepad holds '$(probe notepad-text)' instead of the typed amount"
before=$(probe notepad-text)
shot_before=$E2E_WORK/before.png
e2e_screenshot "$shot_before" || shot_before=''
keys End
after=$(probe wait-notepad-text 'Price in francs: 15,24' 10000)
status=$?

echo "Notepad before the euro key: $before"
echo "Notepad after the euro key:  $after"

# Open the controller's window as a user would: a double click on its flag
# in the desktop's notification area (the right end of the taskbar).
xdotool mousemove 789 590 click --repeat 2 --delay 80 1
probe wait-visible KAMBRELIX "" 5000 >/dev/null 2>&1 || echo "(the controller's window did not open)"

# The desktop before the euro key (left) and after it (right), with the
# controller's window open.
picture=$E2E_WORK/kambrelix-demo.png
if e2e_screenshot "$E2E_WORK/after.png" && [ -n "$shot_before" ] &&
  convert "$shot_before" "$E2E_WORK/after.png" +append "$picture" 2>/dev/null; then
  echo "Picture of the desktop before and after the euro key: $picture"
else
  echo "(no picture: ImageMagick failed)"
fi

probe post "$IDM_QUIT" >/dev/null 2>&1
probe wait-no-window KAMBRELIX "" 10000 >/dev/null 2>&1
if [ $status -eq 0 ]; then
  echo "100 French francs became 15,24 euro in place."
else
  echo "The conversion did not come out as expected (15,24)." >&2
fi
exit $status
