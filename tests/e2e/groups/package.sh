# shellcheck shell=bash
# The package as a Windows user meets it: the help pages shipped beside the
# controller, a page that nothing opens, and the window's picture.
# As a standard user, whose Windows folder is read-only.

# shellcheck disable=SC2034  # read by run_group.sh
E2E_STANDARD_USER=1

group_setup() {
  e2e_start_english_controller
  e2e_ready_notepad
}

before_each() {
  dismiss_dialogs
  given_defaults
}

SOURCE_ROOT=$E2E_SOURCE_DIR/../..

# Help opens the page of the web folder beside TALVOR.exe. (Download Rates
# downloads; it offers the rates page only when that fails: download.sh.)
# What opens a web page is, for this case, a command that copies the page
# it is given to a known place, so the page opened can be compared.
# (This prefix has no program for .htm files of its own.)
case_help_opens_the_shipped_pages() {
  local opened=$E2E_PREFIX/drive_c/kbx-opened.htm had_htm=0
  e2e_wine reg query 'HKCR\.htm' >/dev/null 2>&1 && had_htm=1
  [ "$had_htm" = 0 ] || e2e_log "e2e: the prefix opens .htm files itself; left as it is"
  mkdir -p "$E2E_BIN/web"
  cp "$SOURCE_ROOT/web/index.htm" "$E2E_BIN/web/"
  if [ "$had_htm" = 0 ]; then
    e2e_wine reg add 'HKCR\.htm' /ve /d KbxTestPage /f >/dev/null 2>&1 &&
      e2e_wine reg add 'HKCR\KbxTestPage\shell\open\command' /ve \
        /d 'C:\windows\system32\cmd.exe /c copy "%1" C:\kbx-opened.htm' /f >/dev/null 2>&1 ||
      fail "cannot set the page opener"
  fi
  local problems=() _
  rm -f "$opened"
  probe post "$IDM_HELP" >/dev/null || fail "cannot post Help"
  for _ in $(seq 100); do
    [ -s "$opened" ] && break
    sleep 0.1
  done
  cmp -s "$opened" "$SOURCE_ROOT/web/index.htm" || problems+=("Help did not open web/index.htm")
  rm -rf "$E2E_BIN/web" "$opened"
  if [ "$had_htm" = 0 ]; then
    e2e_wine reg delete 'HKCR\.htm' /f >/dev/null 2>&1
    e2e_wine reg delete 'HKCR\KbxTestPage' /f >/dev/null 2>&1
  fi
  [ ${#problems[@]} -eq 0 ] || fail "${problems[*]}"
}

# A fresh prefix opens no .htm file: Help then says so, in a message box
# owned by the controller's window, with the page's full path, and does not
# fall back on the site.
case_page_that_nothing_opens_is_told() {
  e2e_wine reg query 'HKCR\.htm' >/dev/null 2>&1 && fail "the prefix opens .htm files itself"
  mkdir -p "$E2E_BIN/web"
  cp "$SOURCE_ROOT/web/index.htm" "$E2E_BIN/web/"
  local text owner page
  # As the probe prints it: each backslash doubled.
  page=$(printf 'Z:%s/web/index.htm' "$E2E_BIN" | sed 's|/|\\\\|g')
  probe post "$IDM_HELP" >/dev/null || fail "cannot post Help"
  text=$(probe dialog-text KAMBRELIX 10000) || { rm -rf "$E2E_BIN/web"; fail "no message box"; }
  owner=$(probe window-owner '#32770' KAMBRELIX)
  answer_box Return
  rm -rf "$E2E_BIN/web"
  [ "$text" = "No program on this computer opened the page.\\rOpen it yourself: $page" ] ||
    fail "the message reads '$text', expected the path $page"
  [ "$owner" = "class=KAMBRELIX title=KAMBRELIX 3.1" ] || fail "the message box's owner is '$owner'"
}

# The shown window: the client area beyond the picture's 320 x 182 pixels
# (to its right and below it) has the picture's blue, not a white strip.
case_window_outside_the_picture_is_its_background() {
  probe post-window KAMBRELIX '' "$ICON_MESSAGE" 0 0x203 >/dev/null
  probe wait-visible KAMBRELIX "" 5000 >/dev/null || fail "the controller's window does not open"
  local l r b shot=$E2E_RUN/window.png x y colour problems=()
  read -r l _ r b <<<"$(probe window-rect KAMBRELIX)"
  sleep 0.5
  e2e_screenshot "$shot"
  # Inside the frame, at the bottom right and the bottom left of the client.
  for x in $((r - 6)) $((l + 10)); do
    y=$((b - 6))
    colour=$(convert "$shot" -format "%[pixel:p{$x,$y}]" info:)
    [ "$colour" = 'srgb(0,51,153)' ] || problems+=("$x,$y is $colour")
  done
  probe post-window KAMBRELIX '' 0x112 0xF020 0 >/dev/null  # minimised: back to the tray
  [ ${#problems[@]} -eq 0 ] || fail "outside the picture: ${problems[*]}"
}

