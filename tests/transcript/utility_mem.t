# MEM reads the memory control block chain (conventional and upper memory) and the XMS driver's free memory and handle table: its summary, the programs (/C), every block (/D), the free blocks (/F), one program (/M), the summary in bytes (/CLASSIC); MEM's own memory counts as free.
$ zorvane --umb off /C 'z:\mem'

Memory Type        Total  =   Used  +   Free
----------------  -------   -------   -------
Conventional         640K        3K      637K
Upper                  0K        0K        0K
~ ^Extended \(XMS\)    15,296K +[0-9]+K +[0-9,]+K$
----------------  -------   -------   -------
~ ^Total memory      15,936K +[0-9]+K +[0-9,]+K$

Total under 1 MB     640K        3K      637K

Largest executable program size       637K (651,984 bytes)
Largest free upper memory block         0K (0 bytes)
# The largest executable program size is the block a program gets, with the copy of its environment (64 bytes with its MCB) that DOS makes first.
$ for o in '' '--umb off' '--xms 0 --umb off'; do mem=$(zorvane $o /C 'z:\mem' | tr -d '\r,' | sed -n 's/^Largest executable.*(\([0-9]*\) bytes)$/\1/p'); got=$(zorvane $o --drive C=@GUEST@ /C chain | sed -n 's/^own block .* bytes \([0-9]*\)$/\1/p'); echo $((mem - got)); done
64
64
64
# Every block of the chain, MEM's own marked as such; the XMS blocks from the driver's handle table (the shell's swap block).
$ zorvane --umb off /C 'z:\mem /d'

Conventional Memory Detail:

  Segment  Region       Total        Name      Type
  -------  ------  ----------------  --------  -----------
   0000              1,024     (1K)            Interrupt Vector
   0040                256     (0K)            BIOS Data Area
   0050                 64     (0K)  COMMAND   Environment
   0054                 16     (0K)            Free
   0055              2,000     (2K)  COMMAND   Program
   00D2                 64     (0K)  MEM       Environment (MEM)
~ ^   00D6 +[0-9,]+ +\([0-9]+K\)  MEM       Program \(MEM\)$
~ ^   [0-9A-F]{4} +[0-9,]+ +\([0-9]+K\)            Free$

XMS Blocks:

  Handle        Size      Locks
  ------  -------------  -----
~ ^       1 +[0-9]+K      0$
...
# A program that stays resident shows among the programs (/C) and alone (/M); the columns add up to 640K.
$ zorvane -q --umb off --drive C=@GUEST@ /K 'tsr'
< stdin
| z:\\mem /c
| z:\\mem /m tsr
| exit
installing

C:\>z:\mem /c

Modules using memory below 1 MB:

  Name           Total       =   Conventional   +   Upper Memory
  --------  ----------------   ----------------   ----------------
  SYSTEM      1,280     (1K)      1,280     (1K)          0     (0K)
  COMMAND     2,064     (2K)      2,064     (2K)          0     (0K)
  TSR           400     (0K)        400     (0K)          0     (0K)
  Free      651,616   (636K)    651,616   (636K)          0     (0K)
...
C:\>z:\mem /m tsr

TSR is using the following memory:

  Segment  Region       Total        Type
  -------  ------  ----------------  -----------
   00D2                 64     (0K)  Environment
   00D6                336     (0K)  Program

  Total Size:            400     (0K)

C:\>exit

# Upper memory: the shell lives there; the gap below it is not counted; /F shows the free blocks and the upper region.
$ zorvane /C 'z:\mem /c' | sed -n 6,8p
  SYSTEM      1,296     (1K)      1,296     (1K)          0     (0K)
  COMMAND     2,064     (2K)          0     (0K)      2,064     (2K)
  Free      783,072   (765K)    654,064   (639K)    129,008   (126K)
$ zorvane /C 'z:\mem /f' | tail -5
Free Upper Memory:

  Region    Largest Free     Total Free     Total Size
  ------  ---------------  -------------  -------------
       1             126K           126K           128K
$ zorvane /C 'z:\mem /m:command'

COMMAND is using the following memory:

  Segment  Region       Total        Type
  -------  ------  ----------------  -----------
   D000       1         64     (0K)  Environment
   D005       1      2,000     (2K)  Program

  Total Size:          2,064     (2K)
$ zorvane /C 'z:\mem /classic'

    655360 bytes total conventional memory
    654080 bytes available to DOS
    654048 largest executable program size

    131072 bytes total upper memory
    128976 bytes in the largest free upper memory block

  15663104 bytes total XMS memory
~ ^  15[0-9]{6} bytes available XMS memory$
# Without an XMS driver there is no XMS line.
$ zorvane --xms 0 --umb off /C 'z:\mem' | tail -5
Total under 1 MB     640K        9K      631K

Largest executable program size       631K (646,352 bytes)
Largest free upper memory block         0K (0 bytes)
No XMS driver is installed.
# The XMS total is the driver's free memory and its blocks together.
$ zorvane --xms 1024 /C 'z:\mem /classic' | grep XMS
   1048576 bytes total XMS memory
~ ^   10[0-9]{5} bytes available XMS memory$
# Errors: exit code 1.
$ for a in '/x' '/c /d' '/m' '/m gone' 'extra'; do zorvane /C "z:\\mem $a" 2>&1 >/dev/null; echo "exit $?"; done
Invalid switch - /x
exit 1
MEM: only one of /CLASSIC, /C, /D, /F and /M may be given
exit 1
MEM: /M needs the name of a program
exit 1
GONE is not currently in memory.
exit 1
Too many parameters - extra
exit 1
$ zorvane /C 'z:\mem /?' | head -3
Shows the memory in use and free: conventional, upper and extended (XMS).

MEM [/CLASSIC | /C | /D | /F | /M name] [/P]
