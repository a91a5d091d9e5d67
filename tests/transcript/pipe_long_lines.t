# Lines from a pipe arrive whole, for the shell and for a program reading handle 0: nothing is cut at the 127 characters of a typed line, and no refused key waits for its bell.
$ y=$(printf '%0140d' 0 | tr 0 y); printf 'set A=%s\r\necho %%A%%\r\nexit\r\n' "$y" | zorvane | grep -c "^$y\$"
1
# 400 SET lines of 200 characters: each replaces the one before, and the last one is the value.
$ y=$(printf '%0194d' 0 | tr 0 y); { for i in $(seq 400); do printf 'set A=%s%03d\r\n' "$y" $i; done; printf 'echo %%A%%\r\n'; } | zorvane 2>&1 | grep -c "^${y}400\$"
1
# A line of 254 characters runs; one of 255 is refused whole, with its message on stderr.
$ y=$(printf '%0249d' 0 | tr 0 y); printf 'echo %s\r\necho y%s\r\n' "$y" "$y" | zorvane 2>@TMP@/err | grep -c '^yy*$'; cat @TMP@/err
1
Command line too long
# A program that reads CON through handle 0 gets the whole line of 300 characters and its LF.
$ printf '%0300d\n' 0 | zorvane --drive C=@GUEST@ --shell 'C:\READCON.COM' | tail -n 1
reads=2 bytes=301
# INT 21h 0Ah takes what fits its buffer and refuses the rest; 2,000 refused characters from a pipe cost no time on the host's clock.
$ y=$(printf '%02000d' 0 | tr 0 y); printf '%s\r' "$y" | zorvane --drive C=@GUEST@ --shell 'C:\INPUT.COM' | tr '\r' '|'
yyyyyyyyy|[yyyyyyyyy]
status=00FF direct=001A (ready) after flush=001A
