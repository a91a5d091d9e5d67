# A program ended by Ctrl-C ends alone: its parent goes on and sees end type 1, and the shell's error level becomes 3 (the exit code 0 of a broken program).
# Whether the program's first line is out before the key arrives depends on when the pipe is read.
$ printf '\003x' | zorvane --drive C=@GUEST@ --shell 'C:\RUN.COM CTRLC.COM'
...
^C
ended type 1 code 0
$ printf '\003' | zorvane --drive C=@GUEST@ /C ctrlc
^C

? exit 3
