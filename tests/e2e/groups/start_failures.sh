# shellcheck shell=bash
# Start-up that cannot work says so: a controller without its library
# beside it, or beside a library of another build, shows one message box,
# starts nothing and ends with code 1. As a standard user.

# shellcheck disable=SC2034  # read by run_group.sh
E2E_STANDARD_USER=1

group_setup() {
  e2e_lang en_US
  e2e_set_decimal ,
}

before_each() {
  dismiss_dialogs
}

START_FAILED='The euro converter could not start: '
REINSTALL='\rInstall KAMBRELIX again.'

# folder_with FOLDER FILE...: a fresh folder holding copies of those files
# of the work's bin folder.
folder_with() {
  local folder=$E2E_WORK/$1 file
  shift
  rm -rf "$folder"
  mkdir -p "$folder"
  for file in "$@"; do cp "$E2E_BIN/$file" "$folder/" || fail "cannot copy $file"; done
}

# expect_start_refused EXE TEXT: EXE started shows TEXT in an ownerless box,
# and, once that is answered, has ended with code 1 leaving no window and no
# block.
expect_start_refused() {
  e2e_wine_bg "$E2E_LOGS/refused.log" "$1"
  local pid=$E2E_LAST_PID text
  text=$(probe dialog-text KAMBRELIX 20000) || fail "no message box: $(cat "$E2E_LOGS/refused.log")"
  [ "$text" = "$2" ] || fail "the message box reads '$text', expected '$2'"
  answer_box Return
  wait_exit "$pid"
  [ "$E2E_EXIT_CODE" = 1 ] || fail "the controller ended with code $E2E_EXIT_CODE"
  probe wait-no-window KAMBRELIX "" 0 >/dev/null || fail "the controller's window is there"
  expect_no_block
}

case_missing_library_is_told() {
  folder_with alone TALVOR.exe
  expect_start_refused "$E2E_WORK/alone/TALVOR.exe" \
    "${START_FAILED}its library MERVINTA.dll is missing: it belongs in the folder of TALVOR.exe.$REINSTALL"
}

# The library's build mark changed, as another build's would be; a library
# without any mark (from before marks) is refused the same way.
case_library_of_another_build_is_told() {
  folder_with other TALVOR.exe MERVINTA.dll
  local id header
  header=$(dirname "$E2E_TALVOR_SOURCE")/generated/kambrelix_build_id.h
  id=$(sed -n 's/^#define KAMBRELIX_BUILD_ID "\(.*\)"$/\1/p' "$header")
  [ ${#id} = 16 ] || fail "no build id in $header"
  python3 - "$E2E_WORK/other/MERVINTA.dll" "$id" <<'PY' || fail "no build mark in MERVINTA.dll"
import sys
path, mark = sys.argv[1], sys.argv[2].encode()
data = open(path, "rb").read()
assert data.count(mark) == 1
open(path, "wb").write(data.replace(mark, b"0123456789abcdef"))
PY
  expect_start_refused "$E2E_WORK/other/TALVOR.exe" \
    "${START_FAILED}MERVINTA.dll beside it is of another version of KAMBRELIX; all its files must be of one version.$REINSTALL"
}
