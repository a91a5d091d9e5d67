# In the stream back end, what goes to the console through handle 2 reaches the host's standard error, everything else its standard output, in the order written.
$ cp @GUEST@/ERROUT.COM @TMP@/
$ zorvane --drive C=@TMP@ --shell 'C:\ERROUT.COM' 2>/dev/null
to standard output
standard output again
? exit 3
$ zorvane --drive C=@TMP@ --shell 'C:\ERROUT.COM' >/dev/null
to standard error
? exit 3
$ zorvane --drive C=@TMP@ --shell 'C:\ERROUT.COM'
to standard output
to standard error
standard output again
? exit 3
$ zorvane --raw-output --drive C=@TMP@ --shell 'C:\ERROUT.COM' 2>&1 >/dev/null | od -An -c
   t   o       s   t   a   n   d   a   r   d       e   r   r   o
   r  \r  \n
# The shell's messages are standard error too: a /C run into a pipe writes nothing to standard output then (on a screen, the line break after the command is output).
$ zorvane /C nosuch >/dev/null
Bad command or file name - "NOSUCH"
? exit 127
$ zorvane /C nosuch 2>/dev/null | wc -c
0
