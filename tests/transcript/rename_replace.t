# The kernel's replacing rename (INT 21h AX=5601h), which COPY finishes with: an existing file replaced in one step, keeping its permissions, links kept, and what it refuses.
$ mkdir -p @TMP@/d/sub @TMP@/ro && cd @TMP@/d && cp @GUEST@/PROBE.COM . && printf 'new' > a.txt && printf 'old' > b.txt && chmod 640 b.txt && printf 'ro' > ro.txt && chmod 444 ro.txt && printf 'z' > z.txt && printf 'r' > @TMP@/ro/r.txt
# AX=5601h: the renamed file takes an existing file's place in one step and its host permissions; the plain rename still refuses an existing name.
$ zorvane --drive C=@TMP@/d --shell 'C:\PROBE.COM e a.txt b.txt;E a.txt b.txt;o b.txt;o a.txt'
e a.txt b.txt: err 5
E a.txt b.txt: ok
o b.txt: ok [new]
o a.txt: err 2
$ stat -c '%a' @TMP@/d/b.txt
640
# Not onto a read-only file or a directory, not a directory onto a file; onto a new name it is a plain rename; a read-only drive refuses it.
$ zorvane --drive C=@TMP@/d --drive R=@TMP@/ro,ro --shell 'C:\PROBE.COM E z.txt ro.txt;E z.txt sub;E sub z.txt;E z.txt fresh.txt;o fresh.txt;E r:r.txt r:s.txt'
E z.txt ro.txt: err 5
E z.txt sub: err 5
E sub z.txt: err 5
E z.txt fresh.txt: ok
o fresh.txt: ok [z]
E r:r.txt r:s.txt: err 83
$ ls @TMP@/d && ls @TMP@/ro && cat @TMP@/d/ro.txt && echo
PROBE.COM
b.txt
fresh.txt
ro.txt
sub
r.txt
ro
# A link inside the drive stands for its file: the file it leads to is replaced and the link stays, as COPY onto the link shows.
$ cd @TMP@/d && printf 'deep' > sub/t.txt && chmod 600 sub/t.txt && ln -s sub/t.txt link.txt && printf 'via' > v.txt
$ zorvane --drive C=@TMP@/d --shell 'C:\PROBE.COM E v.txt link.txt;o link.txt'
E v.txt link.txt: ok
o link.txt: ok [via]
$ cd @TMP@/d && readlink link.txt && stat -c '%a' sub/t.txt && cat sub/t.txt && echo
sub/t.txt
600
via
$ printf 'copied' > @TMP@/d/c.txt && zorvane --drive C=@TMP@/d /C 'copy c.txt link.txt' && cat @TMP@/d/sub/t.txt && echo && readlink @TMP@/d/link.txt
c.txt => link.txt
copied
sub/t.txt
