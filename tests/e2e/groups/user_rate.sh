# The user-defined rate dialog: a rate typed or read from eurorate.ini, with
# or without cents, in either direction, then converted in Notepad.
#
# No cases yet. Add them as case_* functions below; run_group.sh runs every
# case_* of this file in order and, while there is none, reports the group
# as skipped (exit 77). The dialog "BOITE_1" is a #32770 window: kbx_probe's
# wait-window, activate and dialog-text reach it, and xdotool types into it.

group_setup() {
  e2e_lang en_US
  e2e_set_decimal ,
  e2e_start_talvor 0x23
  e2e_start_notepad
  e2e_activate_notepad || e2e_die "cannot activate Notepad"
  e2e_numlock_on
}

before_each() {
  dismiss_dialogs
  given_defaults
  fresh_notepad
}
