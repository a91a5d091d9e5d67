# INT 21h 0Ah reads an edited line (Backspace takes back a character, a full line beeps), 0Bh and 06h see type-ahead, and 0Ch throws it away before reading.
$ zorvane --fast-clock --console=headless --keys 'onx{Backspace}e{Enter}abc' --screen-dump - --drive C=@GUEST@ --shell 'C:\INPUT.COM'
[one]
status=00FF direct=0061 (ready) after flush=001A
$ printf 'hello there\rabc' | zorvane --fast-clock --drive C=@GUEST@ --shell 'C:\INPUT.COM' | tr '\r' '|'
hello the|[hello the]
status=00FF direct=0061 (ready) after flush=001A
