# Files and handles through INT 21h: create, read, write, seek, duplicates sharing a position, 0-byte writes, date and time, attributes, rename, delete, create new, temporary files, extended open, sharing, the handle table; DOS-created names are lower case on the host unless --names upper.
$ mkdir -p @TMP@/c @TMP@/d && cp @GUEST@/FILEIO.COM @TMP@/c/
$ zorvane --drive C=@TMP@/c --drive D=@TMP@/d --shell 'C:\FILEIO.COM'
create Test.Dat ok 0005
ioctl info of a new file ok 0042
write 12 ok 000C
ioctl info after writing ok 0002
ioctl info of handle 1 ok 80D3
seek start+7 ok 0007
read [world]
seek current-5 ok 0007
seek end ok 000C
duplicate ok 0006
read [He]
read [llo]
force duplicate onto 12 ok
read [, ]
close 12 ok
close duplicate ok
write 0 at 5 ok 0000
size ok 0005
write 0 at 20 ok 0000
size ok 0014
set date 2001-02-03 04:05:06 ok
get time ok 20A3
get date ok 2A43
set an invalid date err 13
close ok
close again err 6
attributes ok 0020
set read-only ok
attributes ok 0021
open read-only file for writing err 5
delete read-only file err 5
clear read-only ok
set the directory bit err 5
mkdir Sub ok
rename TEST.DAT to SUB\MOVED.DAT ok
rename it again err 2
rename to another drive err 17
rename onto an existing file err 5
delete TEST.DAT ok
delete it again err 2
create new over an existing file err 80
create temporary file ok
temporary name length ok 000B
delete the temporary file ok
extended open, action taken ok 0002
extended open, action taken ok 0001
extended open, action taken ok 0003
extended open err 80
extended open err 2
open deny all ok 0005
open again, deny none err 32
open deny none after close ok 0005
read from a write-only handle err 5
write to a read-only handle err 5
open with access 3 err 12
open until the table is full err 4
opened ok 000F
$ cd @TMP@/c && ls -p && ls sub && stat -c '%s %A' sub/moved.dat && date -r sub/moved.dat '+%F %T'
FILEIO.COM
ext.dat
sub/
moved.dat
20 -rw-r--r--
2001-02-03 04:05:06
$ mkdir -p @TMP@/u/c && cp @GUEST@/FILEIO.COM @TMP@/u/c/ && zorvane --names upper --drive C=@TMP@/u/c --drive D=@TMP@/d --shell 'C:\FILEIO.COM' > /dev/null && cd @TMP@/u/c && ls -p && ls SUB
EXT.DAT
FILEIO.COM
SUB/
MOVED.DAT
$ zorvane --names mixed --shell 'C:\FILEIO.COM'
zorvane: --names wants lower or upper
? exit 2
