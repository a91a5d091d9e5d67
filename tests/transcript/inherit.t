# Job file tables per PSP: EXEC passes the inheritable handles (not those opened with bit 7) to the child, parent and child share the file position, and the files a program left open are closed at its end.
$ mkdir -p @TMP@/c && printf abcdef > @TMP@/c/a.txt && printf bbb > @TMP@/c/b.txt && printf ccc > @TMP@/c/c.txt && cp @GUEST@/INHERIT.COM @TMP@/c/
$ zorvane --drive C=@TMP@/c --shell 'C:\INHERIT.COM'
parent: open A.TXT ok 0005
parent: open B.TXT not inherited ok 0006
read [abc]
child: read handle 6 err 6
child: open C.TXT deny all, left open ok 0006
parent: exec ok
read [def]
parent: open C.TXT deny all ok
