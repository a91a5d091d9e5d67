# Critical errors: INT 24h with the DOS register conventions for a read-only drive (write protect), a drive with no medium (not ready) and a printer that is not ready; Ignore, Retry, Fail and Abort; the default handler fails; the read-only drive is unchanged.
$ mkdir -p @TMP@/c @TMP@/ro && printf "read only" > @TMP@/ro/ro.txt && cp @GUEST@/CRIT.COM @TMP@/c/
$ zorvane --drive C=@TMP@/c --drive D=@TMP@/ro,ro --drive A= --shell 'C:\CRIT.COM'
default handler, create on D: err 83
fail, create on D: err 83
  AH=1D AL=03 DI=0000 device attribute=0842 calls=1
open D:\RO.TXT for writing ok 0005
ignore, write 3 bytes ok 0003
  AH=3F AL=03 DI=0000 device attribute=0842 calls=1
retry twice then fail, write err 83
  AH=3F AL=03 DI=0000 device attribute=0842 calls=3
fail, delete on D: err 83
  AH=1D AL=03 DI=0000 device attribute=0842 calls=1
fail, mkdir on D: err 83
  AH=1D AL=03 DI=0000 device attribute=0842 calls=1
fail, open on A: err 83
  AH=1C AL=00 DI=0002 device attribute=0842 calls=1
fail, find first on A: err 83
  AH=1C AL=00 DI=0002 device attribute=0842 calls=1
free space on A: AX=FFFF
  AH=1A AL=00 DI=0002 device attribute=0842 calls=1
A: removable ok 0000
open PRN ok 0005
fail, write to PRN err 83
  AH=B9 AL=00 DI=0002 device attribute=A0C0 calls=1
header name [PRN     ]
ignore, write to PRN ok 0003
child: create on D:, answering Abort
exec child ok
child return code 0200
$ cd @TMP@/ro && ls && cat ro.txt && echo
ro.txt
read only
# Abort from the first program itself: it ends with end type 2 and exit code 0.
$ zorvane --drive C=@TMP@/c --drive D=@TMP@/ro,ro --shell 'C:\CRIT.COM abort'
child: create on D:, answering Abort
