#!/usr/bin/env bash
# Runs zorvane's terminal back end on a real pseudo-terminal inside tmux: keys go in, the
# screen comes out, and the terminal's settings are the same afterwards (on a normal end,
# on the stop key (also for a PC halted with interrupts off), on SIGTERM and on SIGABRT).
# Exits 77 (skipped) when tmux is not installed.
# Usage: tmux_terminal.sh ZORVANE GUEST_DIR [SECTION...]
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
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
# The sections to run (keys paste video stop term abort size lines editor resize batch
# corners screen ansi spin doskey): the words after the two arguments, or all of them.
sections=" ${*:3} "
for section in ${*:3}; do
  case " keys paste video stop term abort size lines editor resize batch corners screen ansi spin doskey " in
    *" $section "*) ;;
    *) echo "no section $section"; exit 2 ;;
  esac
done
want() { [ "$sections" = "  " ] || [[ $sections == *" $1 "* ]]; }

fail() {
  echo "FAIL: $*"
  echo "--- screen"
  tmux -S "$sock" capture-pane -p -t run 2>/dev/null
  failures=$((failures + 1))
}

# Waits until the pane shows a line matching $1 (up to 15 s).
wait_for() {
  for _ in $(seq 300); do
    if tmux -S "$sock" capture-pane -p -t run 2>/dev/null | grep -q -- "$1"; then return 0; fi
    sleep 0.05
  done
  return 1
}

# Starts the script $work/$1.sh in a tmux session of its own server, 80x24 unless the
# columns and rows follow.
start() {
  sock="$work/$1.sock"
  tmux -S "$sock" -f /dev/null new-session -d -s run -x "${2:-80}" -y "${3:-24}" "bash $work/$1.sh"
}

# Waits until the PC waits for a key (up to 15 s): zorvane in the pane has the terminal in
# raw mode, has read every byte sent to it and sleeps (tests/terminal/wait_idle.pl). With
# COLUMNS ROWS, the terminal must have that size too, so that a resize has reached it.
# A key sent then is read in its turn, not echoed by the terminal, and not run together
# with the one before into one escape sequence.
wait_idle() {
  # shellcheck disable=SC2046
  perl "$HERE/wait_idle.pl" $(tmux -S "$sock" display-message -p -t run '#{pane_pid} #{pane_tty}') "$@"
}

# Sends keys, then waits until the PC has taken them and waits for more.
keys() { tmux -S "$sock" send-keys -t run "$@"; wait_idle; }

# Resizes the terminal and waits until the PC has taken the new size.
resize() { tmux -S "$sock" resize-window -t run -x "$1" -y "$2"; wait_idle "$1" "$2"; }

# The number of lines of the pane and its scrollback that match $1, and a wait until it
# is $2 (up to 10 s).
count() { tmux -S "$sock" capture-pane -p -S -200 -t run | grep -c -- "$1"; }
wait_count() {
  for _ in $(seq 200); do [ "$(count "$1")" = "$2" ] && return 0; sleep 0.05; done
  return 1
}

