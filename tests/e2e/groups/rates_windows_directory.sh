# shellcheck shell=bash
# The rates file that an administrator put in the Windows folder, where
# earlier versions kept it: read while the user has none of their own. Not as
# a standard user, who cannot put it there: the rate dialog's machinery is
# user_rate.sh's.

# shellcheck source=tests/e2e/groups/user_rate.sh
. "$E2E_SOURCE_DIR/groups/user_rate.sh"
# shellcheck disable=SC2034  # read by run_group.sh
E2E_STANDARD_USER=0

# This user's rates file is read when it exists, whatever the Windows
# directory holds; without it the Windows directory's file is read, as
# files users already have there keep working.
case_users_rates_file_before_the_windows_directorys() {
  write_rates_file --in "$E2E_WINDOWS_RATES_FILE" dollar=1.05 yen=150.25
  open_rate_dialog
  click_item "$IDC_DOLLAR"
  expect_entry 1.05
  write_rates_file dollar=1.0913
  click_item "$IDC_DOLLAR"
  expect_entry 1.0913
  click_item "$IDC_YEN"
  expect_message "$RATES_MISSING_TEXT" "$RATE_DIALOG_OWNER"
  expect_entry 1.0913
  click_item "$IDC_RATE_CANCEL"
  expect_rate_dialog_closed
}

