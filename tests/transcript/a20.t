# The A20 gate: port 92h, the keyboard controller (its output port written after D1h, read after D0h, and its commands DDh and DFh), INT 15h 2400h-2402h and the XMS driver's functions 03h-07h all drive and read one gate; with it off FFFF:(x+10h) wraps round to linear x, with it on it reaches the high memory area. XMS disables that leave another enable holding the gate answer 94h.
$ zorvane --drive C=@GUEST@ --shell 'C:\A20.COM'
at start: 92h=1 output=1 15h=1 XMS=1 sees H
port 92h bit 1 cleared: 92h=0 output=0 15h=0 XMS=0 sees L
port 92h bit 1 set: 92h=1 output=1 15h=1 XMS=1 sees H
controller output port DDh: 92h=0 output=0 15h=0 XMS=0 sees L
controller output port DFh: 92h=1 output=1 15h=1 XMS=1 sees H
controller command DDh: 92h=0 output=0 15h=0 XMS=0 sees L
controller command DFh: 92h=1 output=1 15h=1 XMS=1 sees H
INT 15h 2400h, W written: 92h=0 output=0 15h=0 XMS=0 sees W
INT 15h 2401h: 92h=1 output=1 15h=1 XMS=1 sees H
the byte at x: W
XMS global disable: AX=0001
  92h=0 output=0 15h=0 XMS=0 sees L
XMS local enable: AX=0001
  92h=1 output=1 15h=1 XMS=1 sees H
XMS local enable: AX=0001
  92h=1 output=1 15h=1 XMS=1 sees H
XMS local disable: AX=0000 BL=0094
  92h=1 output=1 15h=1 XMS=1 sees H
XMS local disable: AX=0001
  92h=0 output=0 15h=0 XMS=0 sees L
XMS global enable: AX=0001
  92h=1 output=1 15h=1 XMS=1 sees H
XMS global disable under a local enable: AX=0000 BL=0094
  92h=1 output=1 15h=1 XMS=1 sees H
XMS local disable: AX=0001
  92h=0 output=0 15h=0 XMS=0 sees L
port 92h bit 1 set: 92h=1 output=1 15h=1 XMS=1 sees H
# Without the XMS driver the ports and the BIOS still drive the gate.
$ zorvane --xms 0 --drive C=@GUEST@ --shell 'C:\A20.COM'
at start: 92h=1 output=1 15h=1 XMS=- sees H
port 92h bit 1 cleared: 92h=0 output=0 15h=0 XMS=- sees L
port 92h bit 1 set: 92h=1 output=1 15h=1 XMS=- sees H
controller output port DDh: 92h=0 output=0 15h=0 XMS=- sees L
controller output port DFh: 92h=1 output=1 15h=1 XMS=- sees H
controller command DDh: 92h=0 output=0 15h=0 XMS=- sees L
controller command DFh: 92h=1 output=1 15h=1 XMS=- sees H
INT 15h 2400h, W written: 92h=0 output=0 15h=0 XMS=- sees W
INT 15h 2401h: 92h=1 output=1 15h=1 XMS=- sees H
the byte at x: W
