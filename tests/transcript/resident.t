# A program that stays resident with INT 21h 31h keeps its memory and its hooked vector; a finished child's INT 22h-24h are put back.
$ zorvane --drive C=@GUEST@ --shell 'C:\TSRTEST.COM'
installing
TSR ended type 3 code 5
resident handler answers
answer correct
$ zorvane --drive C=@GUEST@ --shell 'C:\VECTORS.COM'
child changed INT 23h and 24h
vectors restored
