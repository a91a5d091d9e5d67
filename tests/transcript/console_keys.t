# Keys reach a program through INT 21h 07h: from a headless key script (extended keys as 0 then the scan code) and from a pipe, whose end reads as Ctrl-Z.
$ zorvane --console=headless --keys 'ab{F3}{Up}{Ctrl-A}{Alt-X}{Shift-F1}{Esc}' --screen-dump - --drive C=@GUEST@ --shell 'C:\KEYS.COM'
0061 0062 0000 003D 0000 0048 0001 0000 002D 0000 0054 001B.
$ printf 'hi\n' | zorvane --drive C=@GUEST@ --shell 'C:\KEYS.COM'
0068 0069 000D 001A.
$ printf '' | zorvane --console=headless --drive C=@GUEST@ --shell 'C:\KEYS.COM' --keys 'x{Foo}'
zorvane: key script: unknown key {Foo}
? exit 2
$ zorvane --console=headless --drive C=@GUEST@ --shell 'C:\KEYS.COM' --keys 'x{Up'
zorvane: key script: '{' without '}' at offset 1
? exit 2
