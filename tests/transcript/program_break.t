# A program ended by Ctrl-C ends alone: its parent goes on and sees end type 1, and the shell's error level becomes 3 (the exit code 0 of a broken program). The host status of a run that a break ended is 130.
$ zorvane --drive C=@GUEST@ --shell 'C:\RUN.COM CTRLC.COM'
< stdin raw
| \x03x\c
^C
ended type 1 code 0
$ zorvane --drive C=@GUEST@ /C ctrlc
< stdin raw
| \x03\c
^C
? exit 130
