# With handles 0 and 1 pointed at files, the console functions read and write those files (01h echoes what it read), and input ends in Ctrl-Z; CON opened by name is still the screen.
< file IN.TXT raw
| hello world\rQ
< file OUT.TXT raw
$ cp @GUEST@/REDIR.COM @TMP@/ && zorvane --drive C=@TMP@ --shell 'C:\REDIR.COM' && tr '\r' '|' < @TMP@/OUT.TXT
to CON
hello world|Q[hello world] status=00FF char=Q eof=001A|
