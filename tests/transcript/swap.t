# While a program runs the shell leaves only its PSP and resident block (and, low, its environment): the rest is in its XMS block; without XMS it stays whole; a TSR left behind makes the shell come back at another segment with all its state.
$ zorvane --drive C=@GUEST@ /C CHAIN
own block 0055 bytes 653984
0050 M size 0003 this program
0054 M size 9FAA this program
9FFF M size 3000 owner 0008
D000 M size 0001 owner 0008
D002 M size 0002 free
D005 M size 0097 parent
D09D M size 1F50 free
EFEE Z size 0011 parent
parent in conventional memory: 0 bytes
free extended memory 16363 KiB

$ zorvane --umb off --drive C=@GUEST@ /C CHAIN
own block 00F2 bytes 651200
0050 M size 0001 owner 0008
0052 M size 0002 free
0055 M size 0097 parent
00ED M size 0003 this program
00F1 M size 9EFC this program
9FEE Z size 0011 parent
parent in conventional memory: 2720 bytes
free extended memory 16363 KiB

# Without an XMS driver the whole shell stays (in upper memory when there is some).
$ zorvane --xms 0 --drive C=@GUEST@ /C CHAIN
own block 0055 bytes 653984
0050 M size 0003 this program
0054 M size 9FAA this program
9FFF M size 3000 owner 0008
D000 M size 0001 owner 0008
D002 M size 0002 free
D005 M size 0160 parent
D166 M size 1AC2 free
EC29 M size 03C4 free
EFEE Z size 0011 parent
parent in conventional memory: 0 bytes
no XMS driver

$ zorvane --xms 0 --umb off --drive C=@GUEST@ /C CHAIN
own block 01BB bytes 647984
0050 M size 0001 owner 0008
0052 M size 0002 free
0055 M size 0160 parent
01B6 M size 0003 this program
01BA M size 9E33 this program
9FEE Z size 0011 parent
parent in conventional memory: 5936 bytes
no XMS driver

# A TSR stays where the shell's image was; the shell is reloaded behind it and goes on with its variables; the next program finds the TSR between the shell's blocks.
$ zorvane --umb off --drive C=@GUEST@ /K rem
< stdin
| set KEEP=yes
| CHAIN tsr
| CHAIN
| set
| echo still here
...
C:\>CHAIN tsr
own block 00F2 bytes 651200
...
C:\>CHAIN
own block 0107 bytes 650864
0050 M size 0001 owner 0008
0052 M size 0002 free
0055 M size 0097 parent
00ED M size 0003 owner 00F2
00F1 M size 0010 owner 00F2
0102 M size 0003 this program
0106 M size 9EE7 this program
9FEE Z size 0011 parent
parent in conventional memory: 2720 bytes
free extended memory 16363 KiB

C:\>set
COMSPEC=Z:\COMMAND.COM
KEEP=yes

C:\>echo still here
still here

C:\>
# A nested shell swaps to a block of its own: two blocks are in use while its program runs.
$ zorvane --drive C=@GUEST@ /C 'Z:\COMMAND.COM /C CHAIN'
own block 00ED bytes 651552
...
0054 M size 0097 parent
...
parent in conventional memory: 2432 bytes
free extended memory 16342 KiB


# A program that fails to load still goes through the whole swap; its DOS error becomes the error level (the host's exit status), and the shell goes on.
$ zorvane --drive C=@GUEST@ /K rem
< stdin
| BIGMIN.EXE
| echo after
| HELLO
| BIGMIN.EXE
...
C:\>echo after
after

C:\>HELLO
Hello from DOS!
[]

C:\>BIGMIN.EXE

C:\>
? exit 8
