#!/usr/bin/env bash
# Checks the transcript runner itself: a table of small transcripts, each with the outcome it
# must have: "pass", "fail N..." (the runner reports exactly the steps on lines N... as not
# matching, and exits with 1) or "malformed" (the runner refuses the transcript, exit 2).
# The failing cases show that stdin blocks, file blocks, escapes, line ends, "...", includes
# and the visible trailing blank each detect a wrong output rather than accept anything.
#   transcript_runner_test.sh RUNNER ZORVANE
set -uo pipefail
runner=$1
zorvane=$2
work=$(mktemp -d /tmp/zorvane-runner-test-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
count=0

# check NAME WANT: the transcript is read from stdin.
check() {
  local name=$1 want=$2 file="$work/$1.t" status reported
  cat > "$file"
  count=$((count + 1))
  "$runner" "$file" "$zorvane" "$work" "$work" > "$work/out" 2>&1
  status=$?
  reported=$(grep -o "^$file:[0-9]*: \\$" "$work/out" | sed "s|^$file:\\([0-9]*\\): \\$|\\1|" | tr '\n' ' ' | sed 's/ $//')
  case $want in
    pass) [ "$status" -eq 0 ] && return ;;
    malformed) [ "$status" -eq 2 ] && [ -z "$reported" ] && return ;;
    fail\ *) [ "$status" -eq 1 ] && [ "$reported" = "${want#fail }" ] && return ;;
  esac
  failures=$((failures + 1))
  echo "case $name: wanted '$want', the runner exited with $status, reporting steps '$reported':"
  sed 's/^/    /' "$work/out"
}

printf 'the included line\n...\n# a comment\n@include inner.txt\n' > "$work/outer.txt"
printf 'last\n' > "$work/inner.txt"

# --- transcripts that must pass
check stdin_crlf pass <<'T'
# A stdin block ends its lines in CR LF by default.
$ od -An -tx1
< stdin
| ab
 61 62 0d 0a
T
check stdin_lf_no_final_end pass <<'T'
# lf ends lines in LF; \c leaves the last line end out.
$ od -An -tx1
< stdin lf
| a
| b\c
 61 0a 62
T
check escapes pass <<'T'
# Every escape, in a raw block.
$ od -An -tx1
< stdin raw
| \x1A\x80\xff\\\t\e\r\n
|
| x
 1a 80 ff 5c 09 1b 0d 0a 78
T
check file_in_folder pass <<'T'
# A file block makes its folder, and an empty data line is a line end of its own.
< file d/T.BAT
| @echo off
|
| x\c
$ od -An -tx1 -w64 d/T.BAT
 40 65 63 68 6f 20 6f 66 66 0d 0a 0d 0a 78
T
check empty_file_and_input pass <<'T'
# A block with no lines is an empty file; without a stdin block the input is empty.
< file E.TXT raw
$ wc -c < E.TXT
0
$ wc -c
0
T
check file_rewritten_between_steps pass <<'T'
# Each file block is written just before its own step.
< file A raw
| one
$ cat A; echo
one
< file A raw
| two
$ cat A; echo
two
T
check elision pass <<'T'
# "..." takes any number of lines, none included.
$ seq 1 10
1
...
10
$ printf 'a\nb\n'
a
...
b
$ seq 1 3
...
T
check include pass <<'T'
# An include brings in expected lines, nested includes too.
$ printf 'the included line\nx\ny\nlast\n'
@include outer.txt
T
check visible_blanks pass <<'T'
# ␣ at the end of a text or ~ line is a blank.
$ printf 'x  \n(Y/N)? \n'
x␣␣
~ \(Y/N\)\?␣
T
check exit_status pass <<'T'
# The exit status is checked with the output.
$ echo gone; exit 3
gone
? exit 3
T

# --- transcripts that must fail, at the steps named
check stdin_wrong_bytes "fail 2" <<'T'
# The CR of the line end is there.
$ od -An -tx1
< stdin
| ab
 61 62 0a
T
check file_line_end "fail 4" <<'T'
# lf gives LF, not CR LF.
< file L.TXT lf
| a
$ od -An -tx1 L.TXT
 61 0d 0a
T
check no_final_line_end "fail 2" <<'T'
# \c leaves the line end out.
$ od -An -tx1
< stdin
| ab\c
 61 62 0d 0a
T
check elision_keeps_ends "fail 2 6" <<'T'
# "..." does not hide a wrong last or first line.
$ seq 1 5
1
...
6
$ seq 1 5
2
...
T
check include_mismatch "fail 2" <<'T'
# The included lines are checked like the others.
$ printf 'the included line\nx\nnot last\n'
@include outer.txt
T
check blanks_are_checked "fail 2 4 6" <<'T'
# A missing, a surplus and a present trailing blank are all seen.
$ printf 'x \n'
x
$ printf 'x \n'
x␣␣
$ printf 'x\n'
x␣
T
check only_failing_step "fail 4" <<'T'
# Of two steps only the wrong one is reported, and a wrong exit status fails a step.
$ echo right
right
$ echo right; exit 1
right
T

# --- transcripts the runner refuses
# An invisible trailing blank (written with printf, so that no editor takes it away).
check trailing_blank malformed < <(printf '# An invisible trailing blank.\n$ echo "x "\nx \n')
check unknown_escape malformed <<'T'
# \q is no escape.
$ cat
< stdin
| \q
T
check short_hex malformed <<'T'
# \x wants two digits.
$ cat
< stdin
| \x1
T
check misplaced_line_end malformed <<'T'
# \c only at the end.
$ cat
< stdin
| a\cb
T
check file_outside_tmp malformed <<'T'
# A file block stays in @TMP@.
< file ../x
| a
$ true
T
check absolute_file malformed <<'T'
# A file block's name is relative.
< file /tmp/x
| a
$ true
T
check file_without_command malformed <<'T'
# A file block needs a command after it.
$ true
< file x
| a
T
check late_stdin malformed <<'T'
# A stdin block stands right after its command.
$ cat
x
< stdin
| x
T
check unknown_block malformed <<'T'
# Only stdin and file blocks.
$ true
< input
T
check bad_line_end malformed <<'T'
# Line ends are crlf, lf or raw.
$ cat
< stdin dos
| x
T
check bad_data_line malformed <<'T'
# A data line is "| TEXT".
$ cat
< stdin
|x
T
check missing_include malformed <<'T'
# An include names a file that is there.
$ true
@include nowhere.txt
T
check no_commands malformed <<'T'
# Nothing to run.
T

if [ "$failures" -ne 0 ]; then
  echo "$failures of $count runner cases went wrong"
  exit 1
fi
echo "all $count runner cases as expected"
