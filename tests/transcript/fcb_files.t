# The FCB file functions on a drive: create, sequential, random and block transfers, file size, random record, find first/next (normal and extended FCBs), rename and delete with wildcards, names that are not names refused, a DTA that would wrap, a read-only drive; nothing changes outside the drives.
$ mkdir -p @TMP@/c @TMP@/d @TMP@/outside && printf keep > @TMP@/d/keep.txt && printf secret > @TMP@/outside/secret.txt && cp @GUEST@/FCBFILE.COM @TMP@/c/
$ zorvane --drive C=@TMP@/c --drive D=@TMP@/d,ro --shell 'C:\FCBFILE.COM'
create FCBTEST.DAT 00
drive byte 03, record size 0080
write record 0 00
write record 1 00
current block 0000, record 02
close 00
close again FF
open 00
file size 20
read record 0 00
[0123456789]
read record 1 00
[ABCDEFGHIJ]
read at the end 01
random read of record 1 00
[ABCDEFGHIJ]
current block 0000, record 01
random write of record 3 00
file size 40
file size in records of 10 00
records 0004
block read of 4 records 00
records 0004
[0123456789ABCDEFGHIJ..........xxxxxxxxxx]
random record after it 0004
block read past the end 03
records 0001
[xxxxxxxx........]
block write of no records at record 1 00
records 0000
file size 10
file size in records 00
records 0001
set random record 00
random record 0085
random read of 128 bytes into a DTA at FFF0h 02
close 00
create FCBTWO.DAT 00
close 00
find first FCB?????.DAT 00
found drive 03 name FCBTEST DAT size 10
find next 00
found drive 03 name FCBTWO  DAT size 0
find next FF
rename FCB?????.DAT to ????????.OLD 00
find first ????????.OLD 00
found drive 03 name FCBTEST OLD size 10
find next 00
found drive 03 name FCBTWO  OLD size 0
delete ????????.OLD 00
find first ????????.OLD FF
open the deleted FCBTEST.DAT FF
find SUB with a normal FCB FF
find SUB with attribute 10h 00
extended result FF attribute 10 drive 03 name SUB␣␣␣␣␣␣␣␣
create a name holding ..\ FF
create a name holding / FF
create with a blank inside the name FF
open on drive 27 FF
create on the read-only drive D: FF
delete ????????.??? on D: FF
open KEEP.TXT on D: 00
read from it 00
[keep]
write to it 01
$ cd @TMP@ && find . | sort && cat d/keep.txt outside/secret.txt && echo
.
./c
./c/FCBFILE.COM
./c/sub
./d
./d/keep.txt
./outside
./outside/secret.txt
keepsecret
