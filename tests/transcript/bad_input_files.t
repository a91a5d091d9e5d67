# Bad input for the file commands: 2 GiB+ files, a directory of 20,000 entries, paths that try to leave the drive, wildcards in odd places, a read-only drive, a drive with no medium, the current directory, long-name aliases, a path too long for DEL.
$ mkdir -p @TMP@/c/sub @TMP@/ro @TMP@/many && cd @TMP@/c && truncate -s 3G three.dat && truncate -s 5G five.dat && touch -d '2026-01-01 10:00' three.dat five.dat && printf 'x' > sub/one.txt && printf 'keep' > @TMP@/ro/r.txt && ln -s /etc outside && (cd @TMP@/many && seq -f 'F%05g.TXT' 1 20000 | xargs touch)
# Files of 2 GiB and more: sizes and totals do not wrap; a file beyond 32-bit sizes shows the largest size DOS can carry.
$ zorvane --drive C=@TMP@/c /C 'dir *.dat'
 Volume in drive C has no label
~  Volume Serial Number is [0-9A-F]{4}-[0-9A-F]{4}
 Directory of C:\

FIVE     DAT 4,294,967,295  01-01-26 10:00a
THREE    DAT 3,221,225,472  01-01-26 10:00a
         2 file(s)  7,516,192,767 bytes
~  +0 dir\(s\) +[\d,.]+ bytes free
# A directory of 20,000 entries: all listed and counted; sorted in batches.
$ zorvane --drive C=@TMP@/many /C 'dir /b' | grep -c TXT
20000
$ zorvane --drive C=@TMP@/many /C 'dir' | tail -2
    20,000 file(s)              0 bytes
~  +0 dir\(s\) +[\d,.]+ bytes free
$ zorvane --drive C=@TMP@/many /C 'dir /b /o-n' | head -2
F01524.TXT
F01523.TXT
# Nothing outside the drive: .. stops at the root, a symlink out of the drive is not there, absolute host paths mean nothing.
$ zorvane --drive C=@TMP@/c /C 'dir /b ..\..\..'
FIVE.DAT
SUB
THREE.DAT
$ zorvane --drive C=@TMP@/c /C 'type ..\..\..\etc\passwd'
File not found - ..\..\..\etc\passwd
? exit 1
$ zorvane --drive C=@TMP@/c /C 'type outside\passwd'
File not found - outside\passwd
? exit 1
$ zorvane --drive C=@TMP@/c /C 'copy ..\..\etc\passwd stolen.txt'
Cannot open file - ..\..\etc\passwd
? exit 1
$ zorvane --drive C=@TMP@/c /C 'cd ..\..'
CHDIR failed: invalid directory or access denied - ..\..
? exit 1
$ zorvane --drive C=@TMP@/c /C 'md ..\escape'
MKDIR failed: invalid directory or access denied - ..\escape
? exit 1
$ ls @TMP@
c
many
ro
# Wildcards where DOS has none: in a directory part, in a COPY or REN target's directory, in TYPE.
$ zorvane --drive C=@TMP@/c /C 'dir /b s*\*.*'
File not found
? exit 1
$ zorvane --drive C=@TMP@/c /C 'copy sub\one.txt s*\two.txt'
Cannot open file - s*\two.txt
? exit 1
$ zorvane --drive C=@TMP@/c /C 'ren sub\*.txt *.?ak'
$ ls @TMP@/c/sub
one.tak
# A read-only drive refuses every change and keeps its files.
$ zorvane --drive C=@TMP@/c --drive R=@TMP@/ro,ro /C 'del r:r.txt'
Error writing to drive R: root area: write-protection violation attempted
(A)bort, (R)etry, (F)ail?␣
R:\R.TXT: Fail on critical error
No file removed.
$ zorvane --drive C=@TMP@/c --drive R=@TMP@/ro,ro /C 'ren r:r.txt s.txt'
Error writing to drive R: root area: write-protection violation attempted
(A)bort, (R)etry, (F)ail?␣
rename: Fail on critical error
? exit 1
$ zorvane --drive C=@TMP@/c --drive R=@TMP@/ro,ro /C 'md r:new'
Error writing to drive R: root area: write-protection violation attempted
(A)bort, (R)etry, (F)ail?␣
MKDIR failed: invalid directory or access denied - r:new
? exit 1
$ ls @TMP@/ro && cat @TMP@/ro/r.txt && echo
r.txt
keep
# A drive with no medium: the critical-error path, then the commands fail.
$ zorvane --drive C=@TMP@/c --drive E= /C 'dir e:'
Error reading from drive E: DOS area: drive not ready
(A)bort, (R)etry, (F)ail?␣
Error reading from drive E: root area: drive not ready
(A)bort, (R)etry, (F)ail?␣
Error reading from drive E: root area: drive not ready
(A)bort, (R)etry, (F)ail?␣
 Volume in drive E has no label
File not found
? exit 1
$ zorvane --drive C=@TMP@/c --drive E= /C 'del e:x.txt'
Error reading from drive E: root area: drive not ready
(A)bort, (R)etry, (F)ail?␣
Error reading from drive E: root area: drive not ready
(A)bort, (R)etry, (F)ail?␣
File not found - E:\X.TXT
No file removed.
? exit 1
$ zorvane --drive C=@TMP@/c --drive E= /C 'vol e:'
Error reading from drive E: DOS area: drive not ready
(A)bort, (R)etry, (F)ail?␣
Error reading from drive E: root area: drive not ready
(A)bort, (R)etry, (F)ail?␣
 Volume in drive E has no label
# DEL on the current directory deletes its files after the question; RD of the current directory is refused.
$ printf 'cd sub\r\ndel .\r\ny\r\nrd \\sub\r\ncd \\\r\nrd sub\r\n' | zorvane --drive C=@TMP@/c /K 'echo off'
cd sub
del .
All files in 'C:\SUB\*.*' will be deleted!
Are you sure (Y/N)? y

rd \sub
RMDIR failed: invalid directory or access denied - \sub
cd \
rd sub
$ ls @TMP@/c
five.dat
outside
three.dat
# 8.3 aliases of long host names: COPY and REN address each file by its alias, and every file keeps its number.
$ mkdir @TMP@/al && cd @TMP@/al && printf 1 > 'A long name.html' && printf 2 > 'A long name two.html' && printf 3 > 'A long name three.html'
$ for i in 1 2 3; do zorvane --drive C=@TMP@/al /C "type alongn~$i.htm"; done
321
$ zorvane --drive C=@TMP@/al /C 'copy *.htm *.bak'
ALONGN~1.htm => ALONGN~1.bak
ALONGN~2.htm => ALONGN~2.bak
ALONGN~3.htm => ALONGN~3.bak
$ zorvane --drive C=@TMP@/al /C 'ren *.htm *.txt'
$ cd @TMP@/al && for i in 1 2 3; do echo "$(cat alongn~$i.bak) $(cat alongn~$i.txt)"; done
3 3
2 2
1 1
# DEL refuses a qualified path of 80 characters or more.
$ zorvane --drive C=@TMP@/c /C 'del aaaaaaaa\bbbbbbbb\cccccccc\dddddddd\eeeeeeee\ffffffff\gggggggg\hhhhhhhh\iiii.txt'
Path too long - C:\AAAAAAAA\BBBBBBBB\CCCCCCCC\DDDDDDDD\EEEEEEEE\FFFFFFFF\GGGGGGGG\HHHHHHHH\IIII.TXT
No file removed.
? exit 1
