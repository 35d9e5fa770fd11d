# shellcheck shell=bash
# The euro key with nothing typed: the number the user selected is read from
# the control and replaced, or the text already on the clipboard is typed at
# the caret; the clipboard keeps the user's text whatever comes of it, and
# anything else lets the key reach the editor as usual. Notepad's edit
# control and WordPad's rich edit control; the clipboard is read back after
# every case.

group_setup() {
  e2e_start_english_controller
  e2e_ready_notepad
}

before_each() {
  dismiss_dialogs
  given_defaults
  fresh_notepad
  probe clipboard-set KEEPME >/dev/null || fail "cannot set the clipboard"
}

# expect_clipboard [TEXT]: the clipboard holds exactly TEXT, or no text.
expect_clipboard() {
  local got
  if [ $# = 0 ]; then
    got=$(probe clipboard-text 2>/dev/null) && fail "the clipboard holds '$got', expected no text"
    return 0
  fi
  got=$(probe clipboard-text) || fail "the clipboard holds no text, expected '$1'"
  [ "$got" = "$1" ] || fail "the clipboard holds '$got', expected '$1'"
}

# given_text TEXT N: the editor holds TEXT with the caret before character N,
# put there by the program, not by the user.
given_text() {
  probe set-notepad-text "$1" >/dev/null || fail "no editor"
  probe notepad-select "$2" "$2" >/dev/null
}

# Runs first, while the user has made no selection in this Notepad yet: a
# field opened with its text selected (as regedit's Edit String box is) and
# End, the usual key to go to the end of it: End goes there and 5 follows.
case_selection_not_made_by_the_user() {
  probe set-notepad-text '100' >/dev/null
  probe notepad-select 0 3 >/dev/null
  keys End 5
  expect_text 1005
  expect_clipboard KEEPME
}

# A number the user selected (Shift with the arrows) is read from the
# control and replaced; the clipboard keeps its text.
case_selected_number_replaced() {
  given_text 'Total 100 francs' 9
  keys shift+Left shift+Left shift+Left End
  expect_text 'Total 15,24 francs'
  expect_clipboard KEEPME
}

# Selections that hold no amount: End acts as itself (the caret goes to the
# end of the line, where x lands) and the clipboard keeps its text.
case_selection_without_amount_lets_end_through() {
  local text
  for text in hello '12 34' '100%'; do
    given_text "$text" 0
    keys shift+End
    keys End x
    expect_text "${text}x"
    expect_clipboard KEEPME
  done
}

# Only the number is replaced: a space or a tab selected beside it stays.
case_blanks_around_the_number_stay() {
  given_text 'ab 250 cd' 3
  keys shift+Right shift+Right shift+Right shift+Right End
  expect_text 'ab 38,11 cd'
  given_text 'a\t100' 1
  keys shift+Right shift+Right shift+Right shift+Right End
  expect_text 'a\t15,24'
  expect_clipboard KEEPME
}

# Refused with a beep, text and clipboard unchanged: a selection that goes
# on to the next line, a number with three decimals, an amount in euro while
# francs are converted.
case_refused_selections_change_nothing() {
  given_text '100\r\nnext' 0
  keys shift+Down End
  expect_text '100\r\nnext'
  expect_selection '0 5'
  given_text '1,234' 0
  keys shift+End End
  expect_text '1,234'
  given_text '12,50 EUR' 0
  keys shift+End End
  expect_text '12,50 EUR'
  expect_clipboard KEEPME
}

# A selected amount naming the pair's own source currency converts.
case_amount_in_the_source_currency() {
  given_text '100 FRF' 0
  keys shift+End End
  expect_text '15,24'
  expect_clipboard KEEPME
}

# Nothing selected: the number an earlier copy left is read (its grouping
# spaces and its line end as copied), typed at the caret and used up.
case_clipboard_text_typed_at_caret() {
  probe clipboard-set '1 234,56\r\n' >/dev/null
  given_text 'Sum: ' 5
  keys End
  expect_text 'Sum: 188,21'
  expect_clipboard
}

# The clipboard's number is never typed where it would join a number on
# screen: after digits the capture could not take, or before a digit.
case_clipboard_number_never_joins_one_on_screen() {
  probe clipboard-set 100 >/dev/null
  type_amount 1,2,3 1 comma 2 comma 3
  keys End x
  expect_text 1,2,3x
  fresh_notepad
  type_amount 12 1 2
  keys Escape End x
  expect_text 12x
  given_text 'a 5' 2
  keys End x
  expect_text 'a 5x'
  expect_clipboard 100
}

# No text anywhere: End moves the caret to the end of the line, and what is
# typed next lands there; the text itself is unchanged.
case_nothing_lets_end_through() {
  probe clipboard-clear >/dev/null
  given_text abc 0
  keys End x
  expect_text abcx
  expect_selection "4 4"
}

# WordPad's rich edit control: a plain End with nothing selected leaves the
# clipboard alone, a selected number is replaced, and the clipboard is the
# user's text after both.
case_wordpad() {
  e2e_wine_bg "$E2E_LOGS/wordpad.log" 'C:\Program Files\Windows NT\Accessories\wordpad.exe'
  local wordpad=$E2E_LAST_PID
  probe wait-window WORDPADTOP "" 20000 >/dev/null || fail "WordPad did not appear"
  e2e_focus_desktop
  probe activate WORDPADTOP "" 10000 >/dev/null || fail "cannot activate WordPad"
  (
    export KBX_EDITOR=wordpad
    given_text 'Price 100' 9
    keys End
    expect_clipboard KEEPME
    keys shift+Left shift+Left shift+Left End
    expect_text 'Price 15,24'
    expect_clipboard KEEPME
  )
  local status=$?
  kill "$wordpad" 2>/dev/null
  e2e_activate_notepad
  return "$status"
}

# start_field copy|list: a window of the probe's with one control (see
# kbx_probe field), active; E2E_FIELD_PID is its process.
start_field() {
  e2e_wine_bg "$E2E_LOGS/field.log" "$E2E_PROBE" field "$1"
  E2E_FIELD_PID=$E2E_LAST_PID
  probe wait-window KBXFIELD "" 20000 >/dev/null || fail "the field did not appear"
  e2e_focus_desktop
  probe activate KBXFIELD "" 10000 >/dev/null || fail "cannot activate the field"
  # Keys reach it only with the X focus on its own X window, as for a dialog.
  local wid
  wid=$(xdotool search --name '^KBXFIELD$' 2>/dev/null | head -n1)
  if [ -n "$wid" ]; then xdotool windowfocus --sync "$wid" 2>/dev/null || true; fi
}

end_field() {
  probe close KBXFIELD >/dev/null 2>&1
  probe wait-no-window KBXFIELD "" 5000 >/dev/null 2>&1 || kill "$E2E_FIELD_PID" 2>/dev/null
  e2e_activate_notepad
}

# An edit control the hook cannot read: the selection is copied, and the
# clipboard holds the user's text again after every outcome; with nothing
# selected the clipboard's own number is typed at the caret and used up.
case_unreadable_field_puts_the_clipboard_back() {
  start_field copy
  (
    export KBX_EDITOR=field
    given_text 'Total 100 francs' 9
    keys shift+Left shift+Left shift+Left End
    expect_text 'Total 15,24 francs'
    expect_clipboard KEEPME
    given_text hello 0
    keys shift+End End x
    expect_text hellox
    expect_clipboard KEEPME
    given_text 'a 100 b' 1
    keys shift+Right shift+Right shift+Right shift+Right End
    expect_text 'a 100 b'
    expect_clipboard KEEPME
    probe clipboard-set 250 >/dev/null
    given_text 'x ' 2
    keys Escape space End
    expect_text 'x  38,11'
    expect_clipboard
  )
  local status=$?
  end_field
  return "$status"
}

# A clipboard that holds more than text cannot be put back exactly: there
# the window is not asked to copy, and End acts as itself.
case_clipboard_that_cannot_be_put_back() {
  start_field copy
  probe clipboard-set KEEPME KbxPicture >/dev/null || fail "cannot set the clipboard"
  (
    export KBX_EDITOR=field
    given_text 'Total 100 francs' 9
    keys shift+Left shift+Left shift+Left End x
    expect_text 'Total 100 francsx'
    expect_clipboard KEEPME
    probe clipboard-has KbxPicture >/dev/null || fail "the clipboard lost its own format"
  )
  local status=$?
  end_field
  return "$status"
}

# No caret, nothing edited: a list box gets End (its last item is
# selected) and the clipboard keeps its number.
case_list_without_caret_gets_end() {
  probe clipboard-set 250 >/dev/null
  start_field list
  keys End
  local got
  for _ in $(seq 50); do
    got=$(probe list-selection)
    [ "$got" = 2 ] && break
    sleep 0.1
  done
  end_field
  [ "$got" = 2 ] || fail "the list's selected item is $got, expected the last one (2)"
  expect_clipboard 250
}
