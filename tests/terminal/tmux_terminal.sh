#!/usr/bin/env bash
# Runs zorvane's terminal back end on a real pseudo-terminal inside tmux: keys go in, the
# screen comes out, and the terminal's settings are the same afterwards (on a normal end,
# on the stop key (also for a PC halted with interrupts off), on SIGTERM and on SIGABRT). Exits 77 (skipped) when tmux is not installed.
set -u
ZORVANE=$1
GUEST=$2
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed (tools/deps.sh installs it)"
  exit 77
fi
work=$(mktemp -d)
sock=""
cleanup() {
  for s in "$work"/*.sock; do [ -S "$s" ] && tmux -S "$s" kill-server >/dev/null 2>&1; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0

fail() {
  echo "FAIL: $*"
  echo "--- screen"
  tmux -S "$sock" capture-pane -p -t run 2>/dev/null
  failures=$((failures + 1))
}

# Waits until the pane shows a line matching $1 (up to 15 s).
wait_for() {
  for _ in $(seq 150); do
    if tmux -S "$sock" capture-pane -p -t run 2>/dev/null | grep -q -- "$1"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# Starts the script $work/$1.sh in an 80x24 tmux session of its own server.
start() {
  sock="$work/$1.sock"
  tmux -S "$sock" -f /dev/null new-session -d -s run -x 80 -y 24 "bash $work/$1.sh"
}

# The program's run between two snapshots of the terminal settings.
wrap() {
  cat > "$work/$1.sh" <<SCRIPT
printf 'before the PC\n'
stty -g > "$work/$1.before"
$2
echo "status=\$?"
stty -g > "$work/$1.after"
echo DONE
sleep 60
SCRIPT
}

check_restored() {
  if ! cmp -s "$work/$1.before" "$work/$1.after"; then
    fail "$1: terminal settings differ after the run: $(cat "$work/$1.before") / $(cat "$work/$1.after")"
  fi
}

# 1. Keys in: a letter, an arrow, a function key, Alt and Ctrl combinations and Esc,
# decoded into BIOS codes.
wrap keys "'$ZORVANE' --drive C='$GUEST' --shell 'C:\\KEYS.COM'"
start keys
wait_for 'before the PC' || fail "keys: the shell did not start"
sleep 0.5
tmux -S "$sock" send-keys -t run a
wait_for '^0061 *$' || fail "keys: the first key was not shown"
sleep 0.1
[ "$(tmux -S "$sock" display-message -p -t run '#{cursor_x}')" = 5 ] ||
  fail "keys: the terminal's cursor is not where the BIOS cursor is (column 5)"
tmux -S "$sock" send-keys -t run Up F3 M-x C-Left
sleep 0.3
tmux -S "$sock" send-keys -t run Escape
if wait_for DONE; then
  screen=$(tmux -S "$sock" capture-pane -p -t run)
  grep -q '^before the PC$' <<<"$screen" || fail "keys: the lines before the PC are gone"
  grep -q '0061 0000 0048 0000 003D 0000 002D 0000 0073 001B\.' <<<"$screen" || fail "keys: wrong key codes"
  grep -q '^status=0$' <<<"$screen" || fail "keys: wrong exit status"
  check_restored keys
else
  fail "keys: the program did not end"
fi

# 1b. A paste: many more keys at once than the BIOS buffer holds, none lost.
wrap paste "'$ZORVANE' --drive C='$GUEST' --shell 'C:\\KEYS.COM'"
start paste
wait_for 'before the PC' || fail "paste: the shell did not start"
sleep 0.5
pasted=abcdefghijklmnopqrstuvwxyz0123456789
tmux -S "$sock" send-keys -t run -l "$pasted"
sleep 0.3
tmux -S "$sock" send-keys -t run Escape
if wait_for DONE; then
  want=$(for ((i = 0; i < ${#pasted}; i++)); do printf '00%02X ' "'${pasted:i:1}"; done)
  # Rows are compared without blanks: the terminal does not keep those at a row's end.
  got=$(tmux -S "$sock" capture-pane -p -t run | tr -d ' \n')
  grep -qF -- "$(tr -d ' ' <<<"$want")001B." <<<"$got" || fail "paste: keys were lost"
  check_restored paste
else
  fail "paste: the program did not end"
fi

# 2. Screen out: BIOS video output, colours, a direct video-memory write and code-page glyphs.
wrap video "'$ZORVANE' --drive C='$GUEST' --shell 'C:\\VIDEO.COM'"
start video
if wait_for DONE; then
  screen=$(tmux -S "$sock" capture-pane -p -t run)
  grep -q '^Z' <<<"$screen" || fail "video: the direct write to B800h is not shown"
  grep -q '^     AAA' <<<"$screen" || fail "video: INT 10h 09h output is not shown"
  grep -q '^          str' <<<"$screen" || fail "video: INT 10h 13h output is not shown"
  grep -q 'cell=1E41 cursor=0302 mode=5003 columns=0050 rows-1=0017 shape=0007' <<<"$screen" ||
    fail "video: wrong report (the screen is 80x24 here)"
  coloured=$(tmux -S "$sock" capture-pane -e -p -t run | grep 'AAA')
  grep -q $'\e\\[[0-9;]*44m' <<<"$coloured" || fail "video: AAA is not on a blue background"
  check_restored video
else
  fail "video: the program did not end"
fi

# 3. The stop key ends a program that waits for keys for ever, and a PC halted with
# interrupts off (which waits without the CPU).
# stop_key NAME PROGRAM READY: runs PROGRAM, waits for READY on the screen, sends Ctrl-].
stop_key() {
  wrap "$1" "'$ZORVANE' --drive C='$GUEST' --shell 'C:\\$2'"
  start "$1"
  wait_for "$3" || fail "$1: the program did not start"
  sleep 0.5
  tmux -S "$sock" send-keys -t run C-]
  if wait_for DONE; then
    screen=$(tmux -S "$sock" capture-pane -p -t run)
    grep -q 'stopped from the keyboard' <<<"$screen" || fail "$1: no message"
    check_restored "$1"
  else
    fail "$1: the PC did not stop"
  fi
}
stop_key stop KEYS.COM 'before the PC'
stop_key halted CLIHLT.COM 'halting with interrupts off'

# 4. SIGTERM while the PC waits for a key: the terminal is given back.
wrap term "'$ZORVANE' --drive C='$GUEST' --shell 'C:\\KEYS.COM' </dev/tty & echo \$! > '$work/pid'; wait \$!"
start term
wait_for 'before the PC' || fail "term: the shell did not start"
for _ in $(seq 50); do [ -s "$work/pid" ] && break; sleep 0.1; done
sleep 0.5
kill -TERM "$(cat "$work/pid")"
if wait_for DONE; then
  check_restored term
else
  fail "term: the PC did not end on SIGTERM"
fi

# 4b. SIGABRT from outside while the PC waits for a key (an abort that is not the CPU
# engine's): the terminal is given back as well.
wrap abort "ulimit -c 0; '$ZORVANE' --drive C='$GUEST' --shell 'C:\\KEYS.COM' </dev/tty & echo \$! > '$work/abort.pid'; wait \$!"
start abort
wait_for 'before the PC' || fail "abort: the shell did not start"
for _ in $(seq 50); do [ -s "$work/abort.pid" ] && break; sleep 0.1; done
sleep 0.5
kill -ABRT "$(cat "$work/abort.pid")"
if wait_for DONE; then
  check_restored abort
else
  fail "abort: the PC did not end on SIGABRT"
fi

# 5. The screen follows the terminal's size, within what the PC can hold (1x1 and 500
# columns included).
wrap size "'$ZORVANE' --drive C='$GUEST' --shell 'C:\\SIZE.COM'"
start size
wait_for 'before the PC' || fail "size: the shell did not start"
sleep 0.5
tmux -S "$sock" send-keys -t run x
wait_for '^80x24$' || fail "size: the screen is not 80x24 at first"
tmux -S "$sock" resize-window -t run -x 100 -y 30
sleep 0.5
tmux -S "$sock" send-keys -t run x
wait_for '^100x30$' || fail "size: the screen did not follow the terminal to 100x30"
# Sizes beyond what the BIOS data area and video memory hold are clamped.
tmux -S "$sock" resize-window -t run -x 1 -y 1
sleep 0.3
tmux -S "$sock" send-keys -t run x
sleep 0.3
tmux -S "$sock" resize-window -t run -x 500 -y 50
sleep 0.5
tmux -S "$sock" send-keys -t run x
wait_for '^255x50$' || fail "size: a 500-column terminal is not clamped to 255 columns"
tmux -S "$sock" send-keys -t run Escape
if wait_for DONE; then
  check_restored size
else
  fail "size: the program did not end"
fi

# 6. Output scrolls as a shell's does: every line reaches the terminal's scrollback, in order.
wrap lines "'$ZORVANE' --drive C='$GUEST' --shell 'C:\\LINES.COM'"
start lines
if wait_for DONE; then
  history=$(tmux -S "$sock" capture-pane -p -S -200 -t run | grep -E '^(line [0-9]+|before the PC)$')
  expected=$(printf 'before the PC\n'; seq 1 60 | sed 's/^/line /')
  [ "$history" = "$expected" ] || fail "lines: the scrollback does not hold the 60 lines in order"
  check_restored lines
else
  fail "lines: the program did not end"
fi

# 7. The command-line editor at the prompt, with the keys as terminals send them: xterm's
# CSI arrows and Home, the VT keypad's "ESC [ n ~" End, Insert and Delete, the application
# cursor keys' SS3 Up, the Linux console's "ESC [ [ C" F3, DEL for Backspace, Tab, Esc, and
# Ctrl-C, which clears the line in place.
mkdir -p "$work/drive" && : > "$work/drive/UNIQUE.TXT"
wrap editor "cd '$work/drive' && '$ZORVANE' --history none /K rem"
start editor
wait_for 'C:\\>' || fail "editor: no prompt"
keys() { tmux -S "$sock" send-keys -t run "$@"; sleep 0.15; }
keys -l 'echo wxyz'; keys -H 1b 5b 44 1b 5b 44; keys -l 1; keys -H 1b 5b 34 7e; keys -l 2; keys Enter
wait_for '^wx1yz2$' || fail "editor: Left (CSI D) and End (ESC [ 4 ~) did not edit the line"
keys -l 'echo gone'; keys C-c; keys -l 'echo back'; keys Enter
wait_for '^back$' || fail "editor: the line after Ctrl-C did not run"
keys -H 1b 4f 41; keys Escape; sleep 0.3; keys -H 1b 5b 5b 43; keys Enter
keys -l 'echo abc'; keys -H 1b 5b 48 1b 5b 32 7e; keys -l ECHO; keys Enter
keys -l 'echo un'; keys Tab; keys Enter
wait_for '^unique.txt$' || fail "editor: Tab did not complete the file name"
keys -l 'echo abx'; keys -H 7f; keys -l c; keys -H 1b 5b 44 1b 5b 33 7e; keys Enter
keys -l exit; keys Enter
if wait_for DONE; then
  screen=$(tmux -S "$sock" capture-pane -p -t run)
  expected=$(printf '%s\n' 'C:\>echo wx1yz2' wx1yz2 '' 'C:\>echo back' back '' 'C:\>echo wx1yz2' wx1yz2 '' \
    'C:\>ECHO abc' abc '' 'C:\>echo unique.txt' unique.txt '' 'C:\>echo ab' ab '' 'C:\>exit')
  [[ $screen == *"$expected"* ]] || fail "editor: the screen does not show the lines as edited"
  grep -q gone <<<"$screen" && fail "editor: Ctrl-C left the line on the screen"
  check_restored editor
else
  fail "editor: the shell did not end"
fi

# 8. A terminal resized while a line is edited: the line is shown again and edits go on.
wrap resize "'$ZORVANE' --history none /K rem"
start resize
wait_for 'C:\\>' || fail "resize: no prompt"
long=$(printf 'abcdefghij%.0s' 1 2 3 4 5 6)
keys -l "echo $long"; sleep 0.2
tmux -S "$sock" resize-window -t run -x 30 -y 10; sleep 0.4
keys Home; keys Right Right Right Right Right; keys -l '++'; keys End; keys -l '=='
tmux -S "$sock" resize-window -t run -x 100 -y 30; sleep 0.4
keys -H 7f; keys Enter
wait_for "^++$long=\$" || fail "resize: the line edited across two resizes did not run as edited"
keys -l exit; keys Enter
if wait_for DONE; then
  check_restored resize
else
  fail "resize: the shell did not end"
fi

# 9. A batch file looping through GOTO with no output of its own still sees Ctrl-C and asks
# whether to end it; Yes ends the run with 130, as an interrupted host program does.
mkdir -p "$work/batch"
printf '@echo off\r\n:top\r\ngoto top\r\n' > "$work/batch/loop.bat"
wrap batch "'$ZORVANE' --drive C='$work/batch' /C loop.bat"
start batch
wait_for 'before the PC' || fail "batch: the shell did not start"
sleep 0.5
tmux -S "$sock" send-keys -t run C-c
wait_for 'Terminate batch job C:.LOOP.BAT (Yes/No/All)?' || fail "batch: no question after Ctrl-C"
tmux -S "$sock" send-keys -t run y
if wait_for DONE; then
  grep -q '^status=130$' <<<"$(tmux -S "$sock" capture-pane -p -t run)" || fail "batch: wrong exit status"
  check_restored batch
else
  fail "batch: the batch file did not end"
fi

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "terminal back end: all checks passed"
