# A program reading CON through handle 0 from a host pipe or file gets the bytes as from a redirected file: nothing echoed, every byte delivered, the end of input as end of file.
$ cp @GUEST@/UPCASE.COM @GUEST@/READCON.COM @TMP@/ && printf 'hello\n' | zorvane --drive C=@TMP@ /C UPCASE
HELLO
# Editing keys and control bytes are data here: Tab, Backspace, Esc, NUL, Ctrl-Z and a lone CR all arrive, CR LF stays CR LF.
$ printf 'a\tb\010c\033d\000e\032f\rg\r\nh' | zorvane --raw-output --drive C=@TMP@ /C UPCASE | od -An -tx1
 41 09 42 08 43 1b 44 00 45 1a 46 0d 47 0d 0a 48
# A read takes what it asks for, not a line: four lines arrive in one read of 200 bytes, and the next read, at the end of input, gets none.
$ zorvane --drive C=@TMP@ /C READCON
< stdin lf
| one
| two
| three
| four
reads=1 bytes=19
# UTF-8 becomes the code page's bytes on the way in and UTF-8 again on the way out; bytes that are not UTF-8 arrive as they stand.
$ printf 'caf\303\251 \311\n' | zorvane --drive C=@TMP@ /C UPCASE | od -An -c
   C   A   F 303 251     342 225 224  \n
$ printf 'caf\303\251 \311\n' | zorvane --raw-output --drive C=@TMP@ /C UPCASE | od -An -tx1
 43 41 46 c3 a9 20 c9 0a
# A megabyte of every byte but Ctrl-C, from a file and from a pipe, comes out as tr makes it (without ANSI sequences and BEL, which the console device would carry out on the way out).
$ head -c 1048576 /dev/urandom | tr -d '\003\007' >in.bin && tr a-z A-Z <in.bin >want.bin && zorvane --ansi off --raw-output --drive C=@TMP@ /C UPCASE <in.bin | cmp - want.bin && cat in.bin | zorvane --ansi off --raw-output --drive C=@TMP@ /C UPCASE | cmp - want.bin && echo same
same
# An empty input is at its end at once.
$ : | zorvane --drive C=@TMP@ /C READCON
reads=0 bytes=0
# Ctrl-C stays a break, as on the console: the next console call sees it and the program ends with the status of a break.
$ printf 'ab\003cd\n' | zorvane --drive C=@TMP@ /C UPCASE
^C
? exit 130
# Keys that someone types (here a key script) are still echoed by the cooked console.
$ zorvane --console=headless --keys 'hi{Enter}' --screen-dump - --drive C=@TMP@ /C UPCASE
hi
HI
