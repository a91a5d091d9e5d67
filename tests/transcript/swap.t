# While a program runs the shell leaves only its PSP and resident block (and, low, its environment, shrunk to what it holds and moved into the hole below the shell, where the master environment and the first copy of it were): the rest is in its XMS block; without XMS it stays whole; a TSR left behind makes the shell come back at another segment with all its state.
$ zorvane --drive C=@GUEST@ /C CHAIN
own block 0055 bytes 653984
0050 M size 0003 this program
0054 M size 9FAA this program
9FFF M size 3000 owner 0008
D000 M size 0003 parent
D004 M size 0000 free
D005 M size 007C parent
D082 Z size 1F7D free
parent in conventional memory: 0 bytes
free XMS handles besides this program's: 62
$ zorvane --umb off --drive C=@GUEST@ /C CHAIN
own block 00D7 bytes 651920
0050 M size 0003 parent
0054 M size 0000 free
0055 M size 007C parent
00D2 M size 0003 this program
00D6 Z size 9F29 this program
parent in conventional memory: 2064 bytes
free XMS handles besides this program's: 62
# A permanent shell also keeps the text it shows when DOS ends it, 96 bytes more.
$ zorvane --umb off --drive C=@GUEST@ /P /D 2>/dev/null | grep 'parent in'
< stdin
| CHAIN
parent in conventional memory: 2160 bytes
? exit 0
# Without an XMS driver the whole shell stays (in upper memory when there is some): its block is far bigger than the resident part.
$ zorvane --xms 0 --drive C=@GUEST@ /C CHAIN
own block 0055 bytes 653984
0050 M size 0003 this program
0054 M size 9FAA this program
9FFF M size 3000 owner 0008
D000 M size 0003 parent
D004 M size 0000 free
~ ^D005 M size 0[1-9A-F][0-9A-F]{2} parent$
...
EF7F Z size 0080 free
parent in conventional memory: 0 bytes
no XMS driver
$ zorvane --xms 0 --umb off --drive C=@GUEST@ /C CHAIN
~ ^own block 0[1-9A-F][0-9A-F]{2} bytes 64[0-9]{4}$
0050 M size 0003 parent
0054 M size 0000 free
~ ^0055 M size 0[1-9A-F][0-9A-F]{2} parent$
...
~ ^[0-9A-F]{4} Z size [0-9A-F]{4} this program$
~ ^parent in conventional memory: [4-9][0-9]{3} bytes$
no XMS driver
# An XMS driver with too little memory for the shell's block: programs run without swapping, and the summary has no swap line.
$ zorvane --xms 8 --umb off --drive C=@GUEST@ /C CHAIN
...
~ ^0055 M size 0[1-9A-F][0-9A-F]{2} parent$
...
free XMS handles besides this program's: 63
$ zorvane --xms 8 /C '?' | grep -c swapping
0
? exit 1
# A TSR stays where the shell's image was; the shell is reloaded behind it and goes on with its variables and aliases; the next program finds the TSR between the shell's blocks.
$ zorvane --umb off --drive C=@GUEST@ /K rem
< stdin
| set KEEP=yes
| alias ll=echo listed
| CHAIN tsr
| CHAIN
| set
| set /i
| ll
...
C:\>CHAIN tsr
own block 00D8 bytes 651904
...
C:\>CHAIN
own block 00EE bytes 651552
0050 M size 0003 parent
0054 M size 0000 free
0055 M size 007C parent
00D2 M size 0004 owner 00D8
00D7 M size 0010 owner 00D8
00E8 M size 0004 this program
00ED Z size 9F12 this program
parent in conventional memory: 2064 bytes
free XMS handles besides this program's: 62

C:\>set
COMSPEC=Z:\COMMAND.COM
PATH=Z:\
KEEP=yes

C:\>set /i
Size of environment segment: 2048 bytes; unused: 2004

C:\>ll
listed

C:\>
# A nested shell swaps to a block of its own: two blocks are in use while its program runs (one with no shell at all).
$ zorvane --drive C=@GUEST@ --shell 'C:\CHAIN.COM'
...
free XMS handles besides this program's: 63
$ zorvane --drive C=@GUEST@ /C 'Z:\COMMAND.COM /C CHAIN'
own block 00D3 bytes 651968
...
0055 M size 007C parent
...
parent in conventional memory: 2000 bytes
free XMS handles besides this program's: 61

# When the nested shell ends, its XMS block is given back.
$ zorvane --drive C=@GUEST@ /K rem | grep handles
< stdin
| Z:\\COMMAND.COM /C CHAIN
| CHAIN
free XMS handles besides this program's: 61
free XMS handles besides this program's: 62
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
