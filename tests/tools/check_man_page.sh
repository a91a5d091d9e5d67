#!/usr/bin/env bash
# The man page and --help agree: the same host options, the exit statuses --help names,
# and the terminal's own keys.
#   check_man_page.sh ZORVANE MAN_PAGE
set -euo pipefail
zorvane="$1"
page="$2"
help="$("$zorvane" --help)"
# The page's text with roff's escaped dashes and backslashes as they print.
text="$(sed -e 's/\\-/-/g' -e 's/\\e/\\/g' "$page")"
options() { grep -oE -- '(^|[^A-Za-z0-9-])--?[a-z][a-z-]*' | grep -oE -- '--?[a-z][a-z-]*' | grep -vE '^-[a-z]{2,}' | sort -u; }
help_options="$(printf '%s\n' "$help" | options)"
page_options="$(printf '%s\n' "$text" | options)"
status=0
if [ "$help_options" != "$page_options" ]; then
  echo "options differ (< --help, > man page):"
  diff <(printf '%s\n' "$help_options") <(printf '%s\n' "$page_options") || true
  status=1
fi
for code in $(printf '%s\n' "$help" | grep -oE '\b1[0-9]{2}\b' | sort -u); do
  grep -qw -- "$code" <<<"$text" || { echo "exit status $code is not in the man page"; status=1; }
done
for key in 'Ctrl-]' 'Ctrl-\ b' 'Ctrl-\ a' 'Ctrl-\ c' 'Ctrl-\ s' 'Ctrl-\ Ctrl-\' 'Ctrl-\ ]'; do
  grep -qF -- "$key" <<<"$text" || { echo "the key $key is not in the man page"; status=1; }
done
exit $status
