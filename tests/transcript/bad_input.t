# Hostile and malformed input gets DOS error codes: control characters, wildcards where a name is expected, bad characters, invalid drives and access modes, over-long paths, paths and buffers at the very end of memory, bad handles and subfunctions. Nothing is created on the host.
$ mkdir -p @TMP@/c/sub && cp @GUEST@/BADINPUT.COM @TMP@/c/
$ zorvane --drive C=@TMP@/c --shell 'C:\BADINPUT.COM'
AX=3D00 [] err 2
AX=3D00 [A^AB.TXT] err 3
AX=3D00 [TAB^I.TXT] err 3
AX=3D00 [DEL^?.TXT] err 3
AX=3D00 [*.TXT] err 2
AX=3D00 [SUB\?] err 2
AX=3D00 [S*B\X.TXT] err 3
AX=3C00 [A?.TXT] err 2
AX=5B00 [*] err 2
AX=4100 [*.*] err 2
AX=3900 [X*] err 3
AX=3A00 [S?B] err 3
AX=3B00 [*] err 3
AX=4300 [?] err 2
AX=5600 [*.COM] err 2
AX=3D00 [A.B.C] err 3
AX=3D00 [...] err 3
AX=3D00 [.TXT] err 3
AX=3D00 [A|B] err 3
AX=3D00 [A<B] err 3
AX=3D00 [A"B] err 3
AX=3D00 [A B] err 3
AX=3D00 [.] err 5
AX=3D00 [C:] err 5
AX=3D00 [SUB] err 5
AX=3D00 [Q:\X.TXT] err 3
AX=3D00 [1:\X.TXT] err 3
AX=3D00 [:X.TXT] err 3
AX=3D07 [BADINPUT.COM] err 12
AX=3D70 [BADINPUT.COM] err 12
AX=3B00 [Q:\] err 3
AX=3B00 [] err 3
AX=4B00 [..\..\X.COM] err 3
AX=6000 [A^BB] err 3
open a 200-character path err 3
mkdir a 108-character path err 3
open 16 bytes at FFFF:FFF0 with no terminator up to FFFF:FFFF err 2
open a path ending at FFFF:FFFF err 2
read 100 bytes to FFFF:FFF0 err 13
write 100 bytes from FFFF:FFF0 err 13
current directory to FFFF:FFF0 ok
current directory \SUB to FFFF:FFFE ok
find first with the DTA at FFFF:FFF0 err 13
find next with the DTA at FFFF:FFF0 err 13
find next without find first err 18
handle 0063: read err 6
  write err 6
  seek err 6
  duplicate err 6
  force duplicate err 6
  ioctl err 6
  date err 6
  close err 6
handle FFFF: read err 6
  write err 6
  seek err 6
  duplicate err 6
  force duplicate err 6
  ioctl err 6
  date err 6
  close err 6
handle 0014: read err 6
  write err 6
  seek err 6
  duplicate err 6
  force duplicate err 6
  ioctl err 6
  date err 6
  close err 6
handle 0007: read err 6
  write err 6
  seek err 6
  duplicate err 6
  force duplicate err 6
  ioctl err 6
  date err 6
  close err 6
force duplicate onto handle 99 err 6
seek with AL=3 err 1
file date with AL=2 err 1
current directory of drive 99 err 15
free space of drive 99 ok FFFF
$ cd @TMP@/c && find . | sort
.
./BADINPUT.COM
./sub
# A name to parse (29h) and an EXEC command tail and FCBs that run off the end of memory are read as DOS reads them, the offset wrapping round inside the segment: the parse and the child see the bytes at FFFF:FFF0 and then at FFFF:0000, and two runs see the same.
$ cd @TMP@ && zorvane --drive C=@GUEST@ --shell 'C:\ENDEXEC.COM' > one && zorvane --drive C=@GUEST@ --shell 'C:\ENDEXEC.COM' > two && cmp one two && cat one
parse AL=0000 SI=0003 [.HIJKLMNOTX ]
tail 30 [abcdefghijklmno.TX ZYXWVUTSRQP.]
FCB1 [hijklmno.TX ZYXW]
FCB2 [lmno.TX ZYXWVUTS]
