# Ctrl-C typed ahead is seen at the next console call: a handler that returns with IRET gets the call restarted, RETF with carry set or the kernel's own handler end the program.
$ printf '\003x' | zorvane --drive C=@GUEST@ --shell 'C:\CTRLC.COM I'
^C
reading
got x handler calls=0001
? exit 3
$ printf '\003x' | zorvane --drive C=@GUEST@ --shell 'C:\CTRLC.COM R'
^C
$ printf '\003x' | zorvane --drive C=@GUEST@ --shell 'C:\CTRLC.COM'
^C
$ zorvane --console=headless --keys 'y{Ctrl-Break}z' --screen-dump - --drive C=@GUEST@ --shell 'C:\CTRLC.COM I'
^C
reading
got z handler calls=0001
? exit 3
