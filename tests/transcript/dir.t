# DIR's listing per option family: plain, wide, bare, lower case, years, attributes, single files, recursion, nothing found, several arguments, bad options.
$ mkdir -p @TMP@/c/sub/deep && cd @TMP@/c && printf 'hello\r\n' > a.txt && printf '%02000d' 0 > big.doc && echo 12345 > c && printf 'x' > sub/x.dat && printf 'yy' > sub/deep/y.txt && echo h > .hidden && touch -d '2026-03-14 23:05' a.txt && touch -d '2026-03-14 06:00' big.doc && touch -d '2025-11-02 12:30' c .hidden && touch -d '2024-01-01 00:00' sub/x.dat sub/deep/y.txt sub/deep sub && chmod 444 c
# The plain listing: names, sizes grouped, dates and times in the country's form, totals, free space.
$ zorvane --drive C=@TMP@/c /C dir
 Volume in drive C has no label
~  Volume Serial Number is [0-9A-F]{4}-[0-9A-F]{4}
 Directory of C:\

A        TXT             7  03-14-26 11:05p
BIG      DOC         2,000  03-14-26  6:00a
C                        6  11-02-25 12:30p
SUB          <DIR>          01-01-24 12:00a
         3 file(s)          2,013 bytes
~  +1 dir\(s\) +[\d,.]+ bytes free
# Wide, bare, lower case, four-digit years.
$ zorvane --drive C=@TMP@/c /C 'dir /w'
 Volume in drive C has no label
~  Volume Serial Number is [0-9A-F]{4}-[0-9A-F]{4}
 Directory of C:\

A.TXT          BIG.DOC        C              [SUB]␣␣␣␣␣␣␣␣␣␣
         3 file(s)          2,013 bytes
~  +1 dir\(s\) +[\d,.]+ bytes free
$ zorvane --drive C=@TMP@/c /C 'dir /b'
A.TXT
BIG.DOC
C
SUB
$ zorvane --drive C=@TMP@/c /C 'dir /l /b'
a.txt
big.doc
c
sub
$ zorvane --drive C=@TMP@/c /C 'dir /4 c'
 Volume in drive C has no label
~  Volume Serial Number is [0-9A-F]{4}-[0-9A-F]{4}
 Directory of C:\

C                        6  11-02-2025 12:30p
         1 file(s)              6 bytes
~  +0 dir\(s\) +[\d,.]+ bytes free
# Attributes: all entries, files only, directories only, hidden only, a letter that is not one.
$ zorvane --drive C=@TMP@/c /C 'dir /a'
 Volume in drive C has no label
~  Volume Serial Number is [0-9A-F]{4}-[0-9A-F]{4}
 Directory of C:\

HIDDEN~1                 2  11-02-25 12:30p
A        TXT             7  03-14-26 11:05p
BIG      DOC         2,000  03-14-26  6:00a
C                        6  11-02-25 12:30p
SUB          <DIR>          01-01-24 12:00a
         4 file(s)          2,015 bytes
~  +1 dir\(s\) +[\d,.]+ bytes free
$ zorvane --drive C=@TMP@/c /C 'dir /a-d /b'
HIDDEN~1
A.TXT
BIG.DOC
C
$ zorvane --drive C=@TMP@/c /C 'dir /ad'
 Volume in drive C has no label
~  Volume Serial Number is [0-9A-F]{4}-[0-9A-F]{4}
 Directory of C:\

SUB          <DIR>          01-01-24 12:00a
         0 file(s)              0 bytes
~  +1 dir\(s\) +[\d,.]+ bytes free
$ zorvane --drive C=@TMP@/c /C 'dir /ah /b'
HIDDEN~1
# A bare listing that filters on the read-only attribute still sees it.
$ zorvane --drive C=@TMP@/c /C 'dir /ar /b /s'
C:\C
$ zorvane --drive C=@TMP@/c /C 'dir /a-r-d /b'
HIDDEN~1
A.TXT
BIG.DOC
$ zorvane --drive C=@TMP@/c /C 'dir /a:x'
Invalid option word - x
? exit 1
# A file name lists that file; the parent of a subdirectory; another country's separators.
$ zorvane --drive C=@TMP@/c /C 'dir sub\x.dat'
 Volume in drive C has no label
