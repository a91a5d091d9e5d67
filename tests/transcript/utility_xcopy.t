# XCOPY copies files and, with /S (and /E for empty ones), directory trees; it asks whether a destination that does not exist is a file or a directory, asks before replacing a file unless /Y, and a copy that fails leaves no part of its file behind. Exit codes: 0 copied, 1 nothing found, 2 broken off, 4 bad start, 5 write error.
< file src/a.txt
| one
< file src/sub/b.txt
| two
< file src/sub/deep/c.txt
| three
$ mkdir src/empty
$ printf 'd' | zorvane /C 'z:\xcopy src dest /s' && find dest | sort
Does dest specify a file name
or directory name on the target
(F = file, D = directory)?D
Reading source file(s)...
src\A.TXT
src\SUB\B.TXT
src\SUB\DEEP\C.TXT
3 File(s) copied
dest
dest/a.txt
dest/sub
dest/sub/b.txt
dest/sub/deep
dest/sub/deep/c.txt
$ printf 'd' | zorvane /C 'z:\xcopy src dest2 /s /e' > /dev/null && find dest2 -type d | sort && cmp src/sub/deep/c.txt dest2/sub/deep/c.txt
dest2
dest2/empty
dest2/sub
dest2/sub/deep
# F makes the destination one file; without a destination the current directory is meant.
$ printf 'f' | zorvane /C 'z:\xcopy src\a.txt single.txt' > /dev/null && tr -d '\r' < single.txt
one
$ zorvane /C 'z:\xcopy src\sub\b.txt' && tr -d '\r' < b.txt
Reading source file(s)...
src\sub\B.TXT
1 File(s) copied
two
# An existing file: the question, answered No (nothing copied, exit 0) or Yes; /Y asks nothing.
$ printf 'n' | zorvane /C 'z:\xcopy src\a.txt dest'
Reading source file(s)...
src\A.TXT
Overwrite dest\A.TXT (Yes/No/All)?N
0 File(s) copied
$ printf 'one more\r\n' > src/a.txt && printf 'y' | zorvane /C 'z:\xcopy src\a.txt dest' > /dev/null && tr -d '\r' < dest/a.txt
one more
$ zorvane /C 'z:\xcopy src\a.txt dest /y'
Reading source file(s)...
src\A.TXT
1 File(s) copied
# /P asks for each file.
$ mkdir p && printf 'ynn' | zorvane /C 'z:\xcopy src\*.* p /p /s' && ls p
Reading source file(s)...
src\A.TXT (Y/N)?Y
src\SUB\B.TXT (Y/N)?N
src\SUB\DEEP\C.TXT (Y/N)?N
1 File(s) copied
a.txt
# The input ends at the question: broken off, exit 2.
$ zorvane /C 'z:\xcopy src nowhere' < /dev/null
Does nowhere specify a file name
or directory name on the target
(F = file, D = directory)?
? exit 2
# Nothing to copy, and bad command lines.
$ for a in 'src\*.zz x' 'gone\*.* x' '' '/q src' 'a b c' '/e src x' '/d:13-45-99 src x' 'src\a.txt src'; do zorvane /C "z:\\xcopy $a" 2>&1 >/dev/null; echo "exit $?"; done
File not found - src\*.zz
exit 1
Invalid path - gone
exit 4
Required parameter missing
exit 4
Invalid switch - /q
exit 4
Too many parameters - c
exit 4
XCOPY: /E needs /S
exit 4
Invalid date - 13-45-99
exit 4
File cannot be copied onto itself
exit 4
# A drive of 64 KiB runs out in the third file of 30,000 bytes: the two before are complete, the third is not there at all (no part of it, no temporary file), and the file that was there is untouched.
$ mkdir big big/sub small && head -c 30000 /dev/zero > big/a.dat && head -c 30000 /dev/zero > big/sub/b.dat && head -c 30000 /dev/zero > big/sub/c.dat && echo old > small/keep.txt
$ printf 'd' | zorvane --drive D=small,size=64K /C 'z:\xcopy big d:\new /s' 2>&1 >/dev/null; echo "exit $?"; (cd small && find . -type f | sort | xargs wc -c)
Insufficient disk space for d:\new\SUB\C.DAT
exit 5
    4 ./keep.txt
30000 ./new/a.dat
30000 ./new/sub/b.dat
60004 total
# A read-only drive: DOS's critical-error question (answered Fail, as the input has ended), the reason, exit 5, and nothing on the drive.
$ mkdir ro && zorvane --drive D=ro,ro /C 'z:\xcopy src\a.txt d:\ /y' < /dev/null 2>&1; echo "exit $?"; ls -A ro
Reading source file(s)...
src\A.TXT
Error writing to drive D: root area: write-protection violation attempted
(A)bort, (R)etry, (F)ail?␣
Failed at the critical-error question - d:\A.TXT
0 File(s) copied
exit 5
$ zorvane /C 'z:\xcopy /?' | head -3
Copies files and directory trees.

XCOPY source [destination] [/A | /M] [/D:date] [/P] [/S [/E]] [/V] [/W] [/Y | /-Y]
# A destination that ends in "\" is a directory, made without the question.
$ zorvane /C 'z:\xcopy src\a.txt made\ /y' 2>&1; ls made
Reading source file(s)...
src\A.TXT
1 File(s) copied
a.txt
# A Ctrl-C that comes while a file is copied, with BREAK on, ends XCOPY (and MOVE to another drive) with nothing of that file left behind: no part of it and no temporary file. BRKWRITE puts the key into the keyboard during the first write to a file.
$ cp @GUEST@/BRKWRITE.COM @GUEST@/RUN.COM . && head -c 100000 /dev/zero | tr '\0' x > big.dat && zorvane /C 'BRKWRITE z:\xcopy.com big.dat out\ /y'; echo; ls -A out
Reading source file(s)...
BIG.DAT
^C
ended type 1 code 0

$ mkdir other && zorvane --drive D=other /C 'BRKWRITE z:\move.com big.dat d:\'; echo; ls -A other; wc -c < big.dat
^C
ended type 1 code 0

100000