# Waits until the pane's first line matches $1 (up to 15 s).
wait_for_top() {
  for _ in $(seq 300); do
    if tmux -S "$sock" capture-pane -p -t run 2>/dev/null | head -1 | grep -q -- "$1"; then return 0; fi
    sleep 0.05
  done
  return 1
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
if want keys; then
wrap keys "'$ZORVANE' --drive C='$GUEST' --shell 'C:\\KEYS.COM'"
start keys
wait_idle || fail "keys: the program does not wait for keys"
keys a
wait_for '^0061 *$' || fail "keys: the first key was not shown"
for _ in $(seq 100); do
  [ "$(tmux -S "$sock" display-message -p -t run '#{cursor_x}')" = 5 ] && break
  sleep 0.05
done
[ "$(tmux -S "$sock" display-message -p -t run '#{cursor_x}')" = 5 ] ||
  fail "keys: the terminal's cursor is not where the BIOS cursor is (column 5)"
keys Up F3 M-x C-Left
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
fi

# 1b. A paste: many more keys at once than the BIOS buffer holds, none lost.
if want paste; then
wrap paste "'$ZORVANE' --drive C='$GUEST' --shell 'C:\\KEYS.COM'"
start paste
wait_idle || fail "paste: the program does not wait for keys"
pasted=abcdefghijklmnopqrstuvwxyz0123456789
keys -l "$pasted"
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
fi

# 2. Screen out: BIOS video output, colours, a direct video-memory write and code-page glyphs,
# on a screen of the terminal's size.
if want video; then
wrap video "'$ZORVANE' --screen terminal --drive C='$GUEST' --shell 'C:\\VIDEO.COM'"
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
fi

# 3. The stop key ends a program that waits for keys for ever, and a PC halted with
# interrupts off (which waits without the CPU).
# stop_key NAME PROGRAM READY: runs PROGRAM, waits for READY on the screen, sends Ctrl-].
if want stop; then
stop_key() {
  wrap "$1" "'$ZORVANE' --drive C='$GUEST' --shell 'C:\\$2'"
  start "$1"
  wait_for "$3" || fail "$1: the program did not start"
  wait_idle || fail "$1: the PC does not wait"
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
fi

# 4. SIGTERM while the PC waits for a key, its cursor after text on its row: the terminal
# is given back, with the line ended, so that what the host writes next starts a line.
if want term; then
wrap term "'$ZORVANE' --drive C='$GUEST' --shell 'C:\\KEYS.COM' </dev/tty & echo \$! > '$work/pid'; wait \$!"
start term
wait_for 'before the PC' || fail "term: the shell did not start"
for _ in $(seq 50); do [ -s "$work/pid" ] && break; sleep 0.1; done
wait_idle || fail "term: the program does not wait for keys"
keys a
wait_for '^0061' || fail "term: the key was not shown"
kill -TERM "$(cat "$work/pid")"
if wait_for DONE; then
  grep -q '^status=' <<<"$(tmux -S "$sock" capture-pane -p -t run)" ||
    fail "term: the line the PC was writing was not ended"
  check_restored term
else
  fail "term: the PC did not end on SIGTERM"
fi
fi

# 4b. SIGABRT from outside while the PC waits for a key (an abort that is not the CPU
# engine's): the terminal is given back as well.
if want abort; then
wrap abort "ulimit -c 0; '$ZORVANE' --drive C='$GUEST' --shell 'C:\\KEYS.COM' </dev/tty & echo \$! > '$work/abort.pid'; wait \$!"
start abort
wait_for 'before the PC' || fail "abort: the shell did not start"
for _ in $(seq 50); do [ -s "$work/abort.pid" ] && break; sleep 0.1; done
wait_idle || fail "abort: the program does not wait for keys"
kill -ABRT "$(cat "$work/abort.pid")"
if wait_for DONE; then
  check_restored abort
else
  fail "abort: the PC did not end on SIGABRT"
fi
fi

# 5. With --screen terminal the screen follows the terminal's size, within what the PC can
# hold (1x1 and 500 columns included).
if want size; then
wrap size "'$ZORVANE' --screen terminal --drive C='$GUEST' --shell 'C:\\SIZE.COM'"
start size
wait_idle || fail "size: the program does not wait for keys"
keys x
wait_for '^80x24$' || fail "size: the screen is not 80x24 at first"
resize 100 30
keys x
wait_for '^100x30$' || fail "size: the screen did not follow the terminal to 100x30"
# Sizes beyond what the BIOS data area and video memory hold are clamped.
resize 1 1
keys x
resize 500 50
keys x
wait_for '^255x50$' || fail "size: a 500-column terminal is not clamped to 255 columns"
tmux -S "$sock" send-keys -t run Escape
if wait_for DONE; then
  check_restored size
else
  fail "size: the program did not end"
fi
fi

# 6. Output scrolls as a shell's does: every line reaches the terminal's scrollback, in order.
if want lines; then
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
fi

# 7. The command-line editor at the prompt, with the keys as terminals send them: xterm's
# CSI arrows and Home, the VT keypad's "ESC [ n ~" End, Insert and Delete, the application
# cursor keys' SS3 Up, the Linux console's "ESC [ [ C" F3, DEL for Backspace, Tab, Esc, and
# Ctrl-C, which clears the line in place.
if want editor; then
mkdir -p "$work/drive" && : > "$work/drive/UNIQUE.TXT"
wrap editor "cd '$work/drive' && '$ZORVANE' --history none /K rem"
start editor
wait_for 'C:\\>' || fail "editor: no prompt"
wait_idle || fail "editor: the shell does not wait for keys"
keys -l 'echo wxyz'; keys -H 1b 5b 44 1b 5b 44; keys -l 1; keys -H 1b 5b 34 7e; keys -l 2; keys Enter
wait_for '^wx1yz2$' || fail "editor: Left (CSI D) and End (ESC [ 4 ~) did not edit the line"
keys -l 'echo gone'; keys C-c; keys -l 'echo back'; keys Enter
wait_for '^back$' || fail "editor: the line after Ctrl-C did not run"
keys -H 1b 4f 41; keys Escape; keys -H 1b 5b 5b 43; keys Enter
keys -l 'echo abc'; keys -H 1b 5b 48 1b 5b 32 7e; keys -l ECHO; keys Enter
keys -l 'echo un'; keys Tab; keys Enter
wait_for '^unique.txt$' || fail "editor: Tab did not complete the file name"
keys -l 'echo abx'; keys -H 7f; keys -l c; keys -H 1b 5b 44 1b 5b 33 7e; keys Enter
keys -l exit; tmux -S "$sock" send-keys -t run Enter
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
fi

# 8. A screen that follows the terminal, resized while a line is edited: the line is shown
# again and edits go on.
if want resize; then
wrap resize "'$ZORVANE' --screen terminal --history none /K rem"
start resize
wait_for 'C:\\>' || fail "resize: no prompt"
wait_idle || fail "resize: the shell does not wait for keys"
long=$(printf 'abcdefghij%.0s' 1 2 3 4 5 6)
keys -l "echo $long"
resize 30 10
keys Home; keys Right Right Right Right Right; keys -l '++'; keys End; keys -l '=='
resize 100 30
keys -H 7f; keys Enter
wait_for "^++$long=\$" || fail "resize: the line edited across two resizes did not run as edited"
keys -l exit; tmux -S "$sock" send-keys -t run Enter
if wait_for DONE; then
  check_restored resize
else
  fail "resize: the shell did not end"
fi
fi

# 9. A batch file looping through GOTO with no output of its own still sees Ctrl-C and asks
# whether to end it; the answer stays on the question's line, and Yes ends the run with
# 130, as an interrupted host program does.
if want batch; then
mkdir -p "$work/batch"
printf '@echo off\r\necho looping\r\n:top\r\ngoto top\r\n' > "$work/batch/loop.bat"
wrap batch "'$ZORVANE' --drive C='$work/batch' /C loop.bat"
start batch
wait_for '^looping$' || fail "batch: the batch file did not start"
tmux -S "$sock" send-keys -t run C-c
wait_for 'Terminate batch job C:.LOOP.BAT (Yes/No/All)?' || fail "batch: no question after Ctrl-C"
tmux -S "$sock" send-keys -t run y
if wait_for DONE; then
  screen=$(tmux -S "$sock" capture-pane -p -t run)
  grep -q '^status=130$' <<<"$screen" || fail "batch: wrong exit status"
  grep -q 'Terminate batch job C:.LOOP.BAT (Yes/No/All)? y$' <<<"$screen" || fail "batch: the answer is not shown"
  check_restored batch
else
  fail "batch: the batch file did not end"
fi
fi

# 10. The PC's screen is 80x25 whatever the terminal's size: a program made for it writes
# at the right place in a 120x40 terminal (its top left, from the line the PC started on),
# the lines before it stay, and a resize shows it again at once, without a key; a terminal
# too small for it says so once.
if want corners; then
wrap corners "'$ZORVANE' --drive C='$GUEST' --shell 'C:\\CORNERS.COM'"
start corners 120 40
wait_for 'BOTTOMRIGHT$' || fail "corners: the program's screen is not shown"
wait_for '^size 80x25$' || fail "corners: the screen is not 80x25 in a 120x40 terminal"
screen=$(tmux -S "$sock" capture-pane -p -t run)
top=$(grep -n '^TOPLEFT' <<<"$screen" | cut -d: -f1)
bottom=$(grep -n 'BOTTOMRIGHT$' <<<"$screen" | cut -d: -f1)
[ -n "$top" ] && [ -n "$bottom" ] && [ $((bottom - top)) = 24 ] ||
  fail "corners: TOPLEFT and BOTTOMRIGHT are not 24 rows apart (rows $top and $bottom)"
[ "$(sed -n "${bottom}p" <<<"$screen" | wc -L)" = 80 ] || fail "corners: BOTTOMRIGHT does not end in column 80"
grep -q '^before the PC$' <<<"$screen" || fail "corners: the line before the PC is gone"
tmux -S "$sock" resize-window -t run -x 100 -y 30
wait_for_top '^TOPLEFT$' || fail "corners: a resize did not show the screen again at once"
[ "$(tmux -S "$sock" capture-pane -p -t run | sed -n 25p)" = "$(printf '%69sBOTTOMRIGHT' '')" ] ||
  fail "corners: after the resize BOTTOMRIGHT is not on row 25"
tmux -S "$sock" resize-window -t run -x 60 -y 20
wait_for 'is smaller than the PC' || fail "corners: no notice in a terminal smaller than the screen"
wait_for '^size 80x25' || fail "corners: the rows around the cursor are not shown in a small terminal"
resize 50 15
wait_for '^size 80x25' || fail "corners: the second small size does not show the screen"
tmux -S "$sock" capture-pane -p -t run | grep -q 'smaller' && fail "corners: the notice came twice"
tmux -S "$sock" resize-window -t run -x 120 -y 40
tmux -S "$sock" send-keys -t run Escape
if wait_for DONE; then
  check_restored corners
else
  fail "corners: the program did not end"
fi
fi

# 11. --screen sets the PC's screen in the terminal too, and --screen terminal takes the
# terminal's size.
if want screen; then
screen_option() {
  wrap "$1" "'$ZORVANE' --screen $2 --drive C='$GUEST' --shell 'C:\\SIZE.COM'"
  start "$1" 120 40
  wait_for 'before the PC' || fail "$1: the program did not start"
  wait_idle || fail "$1: the program does not wait for keys"
  keys x
  wait_for "^$3\$" || fail "$1: the screen is not $3 with --screen $2"
  tmux -S "$sock" send-keys -t run Escape
  if wait_for DONE; then check_restored "$1"; else fail "$1: the program did not end"; fi
}
screen_option fixed 100x30 100x30
screen_option follow terminal 120x40
fi

# 12. ANSI escape sequences through DOS: a prompt in colour, and with --ansi off the ESC
# shown as a character.
if want ansi; then
wrap ansi "'$ZORVANE' --history none /K 'prompt \$e[1;33m\$p\$g\$e[0m'"
start ansi
wait_for 'C:\\>' || fail "ansi: no prompt"
tmux -S "$sock" send-keys -t run -l 'echo plain'
tmux -S "$sock" send-keys -t run Enter
wait_for '^plain$' || fail "ansi: the command did not run"
coloured=$(tmux -S "$sock" capture-pane -e -p -t run | grep 'echo plain')
grep -q $'\e\\[[0-9;]*93m'"C:" <<<"$coloured" || fail "ansi: the prompt is not in bright yellow: $(cat -v <<<"$coloured")"
grep -q $'\e\\[[0-9;]*m'"echo plain" <<<"$coloured" || fail "ansi: the colour is not reset after the prompt"
grep -q '\[1;33m' <<<"$(tmux -S "$sock" capture-pane -p -t run)" && fail "ansi: the sequence is shown as text"
tmux -S "$sock" send-keys -t run -l exit
tmux -S "$sock" send-keys -t run Enter
if wait_for DONE; then check_restored ansi; else fail "ansi: the shell did not end"; fi
wrap ansioff "'$ZORVANE' --ansi off --history none /K 'prompt \$e[1;33m\$p\$g\$e[0m'"
start ansioff
wait_for '←\[1;33mC:\\>←\[0m' || fail "ansioff: the prompt's ESC is not shown as a character"
tmux -S "$sock" send-keys -t run -l exit
tmux -S "$sock" send-keys -t run Enter
if wait_for DONE; then check_restored ansioff; else fail "ansioff: the shell did not end"; fi
fi

# 13. A way out of a busy program: one that makes no DOS calls never sees Ctrl-C. The first
# press that no one takes shows ^C; the third within a second ends the program as a Ctrl-C
# abort does, and the shell goes on. Ctrl-Break twice (Ctrl-\ b) does the same.
if want spin; then
wrap spin "'$ZORVANE' --history none --drive C='$GUEST' /K rem"
start spin
wait_for 'C:\\>' || fail "spin: no prompt"
wait_idle || fail "spin: the shell does not wait for keys"
# While the program spins, keys go in without a wait: zorvane is busy then.
send() { tmux -S "$sock" send-keys -t run "$@"; }
keys -l SPIN; send Enter
wait_for '^spinning' || fail "spin: the program did not start"
send C-c
wait_for '^\^C$' || fail "spin: the untaken Ctrl-C is not shown"
send C-c; send C-c
wait_for 'Program ended from the keyboard' || fail "spin: three Ctrl-C did not end the program"
wait_idle || fail "spin: the shell does not wait for keys after the program"
keys -l 'echo still here'; send Enter
wait_for '^still here$' || fail "spin: the shell did not go on after the program was ended"
wait_idle || fail "spin: the shell does not wait for keys"
keys -l SPIN; send Enter
wait_count '^spinning' 2 || fail "spin: the program did not start again"
send 'C-\' b; send 'C-\' b
wait_count 'Program ended from the keyboard' 2 || fail "spin: two Ctrl-Break did not end the program"
wait_idle || fail "spin: the shell does not wait for keys after the second program"
keys -l exit; send Enter
if wait_for DONE; then
  check_restored spin
else
  fail "spin: the shell did not end"
fi
fi

# 14. DOSKEY's and bash's keys at the prompt: F7 lists the history, F8 finds in it, F9
# recalls a line by number, Ctrl-W, Ctrl-A, Ctrl-E, Ctrl-K, Ctrl-U and Ctrl-Left/Right
# edit, a second Tab goes on inside the directory the first completed, Alt-F7 clears the
# history, and Ctrl-D on the empty line ends the shell as EXIT does.
if want doskey; then
mkdir -p "$work/keysdrive/sub" && printf 'inside\r\n' > "$work/keysdrive/sub/inner.txt"
wrap doskey "cd '$work/keysdrive' && '$ZORVANE' --history none /K rem"
start doskey
wait_for 'C:\\>' || fail "doskey: no prompt"
wait_idle || fail "doskey: the shell does not wait for keys"
send() { keys "$@"; }
send -l 'echo alpha'; send Enter; wait_for '^alpha$' || fail "doskey: the first line did not run"
send -l 'echo beta'; send Enter; wait_for '^beta$' || fail "doskey: the second line did not run"
send F7
wait_for '^  1: echo alpha$' && wait_for '^  2: echo beta$' || fail "doskey: F7 did not list the history"
send -l 'echo a'; send F8; send Enter
wait_count '^alpha$' 2 || fail "doskey: F8 did not find echo alpha"
send F9; wait_for 'Line number:$' || fail "doskey: F9 did not ask for a number"
send -l 2; send Enter; send Enter
wait_count '^beta$' 2 || fail "doskey: F9 2 did not recall echo beta"
send -l 'cho one two three'; send C-w; send C-a; send -l e; send C-e; send -l four; send Enter
wait_for '^one two four$' || fail "doskey: Ctrl-W, Ctrl-A and Ctrl-E did not edit the line"
send -l 'echo keep cut'; send C-Left; send C-k; send Enter
wait_for '^keep$' || fail "doskey: Ctrl-Left and Ctrl-K did not cut the last word"
send -l junk; send C-u; send -l 'echo x y'; send C-a; send C-Right; send -l w; send Enter
wait_for '^wx y$' || fail "doskey: Ctrl-U or Ctrl-Right did not work"
send -l 'type s'; send Tab; send Tab; send Enter
wait_for '^inside$' || fail "doskey: the second Tab did not complete inside sub\\"
wait_for 'type sub\\INNER.TXT' || fail "doskey: the line does not show the completed name"
send M-F7; send F7; send -l 'echo cleared'; send Enter
wait_for '^cleared$' || fail "doskey: the line after Alt-F7 did not run"
wait_count '^  1: echo alpha$' 1 || fail "doskey: F7 still listed lines after Alt-F7"
tmux -S "$sock" send-keys -t run C-d
if wait_for DONE; then
  grep -q '^status=0$' <<<"$(tmux -S "$sock" capture-pane -p -t run)" || fail "doskey: wrong exit status after Ctrl-D"
  check_restored doskey
else
  fail "doskey: Ctrl-D on the empty line did not end the shell"
fi
fi

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "terminal back end: all checks passed"
