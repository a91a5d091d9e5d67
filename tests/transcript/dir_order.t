# DIR's sort orders, sorting with recursion and the wide form, and paging with /P.
$ mkdir -p @TMP@/c/sub/deep && cd @TMP@/c && printf 'hello\r\n' > a.txt && printf '%02000d' 0 > big.doc && echo 12345 > c && printf 'x' > sub/x.dat && printf 'yy' > sub/deep/y.txt && echo h > .hidden && touch -d '2026-03-14 23:05' a.txt && touch -d '2026-03-14 06:00' big.doc && touch -d '2025-11-02 12:30' c .hidden && touch -d '2024-01-01 00:00' sub/x.dat sub/deep/y.txt sub/deep sub && chmod 444 c
$ cd @TMP@/c && touch -d '2026-03-14 06:00' sub/deep && mkdir p && for i in $(seq 1 30); do touch p/f$i.txt; done
# Sort orders: name, reversed name, size, largest first (files only, so that no two sizes tie), date and time (23:00 after 06:00 of the same day), extension then name (no extension first), directories first and last, /OU and a key given twice.
$ zorvane --drive C=@TMP@/c /C 'dir /b /on'
A.TXT
BIG.DOC
C
P
SUB
$ zorvane --drive C=@TMP@/c /C 'dir /b /o-n'
SUB
P
C
BIG.DOC
A.TXT
$ zorvane --drive C=@TMP@/c /C 'dir /b /a-d /os'
HIDDEN~1
C
A.TXT
BIG.DOC
$ zorvane --drive C=@TMP@/c /C 'dir /b /a-d /o-s'
BIG.DOC
A.TXT
C
HIDDEN~1
$ zorvane --drive C=@TMP@/c /C 'dir /b /od'
SUB
C
BIG.DOC
A.TXT
P
$ zorvane --drive C=@TMP@/c /C 'dir /b /oen'
C
P
SUB
BIG.DOC
A.TXT
$ zorvane --drive C=@TMP@/c /C 'dir /b /o'
P
SUB
A.TXT
BIG.DOC
C
$ zorvane --drive C=@TMP@/c /C 'dir /b /o-gn'
A.TXT
BIG.DOC
C
P
SUB
$ zorvane --drive C=@TMP@/c /C 'dir /b /onu'
A.TXT
BIG.DOC
C
P
SUB
$ zorvane --drive C=@TMP@/c /C 'dir /b /o:nsn'
P
SUB
C
A.TXT
BIG.DOC
$ zorvane --drive C=@TMP@/c /C 'dir /b /o:q'
Invalid option word - q
? exit 1
# Sorting applies within each directory of a recursive listing; the walk keeps directory order.
$ zorvane --drive C=@TMP@/c /C 'dir /s /b /o-n sub'
C:\SUB\X.DAT
C:\SUB\DEEP
C:\SUB\DEEP\Y.TXT
# Wide listing sorted: rows of five cells, the last row ended.
$ zorvane --drive C=@TMP@/c /C 'dir /w /on p\f1*.*'
 Volume in drive C has no label
~  Volume Serial Number is [0-9A-F]{4}-[0-9A-F]{4}
 Directory of C:\P

F1.TXT         F10.TXT        F11.TXT        F12.TXT        F13.TXT␣␣␣␣␣␣␣␣
F14.TXT        F15.TXT        F16.TXT        F17.TXT        F18.TXT␣␣␣␣␣␣␣␣
F19.TXT␣␣␣␣␣␣␣␣
        11 file(s)              0 bytes
~  +0 dir\(s\) +[\d,.]+ bytes free
# Paging: after the last text row's worth of lines (24 of 25) the PAUSE question; a key goes on, Ctrl-C stops.
$ printf ' ' | zorvane --drive C=@TMP@/c /C 'dir /b /p /on p'
F1.TXT
F10.TXT
F11.TXT
F12.TXT
F13.TXT
F14.TXT
F15.TXT
F16.TXT
F17.TXT
F18.TXT
F19.TXT
F2.TXT
F20.TXT
F21.TXT
F22.TXT
F23.TXT
F24.TXT
F25.TXT
F26.TXT
F27.TXT
F28.TXT
F29.TXT
F3.TXT
F30.TXT
Press any key to continue . . .
F4.TXT
F5.TXT
F6.TXT
F7.TXT
F8.TXT
F9.TXT
# On a 12-row screen: Ctrl-C at the first pause stops the listing.
$ zorvane --console=headless --screen 40x12 --keys '{Ctrl-C}' --screen-dump - --drive C=@TMP@/c /C 'dir /b /p /on p'
F11.TXT
F12.TXT
F13.TXT
F14.TXT
F15.TXT
F16.TXT
F17.TXT
F18.TXT
F19.TXT
Press any key to continue . . .
? exit 130
