# shellcheck shell=bash
# Download Rates against a local server: the bank's daily file served by
# python3 -m http.server on the loopback address, which the controller is
# sent to by KAMBRELIX_TEST_RATES_ADDRESS (honoured for loopback only). The
# rates reach this user's rates file, with one message that says which; a
# server that is down, refuses, or serves something else leaves the old file
# as it was, says why and offers the rates page. As a standard user, whose
# Windows folder is read-only: the rates file goes where such a user may
# write.

# shellcheck disable=SC2034  # read by run_group.sh
E2E_STANDARD_USER=1

group_setup() {
  e2e_rates_files
  SERVED=$E2E_RUN/served
  mkdir -p "$SERVED"
  RATES_PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])') ||
    e2e_die "no free port"
  start_rates_server
  export KAMBRELIX_TEST_RATES_ADDRESS=http://127.0.0.1:$RATES_PORT/eurofxref-daily.xml
  e2e_start_english_controller
}

# Each case starts with the server up, serving nothing yet.
before_each() {
  dismiss_dialogs
  rm -f "$SERVED"/* "$E2E_USER_RATES_FILE"
  stop_rates_server
  start_rates_server
}

# The server's pid is kept in a file: the cases run in subshells.
start_rates_server() {
  python3 -u -m http.server "$RATES_PORT" --bind 127.0.0.1 --directory "$SERVED" >"$E2E_LOGS/http-server.log" 2>&1 &
  echo $! >"$E2E_RUN/rates-server.pid"
  echo $! >>"$E2E_RUN/pids"
  local _
  for _ in $(seq 50); do
    grep -q 'Serving HTTP' "$E2E_LOGS/http-server.log" 2>/dev/null && return 0
    sleep 0.1
  done
  e2e_die "the rates server did not start: $(cat "$E2E_LOGS/http-server.log")"
}

stop_rates_server() {
  local pid _
  pid=$(cat "$E2E_RUN/rates-server.pid" 2>/dev/null) || return 0
  kill "$pid" 2>/dev/null
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$E2E_RUN/rates-server.pid"
}

# expect_box TEXT: the controller's one message box, owned by its window,
# reads TEXT (as the probe prints it: \r, and each backslash doubled).
expect_box() {
  local text owner
  text=$(probe dialog-text KAMBRELIX 20000) || fail "no message box"
  [ "$text" = "$1" ] || fail "the message box reads '$text', expected '$1'"
  owner=$(probe window-owner '#32770' KAMBRELIX)
  [ "$owner" = "class=KAMBRELIX title=KAMBRELIX 3.1" ] || fail "the message box's owner is '$owner'"
}

# The text as the probe prints it: each backslash doubled.
escaped() { printf '%s' "${1//\\/\\\\}"; }

OLD_RATES=$'[NonEuropeanCurrencies]\r\ndollar=1.05\r\n'
FAILED_END='.\rYour rates file is unchanged.\r\rOpen the page that tells how to get the rates by hand?'

# The bank's XML: the file the rates tool writes from it, and the message
# with the date, the file and the four rates. Nothing in the Windows
# directory.
case_download_stores_the_rates() {
  cp "$E2E_SOURCE_DIR/../fixtures/ecb/daily.xml" "$SERVED/eurofxref-daily.xml"
  probe post "$IDM_DOWNLOAD_RATES" >/dev/null || fail "cannot post Download Rates"
  expect_box "The rates of 2031-05-07 are stored in $(escaped "$E2E_USER_RATES_WINDOWS_PATH"):\\r1 euro = 1.0913 US dollar\\r\
1 euro = 168.27 yen\\r1 euro = 1.4925 Canadian dollar\\r1 euro = 0.85417 pound"
  answer_box Return
  local tool=${E2E_EURORATE:-$(dirname "$E2E_TALVOR_SOURCE")/../native/tools/eurorate/eurorate}
  "$tool" "$SERVED/eurofxref-daily.xml" "$E2E_RUN/expected.ini" >/dev/null 2>&1 || fail "the rates tool failed"
  cmp -s "$E2E_USER_RATES_FILE" "$E2E_RUN/expected.ini" ||
    fail "the rates file is not the tool's: $(od -c "$E2E_USER_RATES_FILE" | head -n5)"
  [ ! -e "$E2E_WINDOWS_RATES_FILE" ] || fail "Download Rates wrote into the Windows directory"
  grep -q '"GET /eurofxref-daily.xml' "$E2E_LOGS/http-server.log" || fail "the server was not asked"
}

# failed_download_row SERVED_FILE ANSWER REASON: with SERVED_FILE served (or
# none), Download Rates fails with REASON, answered ANSWER; the old rates file
# stays as it was.
failed_download_row() {
  mkdir -p "$(dirname "$E2E_USER_RATES_FILE")"
  printf '%s' "$OLD_RATES" >"$E2E_USER_RATES_FILE"
  rm -f "$SERVED"/*
  [ -z "$1" ] || cp "$E2E_SOURCE_DIR/../fixtures/ecb/$1" "$SERVED/eurofxref-daily.xml"
  probe post "$IDM_DOWNLOAD_RATES" >/dev/null || fail "cannot post Download Rates"
  expect_box "Download Rates failed: $3$FAILED_END"
  # After Yes the next box may come at once: only No waits for the last.
  if [ "$2" = n ]; then
    answer_box n
  else
    activate_window KAMBRELIX || fail "cannot activate the box"
    keys "$2"
  fi
  printf '%s' "$OLD_RATES" >"$E2E_RUN/old.ini"
  cmp -s "$E2E_USER_RATES_FILE" "$E2E_RUN/old.ini" || fail "the old rates file changed"
}

# Refused (nothing served: 404), a web page, a file without a usable rate:
# each said, No opens nothing.
case_download_failures_leave_the_old_file() {
  each_row --after-failure dismiss_dialogs "downloads not refused" failed_download_row -- \
    "|n|127.0.0.1 refused the download (HTTP status 404)" \
    "rates_page.html|n|the file downloaded does not read as the bank's rates: a web page saved from the browser, \
not the bank's file: download the daily rates file itself (the zip with the CSV, or the XML) and give eurorate that" \
    "gbp_na.csv|n|the file downloaded lacks a usable rate: GBP (pound): the bank gives no rate (N/A)"
}

# With the server down: no connection. Yes offers the rates page, which in
# this prefix nothing opens: that is said too, with the page's path.
case_download_offline_offers_the_page() {
  stop_rates_server
  mkdir -p "$E2E_BIN/web"
  cp "$E2E_SOURCE_DIR/../../web/currency.htm" "$E2E_BIN/web/"
  (failed_download_row "" y "no connection to 127.0.0.1 (is this computer online?)")
  local status=$?
  if [ $status -eq 0 ]; then
    (
      local page="Z:${E2E_BIN//\//\\}\\web\\currency.htm" _ text=
      # The question's box goes first; then the page's comes.
      for _ in $(seq 100); do
        text=$(probe dialog-text KAMBRELIX 0 2>/dev/null) && [ "${text#No program}" != "$text" ] && break
        sleep 0.1
      done
      expect_box "No program on this computer opened the page.\\rOpen it yourself: $(escaped "$page")"
      # The X focus went with the question's window: keys reach the new box
      # once its own X window has it.
      local wid
      wid=$(xdotool search --name '^KAMBRELIX$' 2>/dev/null | tail -n1)
      [ -z "$wid" ] || xdotool windowfocus --sync "$wid" 2>/dev/null || true
      answer_box Return
    )
    status=$?
  fi
  rm -rf "$E2E_BIN/web"
  return $status
}

# A server that takes the connection and never answers: the download waits
# on its own thread, so the controller's window still answers at once, and
# a second Download Rates meanwhile starts nothing and shows nothing. When
# the connection breaks off, one message says so.
case_download_keeps_the_window_responsive() {
  stop_rates_server
  python3 -u -c '
import socket, sys
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", int(sys.argv[1])))
server.listen(5)
print("listening")
held = []
while True:
    connection, _ = server.accept()
    held.append(connection)
    print("accepted")
' "$RATES_PORT" >"$E2E_LOGS/stalling-server.log" 2>&1 &
  local stall=$! _ status=0
  echo "$stall" >>"$E2E_RUN/pids"
  (
    for _ in $(seq 50); do grep -q listening "$E2E_LOGS/stalling-server.log" && break; sleep 0.1; done
    probe post "$IDM_DOWNLOAD_RATES" >/dev/null || fail "cannot post Download Rates"
    for _ in $(seq 100); do grep -q accepted "$E2E_LOGS/stalling-server.log" && break; sleep 0.1; done
    grep -q accepted "$E2E_LOGS/stalling-server.log" || fail "the controller did not connect"
    probe responds KAMBRELIX 1000 >/dev/null || fail "the controller's window does not answer during the download"
    probe post "$IDM_DOWNLOAD_RATES" >/dev/null
    ! probe wait-window '#32770' KAMBRELIX 1000 >/dev/null 2>&1 || fail "a message box came while the download runs"
    [ "$(grep -c accepted "$E2E_LOGS/stalling-server.log")" = 1 ] || fail "a second download started"
  ) || status=$?
  kill "$stall" 2>/dev/null
  wait "$stall" 2>/dev/null
  if [ $status -eq 0 ]; then
    local text
    text=$(probe dialog-text KAMBRELIX 20000) || fail "no message once the connection broke off"
    [ "${text#Download Rates failed: }" != "$text" ] || fail "the message reads '$text'"
    answer_box n
    ! probe wait-window '#32770' KAMBRELIX 2000 >/dev/null 2>&1 || fail "a second message box came"
  fi
  return $status
}

# eurorate.exe, as a standard user, writes this user's rates file without an
# output named; the Windows directory, named, refuses it as Windows would.
case_eurorate_exe_as_a_standard_user() {
  local tool=${E2E_EURORATE_EXE:-$(dirname "$E2E_TALVOR_SOURCE")/eurorate.exe} code=0
  [ -f "$tool" ] || fail "no eurorate.exe at $tool"
  cp "$E2E_SOURCE_DIR/../fixtures/ecb/daily.xml" "$E2E_PREFIX/drive_c/daily.xml"
  e2e_wine "$tool" 'C:\daily.xml' >"$E2E_LOGS/eurorate-exe.log" 2>&1 ||
    fail "eurorate.exe failed: $(cat "$E2E_LOGS/eurorate-exe.log")"
  grep -q '^dollar=1.0913' "$E2E_USER_RATES_FILE" || fail "no rates in $E2E_USER_RATES_FILE"
  e2e_wine "$tool" 'C:\daily.xml' 'C:\windows\eurorate.ini' >"$E2E_LOGS/eurorate-exe-windows.log" 2>&1 || code=$?
  [ "$code" = 1 ] || fail "eurorate.exe into the Windows directory exited with $code"
  [ ! -e "$E2E_WINDOWS_RATES_FILE" ] || fail "a standard user wrote the Windows directory"
}
