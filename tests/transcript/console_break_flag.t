# With BREAK on, a Ctrl-C typed ahead is seen by any DOS call; with BREAK off only by the next console call.
$ zorvane --drive C=@GUEST@ --shell 'C:\BREAKON.COM on'
< stdin raw
| \x03\c
^C
break=0001 handler calls during 19h=0001
$ zorvane --drive C=@GUEST@ --shell 'C:\BREAKON.COM off'
< stdin raw
| \x03\c
^C
break=0000 handler calls during 19h=0000