~  Volume Serial Number is [0-9A-F]{4}-[0-9A-F]{4}
 Directory of C:\SUB

X        DAT             1  01-01-24 12:00a
         1 file(s)              1 bytes
~  +0 dir\(s\) +[\d,.]+ bytes free
$ zorvane --drive C=@TMP@/c --country 49 /C 'dir big.doc'
 Volume in drive C has no label
~  Volume Serial Number is [0-9A-F]{4}-[0-9A-F]{4}
 Directory of C:\

BIG      DOC         2.000  14.03.26  6:00
         1 file(s)          2.000 bytes
~  +0 dir\(s\) +[\d,.]+ bytes free
# Recursion: every directory with its totals under a heading set off by a blank line and indented like plain DIR's, then the grand total; bare recursion gives full paths and never . or ..
$ zorvane --drive C=@TMP@/c /C 'dir /s'
 Volume in drive C has no label
~  Volume Serial Number is [0-9A-F]{4}-[0-9A-F]{4}

 Directory of C:\

A        TXT             7  03-14-26 11:05p
BIG      DOC         2,000  03-14-26  6:00a
C                        6  11-02-25 12:30p
SUB          <DIR>          01-01-24 12:00a
         3 file(s)          2,013 bytes

 Directory of C:\SUB

.            <DIR>          01-01-24 12:00a
..           <DIR>          01-01-24 12:00a
DEEP         <DIR>          01-01-24 12:00a
X        DAT             1  01-01-24 12:00a
         1 file(s)              1 bytes

 Directory of C:\SUB\DEEP

.            <DIR>          01-01-24 12:00a
..           <DIR>          01-01-24 12:00a
Y        TXT             2  01-01-24 12:00a
         1 file(s)              2 bytes

Total files listed:
         5 file(s)          2,016 bytes
~  +6 dir\(s\) +[\d,.]+ bytes free
$ zorvane --drive C=@TMP@/c /C 'dir /s /b'
C:\A.TXT
C:\BIG.DOC
C:\C
C:\SUB
C:\SUB\DEEP
C:\SUB\X.DAT
C:\SUB\DEEP\Y.TXT
$ zorvane --drive C=@TMP@/c /C 'dir /s /b *.txt'
C:\A.TXT
C:\SUB\DEEP\Y.TXT
# Nothing matches: the header, then the message, no free-space line; with /S the empty directories print no header.
$ zorvane --drive C=@TMP@/c /C 'dir nosuch.*'
 Volume in drive C has no label
~  Volume Serial Number is [0-9A-F]{4}-[0-9A-F]{4}
File not found
? exit 1
$ zorvane --drive C=@TMP@/c /C 'dir /s nosuch.*'
 Volume in drive C has no label
~  Volume Serial Number is [0-9A-F]{4}-[0-9A-F]{4}
File not found
? exit 1
# Several arguments: the directory count of the free-space line includes the earlier ones.
$ zorvane --drive C=@TMP@/c /C 'dir /ad sub \ '
 Volume in drive C has no label
~  Volume Serial Number is [0-9A-F]{4}-[0-9A-F]{4}
 Directory of C:\SUB

.            <DIR>          01-01-24 12:00a
..           <DIR>          01-01-24 12:00a
DEEP         <DIR>          01-01-24 12:00a
         0 file(s)              0 bytes
~  +3 dir\(s\) +[\d,.]+ bytes free

 Volume in drive C has no label
~  Volume Serial Number is [0-9A-F]{4}-[0-9A-F]{4}
 Directory of C:\

SUB          <DIR>          01-01-24 12:00a
         0 file(s)              0 bytes
~  +4 dir\(s\) +[\d,.]+ bytes free
# Options that are not DIR's.
$ zorvane --drive C=@TMP@/c /C 'dir /x'
Invalid switch - /x
? exit 1
$ zorvane --drive C=@TMP@/c /C 'dir /-a'
Invalid switch - /a
? exit 1
$ zorvane --drive C=@TMP@/c /C 'dir q:'
Invalid drive - Q:
? exit 1
