# The shell's critical-error handler asks, with BIOS output and keys, for every program that has no handler of its own: keys that are not answers, or answers that are not allowed, beep and are read again; upper and lower case are alike; with no key left the call fails.
$ mkdir -p @TMP@/c @TMP@/ro && printf "read only" > @TMP@/ro/ro.txt && cp @GUEST@/TOUCH.COM @GUEST@/BADMEM.COM @TMP@/c/
# Retry asks again, Fail fails the call; x and I (Ignore is not allowed here) beep first.
$ zorvane --console=headless --keys 'xIrf' --screen-dump - --drive A= --drive C=@TMP@/c /C 'TOUCH A:\X'
Error reading from drive A: root area: drive not ready
(A)bort, (R)etry, (F)ail?
Error reading from drive A: root area: drive not ready
(A)bort, (R)etry, (F)ail?
open err 83
Error writing to drive A: root area: drive not ready
(A)bort, (R)etry, (F)ail?
create err 83
# Ignore lets the write seem to succeed; the read-only file is unchanged.
$ zorvane --console=headless --keys 'i' --screen-dump - --drive D=@TMP@/ro,ro --drive C=@TMP@/c /C 'TOUCH D:\RO.TXT'
Error writing to drive D: data area: write-protection violation attempted
(A)bort, (I)gnore, (R)etry, (F)ail?
write ok 0003
$ cat @TMP@/ro/ro.txt && echo
read only
# Abort ends the program at once (nothing more is printed; end type 2, exit code 0).
$ zorvane --console=headless --keys 'A' --screen-dump - --drive D=@TMP@/ro,ro --drive C=@TMP@/c /C 'TOUCH D:\RO.TXT'
Error writing to drive D: data area: write-protection violation attempted
(A)bort, (I)gnore, (R)etry, (F)ail?
# A character device shows its name: the printer that is not ready.
$ zorvane --console=headless --keys 'F' --screen-dump - --drive C=@TMP@/c /C 'TOUCH PRN'
Error writing to device PRN: drive not ready
(A)bort, (I)gnore, (R)etry, (F)ail?
write err 83
# Through a pipe the answer keys come from standard input like every other key; at its end the call fails.
$ zorvane --drive A= --drive C=@TMP@/c /C 'TOUCH A:\X'
< stdin
| f\c
Error reading from drive A: root area: drive not ready
(A)bort, (R)etry, (F)ail?␣
open err 83
Error writing to drive A: root area: drive not ready
(A)bort, (R)etry, (F)ail?␣
create err 83
# In a pipe the question is error text, as the shell's own messages are: it goes to standard error, and standard output holds the program's lines alone.
$ zorvane --drive A= --drive C=@TMP@/c /C 'TOUCH A:\X' 2>/dev/null
< stdin
| f\c
open err 83
create err 83
$ zorvane --drive A= --drive C=@TMP@/c /C 'TOUCH A:\X' 2>&1 >/dev/null
< stdin
| f\c
Error reading from drive A: root area: drive not ready
(A)bort, (R)etry, (F)ail?␣
Error writing to drive A: root area: drive not ready
(A)bort, (R)etry, (F)ail?␣
# A program that hooked INT 23h and 24h and ended without unhooking leaves the shell's handlers in force.
$ zorvane --console=headless --keys 'BADMEM hook{Enter}TOUCH A:\X{Enter}f' --screen-dump - --drive A= --drive C=@TMP@/c /K rem

C:\>BADMEM hook
hooked INT 23h and 24h

C:\>TOUCH A:\X
Error reading from drive A: root area: drive not ready
(A)bort, (R)etry, (F)ail?
open err 83
Error writing to drive A: root area: drive not ready
(A)bort, (R)etry, (F)ail?
create err 83

C:\>
# A program started by the shell that meets Ctrl-C without a handler of its own is ended by the child handler; the error level is 3.
$ zorvane --console=headless --keys '{Ctrl-C}' --screen-dump - --drive C=@GUEST@ /C CTRLC
^C
? exit 130
