# DIRCMD and COPYCMD: options from the environment, toggled by the command line.
$ mkdir -p @TMP@/c/sub/deep && cd @TMP@/c && printf 'hello\r\n' > a.txt && printf '%02000d' 0 > big.doc && echo 12345 > c && printf 'x' > sub/x.dat && printf 'yy' > sub/deep/y.txt && echo h > .hidden && touch -d '2026-03-14 23:05' a.txt && touch -d '2026-03-14 06:00' big.doc && touch -d '2025-11-02 12:30' c .hidden && touch -d '2024-01-01 00:00' sub/x.dat sub/deep/y.txt sub/deep sub && chmod 444 c
# DIRCMD's options come first; a boolean option there and on the command line cancels out, /-X forces it off; words of DIRCMD that are not options are ignored.
$ printf 'set DIRCMD=/b /on junk\r\ndir\r\ndir /b\r\ndir /-b c\r\nset DIRCMD=/x\r\ndir\r\n' | zorvane --drive C=@TMP@/c /K 'echo off'
set DIRCMD=/b /on junk
dir
A.TXT
BIG.DOC
C
SUB
dir /b
 Volume in drive C has no label
~  Volume Serial Number is [0-9A-F]{4}-[0-9A-F]{4}
 Directory of C:\

A        TXT             7  03-14-26 11:05p
BIG      DOC         2,000  03-14-26  6:00a
C                        6  11-02-25 12:30p
SUB          <DIR>          01-01-24 12:00a
         3 file(s)          2,013 bytes
~  +1 dir\(s\) +[\d,.]+ bytes free
dir /-b c
 Volume in drive C has no label
~  Volume Serial Number is [0-9A-F]{4}-[0-9A-F]{4}
 Directory of C:\

C                        6  11-02-25 12:30p
         1 file(s)              6 bytes
~  +0 dir\(s\) +[\d,.]+ bytes free
set DIRCMD=/x
dir
Invalid switch - /x
? exit 1
# COPYCMD's /Y: no question; /Y on the command line as well asks again (the two toggle); /-Y asks; other words of COPYCMD are ignored.
$ printf 'set COPYCMD=/y /a\r\ncopy a.txt a2.txt\r\ncopy a.txt a2.txt\r\ncopy /y big.doc a2.txt\r\nn\r\ncopy /-y big.doc a2.txt\r\nn\r\ncopy big.doc a2.txt\r\n' | zorvane --drive C=@TMP@/c /K 'echo off'
set COPYCMD=/y /a
copy a.txt a2.txt
a.txt => a2.txt
copy a.txt a2.txt
a.txt => a2.txt
copy /y big.doc a2.txt
Overwrite a2.txt (Yes/No/All)? n

copy /-y big.doc a2.txt
Overwrite a2.txt (Yes/No/All)? n

copy big.doc a2.txt
big.doc => a2.txt
$ cmp @TMP@/c/big.doc @TMP@/c/a2.txt && echo replaced
replaced
