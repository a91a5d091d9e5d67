# EXEC refuses missing programs and bad EXE headers with the DOS error code, and the parent goes on.
$ zorvane --drive C=@GUEST@ --shell 'C:\RUN.COM NOPE.COM'
exec error 2
? exit 255
$ zorvane --drive C=@GUEST@ --shell 'C:\RUN.COM NODIR\NOPE.COM'
exec error 3
? exit 255
$ zorvane --drive C=@GUEST@ --shell 'C:\RUN.COM TRUNC.EXE'
exec error 11
? exit 255
$ zorvane --drive C=@GUEST@ --shell 'C:\RUN.COM LYING.EXE'
exec error 11
? exit 255
$ zorvane --drive C=@GUEST@ --shell 'C:\RUN.COM BADREL.EXE'
exec error 11
? exit 255
$ zorvane --drive C=@GUEST@ --shell 'C:\RUN.COM BIGMIN.EXE'
exec error 8
? exit 255
