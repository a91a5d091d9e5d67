# The MCB chain as programs see it (the arena begins right after the BIOS data area), the three fit strategies, and upper memory linked and unlinked.
$ zorvane --drive C=@GUEST@ --shell 'C:\MEMWALK.COM'
0050 M owner 0000 size 0001␣
0052 M owner 0056 size 0002␣
0055 M owner 0056 size 0100 MEMWALK
0156 M owner 0000 size 9EA8␣
9FFF Z owner 0008 size 3000 SC
fit 0: first hole
fit 1: second hole
fit 2: 9FEF
strategy now 0
strategy 7 refused, error 1
too much: error 8, largest 9E40
$ zorvane --drive C=@GUEST@ --shell 'C:\UMB.COM'
linked at start: 0
linked now: 1
upper block at D001
high-only 8000h: error 8
linked at end: 0
$ zorvane --umb off --drive C=@GUEST@ --shell 'C:\UMB.COM'
linked at start: 0
link refused, error 1
? exit 2
# A damaged MCB chain: freeing a block whose MCB size is trashed, linking upper memory and allocating with an MCB trashed further on all answer error 7 and change nothing; once mended, the blocks free.
$ zorvane --drive C=@GUEST@ --shell 'C:\TRASHMCB.COM'
free with its size trashed: error 7
link upper memory with a later MCB trashed: error 7
allocate with a later MCB trashed: error 7
free after mending: ok
free the other: ok
