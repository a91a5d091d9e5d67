# Ctrl-C typed ahead is seen at the next console call: a handler that returns with IRET gets the call restarted, RETF with carry set or the kernel's own handler end the program.
$ zorvane --drive C=@GUEST@ --shell 'C:\CTRLC.COM I'
< stdin raw
| \x03x\c
^C
reading
got x handler calls=0001
? exit 3
$ zorvane --drive C=@GUEST@ --shell 'C:\CTRLC.COM R'
< stdin raw
| \x03x\c
^C
$ zorvane --drive C=@GUEST@ --shell 'C:\CTRLC.COM'
< stdin raw
| \x03x\c
^C
$ zorvane --console=headless --keys 'y{Ctrl-Break}z' --screen-dump - --drive C=@GUEST@ --shell 'C:\CTRLC.COM I'
^C
reading
got z handler calls=0001
? exit 3
