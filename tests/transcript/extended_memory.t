# XMS blocks are guest memory: the address a lock returns is where the block's bytes are, as the BIOS block move (INT 15h 87h) reads and writes them; the driver owns the top of memory (here the top 4 MiB of 16), and INT 15h 88h and E801h report the extended memory below it, E820h the whole map.
$ zorvane --drive C=@GUEST@ --xms 4096K --shell 'C:\XMSPHYS.COM'
allocate 64K: AX=0001
lock: AX=0001
  physical address 00C00000
XMS move into the block: AX=0001
BIOS move from the locked address: ok
  contents match
BIOS move to the locked address: ok
XMS move out of the block: AX=0001
  contents match
BIOS move from beyond memory: failed AH=0002
unlock and free: AX=0001
INT 15h 88h: ok
  extended KiB 11264
INT 15h E801h: ok
  KiB below 16M 11264, 64K blocks above 0
E820h: base 00000000 length 000A0000 type 1 size 20
E820h: base 000F0000 length 00010000 type 2 size 20
E820h: base 00100000 length 00F00000 type 1 size 20
E820h without SMAP: failed AH=0086
# By default the driver has all extended memory above the high memory area (its first block starts right above the HMA) and the HMA too, so that INT 15h 88h and E801h report none, as under an XMS driver on a PC; E820h still shows the memory.
$ zorvane --drive C=@GUEST@ --memory 64 --shell 'C:\XMSPHYS.COM' | sed -n 3p
  physical address 00110000
$ zorvane --drive C=@GUEST@ --memory 64 --shell 'C:\XMSPHYS.COM' | sed -n '12,$p'
INT 15h 88h: ok
  extended KiB 0
INT 15h E801h: ok
  KiB below 16M 0, 64K blocks above 0
E820h: base 00000000 length 000A0000 type 1 size 20
E820h: base 000F0000 length 00010000 type 2 size 20
E820h: base 00100000 length 03F00000 type 1 size 20
E820h without SMAP: failed AH=0086
# Without the driver INT 15h reports all of it: the 63 MiB above the first, 64,512 KiB, for 88h (which reports 65,535 at most), and 15 MiB below 16 MiB with 768 blocks of 64 KiB above for E801h.
$ zorvane --drive C=@GUEST@ --memory 64 --xms 0 --shell 'C:\XMSPHYS.COM'
no XMS driver
INT 15h 88h: ok
  extended KiB 64512
INT 15h E801h: ok
  KiB below 16M 15360, 64K blocks above 768
E820h: base 00000000 length 000A0000 type 1 size 20
E820h: base 000F0000 length 00010000 type 2 size 20
E820h: base 00100000 length 03F00000 type 1 size 20
E820h without SMAP: failed AH=0086
# The XMS driver sees the memory: 16 MiB leave 15,296 KiB above the HMA, 64 MiB leave 64,448 KiB.
$ zorvane --drive C=@GUEST@ --shell 'C:\XMS.COM' | sed -n 4p
free: largest=15296K total=15296K
$ zorvane --drive C=@GUEST@ --memory 64 --shell 'C:\XMS.COM' | sed -n 4p
free: largest=64448K total=64448K
# An XMS size larger than 16 MiB can hold grows the memory to fit; with --memory too it must fit.
$ zorvane --drive C=@GUEST@ --xms 32M --shell 'C:\XMS.COM' | sed -n 4p
free: largest=32768K total=32768K
$ zorvane --xms 32M --memory 16 /C ver
zorvane: --xms 32M needs --memory 34 or more (16 MiB leave 15296K above the high memory area)
? exit 2
$ zorvane --memory 1 /C ver
zorvane: --memory wants a size in MiB from 2 to 2048, got '1'
? exit 2
$ zorvane --memory 2049 /C ver
zorvane: --memory wants a size in MiB from 2 to 2048, got '2049'
? exit 2
$ zorvane --memory 16K /C ver
zorvane: --memory wants a size in MiB from 2 to 2048, got '16K'
? exit 2
