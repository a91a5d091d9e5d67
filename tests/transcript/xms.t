# The XMS driver: detection through INT 2Fh, moves in every direction, handle information, locking, and the XMS error codes of bad calls.
$ zorvane --drive C=@GUEST@ --xms 4096K --shell 'C:\XMS.COM'
other INT 2Fh: AX=1234
4300h: AX=4380
version: AX=0300 BX=0100 DX=0000
free: largest=4096K total=4096K
allocate 64K: AX=0001
allocate 64K: AX=0001
free: largest=3968K total=3968K
conventional to block: AX=0001
block to block: AX=0001
block to conventional: AX=0001
  contents match
conventional to conventional: AX=0001
  contents match
handle info: AX=0001 locks=0 free handles=62 KiB=64
reallocate to 128K: AX=0001
handle info: AX=0001 locks=0 free handles=62 KiB=128
free: largest=3840K total=3904K
block to conventional after reallocation: AX=0001
  contents match
lock: AX=0001
  address 00C10000
handle info: AX=0001 locks=1 free handles=62 KiB=64
free locked block: AX=0000 BL=00AB
reallocate locked block: AX=0000 BL=00AB
unlock: AX=0001
unlock again: AX=0000 BL=00AA
bad moves:
  odd length: AX=0000 BL=00A7
  source offset past the end: AX=0000 BL=00A4
  destination offset past the end: AX=0000 BL=00A6
  length overflow: AX=0000 BL=00A7
  length past the end: AX=0000 BL=00A7
  conventional source at FFFF:FFF0: AX=0000 BL=00A7
  conventional destination at FFFF:FFFF: AX=0000 BL=00A7
  unknown source handle: AX=0000 BL=00A3
  unknown destination handle: AX=0000 BL=00A5
free unknown handle: AX=0000 BL=00A2
info of unknown handle: AX=0000 BL=00A2
unknown function: AX=0000 BL=0080
allocate 8000K: AX=0000 BL=00A0
further handles: 62, then AX=0000 BL=00A1
free: AX=0001
free: AX=0001
free again: AX=0000 BL=00A2
free: largest=4096K total=4096K
# Without the driver INT 2Fh 4300h comes back unchanged.
$ zorvane --drive C=@GUEST@ --xms 0 --shell 'C:\XMS.COM'
other INT 2Fh: AX=1234
4300h: AX=4300
no XMS driver
# The default driver has the 16 MiB PC's extended memory above the high memory area.
$ zorvane --drive C=@GUEST@ --shell 'C:\XMS.COM' | sed -n 4p
free: largest=15296K total=15296K
$ zorvane --xms 12Q
zorvane: --xms wants a size such as 16M, 4096K or 0 (at most 1024M), got '12Q'
? exit 2
