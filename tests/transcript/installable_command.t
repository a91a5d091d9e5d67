# An installable command extension hooked into INT 2Fh is asked about every command name: it runs the name it claims, and the shell goes on as usual with the others.
$ zorvane --drive C=@GUEST@ --shell 'C:\EXTCMD.COM /C hello world'
HELLO run by the extension

extension removed
$ zorvane --drive C=@GUEST@ --shell 'C:\EXTCMD.COM /C echo not claimed'
not claimed

extension removed
$ zorvane --drive C=@GUEST@ --shell 'C:\EXTCMD.COM /C hellox'
Bad command or file name - "HELLOX"

extension removed
