# INT 16h stores, peeks at and reads BIOS key codes (scan code high, character low), from a key script and from a pipe; the end of input reads as Ctrl-Z.
$ zorvane --console=headless --keys 'b{F10}{Ctrl-Left}' --screen-dump - --drive C=@GUEST@ --shell 'C:\BIOSKEY.COM'
stored=0000 ready=1E41
1E41
3062
4400
7300
2C1A
still Ctrl-Z
$ zorvane --drive C=@GUEST@ --shell 'C:\BIOSKEY.COM'
< stdin raw
| z\n\c
stored=0000 ready=1E41
1E41
2C7A
1C0D
2C1A
still Ctrl-Z
