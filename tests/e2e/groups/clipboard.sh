# shellcheck shell=bash
# The euro key with nothing typed: the selection, or the text already on the
# clipboard, is converted and typed at the caret; with no text at all the
# key reaches Notepad as usual.

group_setup() {
  e2e_start_english_controller
  e2e_ready_notepad
}

before_each() {
  dismiss_dialogs
  given_defaults
  fresh_notepad
}

# A selected number is copied, converted and typed over the selection; the
# clipboard is empty afterwards.
case_selected_number_replaced() {
  probe clipboard-clear >/dev/null
  probe set-notepad-text 'Total 100 francs' >/dev/null
  probe notepad-select 6 9 >/dev/null
  keys End
  expect_text 'Total 15,24 francs'
  probe clipboard-text >/dev/null 2>&1 && fail "the clipboard still holds text: $(probe clipboard-text)"
  return 0
}

# Nothing selected: the number an earlier copy left is read (its grouping
# spaces and its line end as copied) and typed at the caret.
case_clipboard_text_typed_at_caret() {
  probe clipboard-set '1 234,56\r\n' >/dev/null
  probe set-notepad-text 'Sum: ' >/dev/null
  probe notepad-select 5 5 >/dev/null
  keys End
  expect_text 'Sum: 188,21'
}

# No text anywhere: End moves the caret to the end of the line, and what is
# typed next lands there; the text itself is unchanged.
case_nothing_lets_end_through() {
  probe clipboard-clear >/dev/null
  probe set-notepad-text 'abc' >/dev/null
  probe notepad-select 0 0 >/dev/null
  keys End x
  expect_text abcx
  expect_selection "4 4"
}
