# COPY's failures lose nothing: missing sources, read-only files and drives, a drive with no medium, a file beyond 32-bit sizes, Ctrl-C, directories as sources, and the grammar errors; the host files are checked byte for byte.
$ mkdir -p @TMP@/c/sub @TMP@/ro && cd @TMP@/c && printf 'one\r\n' > a.txt && printf 'keep me\r\n' > old.txt && printf 'locked\r\n' > locked.txt && chmod 444 locked.txt && printf 's1' > sub/s1.dat && printf 's2' > sub/s2.dat && printf 'ro' > @TMP@/ro/r.txt && truncate -s 5G huge.dat
# A source that cannot be opened is found before the destination is touched: the old contents stay and nothing is left behind.
$ zorvane --drive C=@TMP@/c /C 'copy a.txt+nosuch.txt old.txt'
Cannot open file - nosuch.txt
? exit 1
$ zorvane --drive C=@TMP@/c /C 'copy nosuch.txt old.txt'
Cannot open file - nosuch.txt
? exit 1
$ zorvane --drive C=@TMP@/c /C 'copy nosuch*.txt old.txt'
File not found - nosuch*.txt
? exit 1
$ od -An -c @TMP@/c/old.txt && ls @TMP@/c
   k   e   e   p       m   e  \r  \n
a.txt
huge.dat
locked.txt
old.txt
sub
# A read-only destination is refused and kept; so is a read-only drive, where nothing is written.
$ zorvane --drive C=@TMP@/c /C 'copy a.txt locked.txt'
Cannot open file - locked.txt
? exit 1
$ od -An -c @TMP@/c/locked.txt
   l   o   c   k   e   d  \r  \n
$ zorvane --drive C=@TMP@/c --drive D=@TMP@/ro,ro /C 'copy a.txt d:r.txt'
Error writing to drive D: root area: write-protection violation attempted
(A)bort, (R)etry, (F)ail?␣
Cannot open file - d:r.txt
? exit 1
$ zorvane --drive C=@TMP@/c --drive D=@TMP@/ro,ro /C 'copy a.txt d:new.txt'
Error writing to drive D: root area: write-protection violation attempted
(A)bort, (R)etry, (F)ail?␣
Cannot open file - d:new.txt
? exit 1
$ ls @TMP@/ro && cat @TMP@/ro/r.txt && echo
r.txt
ro
# A drive with no medium goes through the critical-error path and fails.
$ zorvane --drive C=@TMP@/c --drive E= /C 'copy a.txt e:x.txt'
Error reading from drive E: root area: drive not ready
(A)bort, (R)etry, (F)ail?␣
Error reading from drive E: root area: drive not ready
(A)bort, (R)etry, (F)ail?␣
Error reading from drive E: root area: drive not ready
(A)bort, (R)etry, (F)ail?␣
Error writing to drive E: root area: drive not ready
(A)bort, (R)etry, (F)ail?␣
Cannot open file - e:x.txt
? exit 1
$ zorvane --drive C=@TMP@/c --drive E= /C 'copy e:x.txt a.txt'
Error reading from drive E: root area: drive not ready
(A)bort, (R)etry, (F)ail?␣
Error reading from drive E: root area: drive not ready
(A)bort, (R)etry, (F)ail?␣
Cannot open file - e:x.txt
? exit 1
# A file too large for DOS's 32-bit sizes is refused rather than cut short.
$ zorvane --drive C=@TMP@/c /C 'copy huge.dat big.dat'
huge.dat => big.dat
Read error on huge.dat
? exit 1
$ ls @TMP@/c
a.txt
huge.dat
locked.txt
old.txt
sub
# Ctrl-C while the console is copied: the new file is not left behind, an existing one keeps its contents.
$ printf 'abc\n\003more\n' | zorvane --drive C=@TMP@/c /C 'copy con new.txt'
con => new.txt
^C
? exit 130
$ printf 'abc\n\003more\n' | zorvane --drive C=@TMP@/c /C 'copy con old.txt'
con => old.txt
^C
? exit 130
$ od -An -c @TMP@/c/old.txt && ls @TMP@/c
   k   e   e   p       m   e  \r  \n
a.txt
huge.dat
locked.txt
old.txt
sub
# A directory as source copies its files; each one replaces the last at a plain destination name.
$ zorvane --drive C=@TMP@/c /C 'copy sub one.dat'
sub\S1.DAT => one.dat
sub\S2.DAT => one.dat
$ cat @TMP@/c/one.dat && echo
s2
# Grammar errors: "+" without a name before or after it, no source, a joined destination, a colon that names no device, an unknown option.
$ zorvane --drive C=@TMP@/c /C 'copy +a.txt b.txt'
No file given before '+'
? exit 1
$ zorvane --drive C=@TMP@/c /C 'copy a.txt +'
No file given after '+'
? exit 1
$ zorvane --drive C=@TMP@/c /C 'copy /b'
No file given
? exit 1
$ zorvane --drive C=@TMP@/c /C 'copy a.txt b.txt+c.txt'
Cannot copy to several files joined with '+'
? exit 1
$ zorvane --drive C=@TMP@/c /C 'copy a.txt q:'
Invalid device - q:
? exit 1
$ zorvane --drive C=@TMP@/c /C 'copy /x a.txt b.txt'
Invalid switch - /x
? exit 1
$ zorvane --drive C=@TMP@/c /C 'copy a.txt /a:x b.txt'
Switch /a does not take a value
? exit 1
$ ls @TMP@/c
a.txt
huge.dat
locked.txt
old.txt
one.dat
sub
