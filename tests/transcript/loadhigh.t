# LH and LOADHIGH: a program that fits goes into upper memory; /L picks the regions it may use (region 0 first keeps it low, a minimum size it cannot find holds the region's blocks); bad region lists and missing regions get their messages; a program's own exit code is no failure of the command.
$ zorvane --drive C=@GUEST@ /K rem
< stdin
| SMALL
| LH SMALL
| loadhigh /L:1 SMALL
| LH /L:0;1 SMALL
| LH /L:1,800 SMALL
| LH /L:1,200000 SMALL
| LH /L:1,800 /S SMALL
| LH /L:1;0 SMALL
| LH /L:9 SMALL
| LH /L:-1 SMALL
| SMALL
...
C:\>SMALL
loaded at 0055, block paragraphs 006E

C:\>LH SMALL
~ ^loaded at D0[0-9A-F]{2}, block paragraphs 006E$

C:\>loadhigh /L:1 SMALL
~ ^loaded at D0[0-9A-F]{2}, block paragraphs 006E$

C:\>LH /L:0;1 SMALL
loaded at 0055, block paragraphs 006E

C:\>LH /L:1,800 SMALL
~ ^loaded at D0[0-9A-F]{2}, block paragraphs 006E$

C:\>LH /L:1,200000 SMALL
loaded at 0055, block paragraphs 006E

C:\>LH /L:1,800 /S SMALL
~ ^loaded at D0[0-9A-F]{2}, block paragraphs 006E$

C:\>LH /L:1;0 SMALL
~ ^loaded at D0[0-9A-F]{2}, block paragraphs 006E$

C:\>LH /L:9 SMALL
Upper memory region 9 does not exist
loaded at 0055, block paragraphs 006E

C:\>LH /L:-1 SMALL
Upper memory region -1 does not exist
loaded at 0055, block paragraphs 006E

C:\>SMALL
loaded at 0055, block paragraphs 006E

C:\>
# With region 0 alone the program and its environment stay low, and every free upper block is held by the shell while it runs.
$ zorvane --drive C=@GUEST@ /K rem
< stdin
| LH /L:0 CHAIN
...
C:\>LH /L:0 CHAIN
own block 0055 bytes 653984
0050 M size 0003 this program
0054 M size 9FAA this program
9FFF M size 3000 owner 0008
D000 M size 0003 parent
D004 M size 0000 free
D005 M size 007C parent
~ ^D0[0-9A-F]{2} M size [0-9A-F]{4} parent$
~ ^EB17 M size [0-9A-F]{4} parent$
~ ^EEEE Z size [0-9A-F]{4} parent$
parent in conventional memory: 0 bytes
free XMS handles besides this program's: 62

C:\>
# Without upper memory region 1 does not exist and the program stays low.
$ zorvane --umb off --drive C=@GUEST@ /K rem
< stdin
| LH /L:1 SMALL
...
C:\>LH /L:1 SMALL
Upper memory region 1 does not exist
~ ^loaded at 00[0-9A-F]{2}, block paragraphs 006E$

C:\>
# Bad input: syntax errors, an unknown option, a missing program, a batch file, a load DOS refuses.
$ zorvane --drive C=@GUEST@ /K rem
< stdin
| LH
| LH /S SMALL
| LH /L:1x SMALL
| LH /L: SMALL
| LH /L:1,800,3 SMALL
| LH /L:1,99999999999 SMALL
| LH /X SMALL
| LH nosuch
| LH BIGMIN.EXE
| LH BADREL.EXE
| LH HELLO
| memory
...
C:\>LH
Syntax error

C:\>LH /S SMALL
Syntax error

C:\>LH /L:1x SMALL
Syntax error

C:\>LH /L: SMALL
Syntax error

C:\>LH /L:1,800,3 SMALL
Syntax error

C:\>LH /L:1,99999999999 SMALL
Syntax error

C:\>LH /X SMALL
Invalid switch - /X

C:\>LH nosuch
File not found

C:\>LH BIGMIN.EXE
Insufficient memory

C:\>LH BADREL.EXE
Cannot load high: DOS error 11

C:\>LH HELLO
Hello from DOS!
[]

C:\>memory
Environment segment    : max  2048 bytes; free  2013 bytes
Context segment        : max  2304 bytes; free  2281 bytes
...
C:\>
< file B.BAT
| @echo batch
$ cp @GUEST@/SMALL.EXE @TMP@/ && zorvane --drive C=@TMP@ /C 'LH B.BAT'
Bad command or file name - "B.BAT"
? exit 1
# A COM program asks DOS for all memory: LH gives it the largest free upper block (not the small one at the top), and its environment goes high with it; /L:0 keeps it low.
$ zorvane --drive C=@GUEST@ /K rem
< stdin
| LH CHAIN
| LH /L:0 CHAIN
| exit
...
C:\>LH CHAIN
~ ^own block D0[0-9A-F]{2} bytes 1[0-9]{5}$
...
~ ^D0[0-9A-F]{2} M size 0003 this program$
~ ^D0[0-9A-F]{2} M size 1[0-9A-F]{3} this program$
...
~ ^E[0-9A-F]{3} Z size 0[0-9A-F]{3} free$
...
C:\>LH /L:0 CHAIN
~ ^own block 00[0-9A-F]{2} bytes [0-9]+$
...
