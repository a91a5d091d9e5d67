# Programs that harm the swapped-out shell: a freed environment is put back with its variables; a freed resident block, a lost XMS block (or one whose place another took), an impossible size written over the swap area or a broken memory chain end the shell with the swap-in message and exit code 255; without swapping the fatal memory checks end it (124).
$ zorvane --drive C=@GUEST@ /K rem
< stdin
| set KEEP=1
| BADMEM env
| set
| CHAIN
...
C:\>BADMEM env
freed the parent environment

C:\>set
COMSPEC=Z:\COMMAND.COM
PATH=Z:\
KEEP=1

C:\>CHAIN
...
D000 M size 0003 parent
D004 M size 0000 free
D005 M size 007C parent
...
parent in conventional memory: 0 bytes
free XMS handles besides this program's: 62

C:\>
$ zorvane --umb off --xms 0 --drive C=@GUEST@ /K rem
< stdin
| set KEEP=1
| BADMEM env
| set
...
C:\>set
COMSPEC=Z:\COMMAND.COM
PATH=Z:\
KEEP=1

C:\>
$ zorvane --drive C=@GUEST@ /K rem
< stdin
| BADMEM free
| echo not reached
...
C:\>BADMEM free
freed the parent and its environment


Zorvane: XMSSwap-In: Memory allocation error
? exit 255
$ zorvane --xms 0 --drive C=@GUEST@ /K rem
< stdin
| BADMEM free
| set
...
Heap corrupted
? exit 124
$ zorvane --drive C=@GUEST@ /K rem
< stdin
| BADMEM xms
| echo not reached
...
C:\>BADMEM xms
freed the XMS handles


Zorvane: XMSSwap-In: XMS copy error
? exit 255
# New blocks in the freed handles' places copy back without an error, but what comes back is not the shell: the stub sees that and ends it the same way.
$ zorvane --drive C=@GUEST@ /K rem
< stdin
| BADMEM xmsr
| echo not reached
...
C:\>BADMEM xmsr
freed the XMS handles


Zorvane: XMSSwap-In: XMS copy error
? exit 255
$ zorvane --drive C=@GUEST@ /C 'BADMEM area'
wrote over the swap area


Zorvane: XMSSwap-In: Memory allocation error
? exit 255
$ zorvane --drive C=@GUEST@ /C 'BADMEM trash'
broke the parent MCB


Zorvane: XMSSwap-In: Memory allocation error
? exit 255
$ zorvane --xms 0 --drive C=@GUEST@ /C 'BADMEM trash'
broke the parent MCB
...
? exit 124
