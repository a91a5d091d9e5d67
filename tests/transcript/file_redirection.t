# The file commands write through the standard handles: their output redirected to files, their messages on the error stream.
$ mkdir -p @TMP@/c && cd @TMP@/c && printf 'one\r\ntwo\n' > a.txt && printf 'b' > b.txt
# Listings and file text go to standard output, so they can be redirected; messages go to the error stream and stay out of the file.
$ zorvane --drive C=@TMP@/c /C 'dir /b /on > list.txt' && od -An -c @TMP@/c/list.txt
   A   .   T   X   T  \r  \n   B   .   T   X   T  \r  \n   L   I
   S   T   .   T   X   T  \r  \n
$ zorvane --drive C=@TMP@/c /C 'type a.txt > t.txt' && od -An -c @TMP@/c/t.txt
   o   n   e  \r  \n   t   w   o  \r  \n
$ zorvane --drive C=@TMP@/c /C 'type nosuch.txt > t.txt' 2>/dev/null; od -An -c @TMP@/c/t.txt
$ zorvane --drive C=@TMP@/c /C 'copy a.txt c.txt >> log.txt' && od -An -c @TMP@/c/log.txt
   a   .   t   x   t       =   >       c   .   t   x   t  \r  \n
