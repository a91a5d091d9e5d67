# The system file table has the entries --files gives it (8 to 255, default 40), whatever a program's own handle count: a program that raised its count to 65,535 with INT 21h 67h opens files until the table is full (error 4; three entries hold CON, AUX and PRN) and writes through a duplicate handle numbered past 255; without a raised count its own 20 handles run out first.
$ mkdir -p @TMP@/c && cp @GUEST@/SFTFILL.COM @TMP@/c/
$ zorvane --drive C=@TMP@/c --shell 'C:\SFTFILL.COM 65535'
set handle count ok
handle count 65535
opened 37 files, then error 4
standard output duplicated up to handle 300
written through the high handle
write through it ok
shrink to 20 once closed ok
handle count 20
$ for n in 8 100 255; do echo "files $n: $(zorvane --files $n --drive C=@TMP@/c --shell 'C:\SFTFILL.COM 65535' | grep opened)"; done
files 8: opened 5 files, then error 4
files 100: opened 97 files, then error 4
files 255: opened 252 files, then error 4
# A count of 200 lets the program open as many as the table holds, and no handle past its table.
$ zorvane --files 100 --drive C=@TMP@/c --shell 'C:\SFTFILL.COM 200'
set handle count ok
handle count 200
opened 97 files, then error 4
duplicate err 4
the last handle 199
shrink to 20 once closed ok
handle count 20
$ zorvane --drive C=@TMP@/c --shell 'C:\SFTFILL.COM 20'
set handle count ok
handle count 20
opened 15 files, then error 4
duplicate err 4
the last handle 0
shrink to 20 once closed ok
handle count 20
# The same program run by the shell: the shell's own files do not stay open.
$ zorvane --drive C=@TMP@/c /C sftfill 65535 | grep opened
opened 37 files, then error 4
$ zorvane --files 256 /C ver
zorvane: --files wants a number from 8 to 255, got '256'
? exit 2
