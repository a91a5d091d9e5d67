# Directories: make (39h), change (3Bh) with the current directory (47h), remove (3Ah: not empty 5, current 16), and true names (60h), with their DOS error codes; names DOS creates are lower case on the host.
$ mkdir -p @TMP@/c && cp @GUEST@/PROBE.COM @TMP@/c/ && printf f > @TMP@/c/file.txt
$ zorvane --drive C=@TMP@/c --drive D=@TMP@/c,ro --shell 'C:\PROBE.COM m NewDir;m newdir;m NewDir\Sub;m nodir\sub;m file.txt;m CON;m D:\X;m ..\x'
m NewDir: ok
m newdir: err 5
m NewDir\Sub: ok
m nodir\sub: err 3
m file.txt: err 5
m CON: err 5
m D:\X: err 83
m ..\x: err 3
$ zorvane --drive C=@TMP@/c --drive D=@TMP@/c,ro --shell 'C:\PROBE.COM k newdir;k sub;k ..\..;k file.txt;k nodir;k \;k C:\NEWDIR\SUB\..'
k newdir: ok \NEWDIR
k sub: ok \NEWDIR\SUB
k ..\..: ok \
k file.txt: err 3
k nodir: err 3
k \: ok \
k C:\NEWDIR\SUB\..: ok \NEWDIR
$ zorvane --drive C=@TMP@/c --drive D=@TMP@/c,ro --shell 'C:\PROBE.COM c newdir\sub\x.txt;r newdir\sub;r newdir;r file.txt;r nodir;r \'
c newdir\sub\x.txt: write ok 0003
r newdir\sub: err 5
r newdir: err 5
r file.txt: err 3
r nodir: err 3
r \: err 5
$ cd @TMP@/c && find . | sort
.
./PROBE.COM
./file.txt
./newdir
./newdir/sub
./newdir/sub/x.txt
$ zorvane --drive C=@TMP@/c --drive D=@TMP@/c,ro --shell 'C:\PROBE.COM k newdir\sub;r \newdir\sub;r .;k \;d newdir\sub\x.txt;r newdir\sub;r newdir;r newdir'
k newdir\sub: ok \NEWDIR\SUB
r \newdir\sub: err 16
r .: err 16
k \: ok \
d newdir\sub\x.txt: ok
r newdir\sub: ok
r newdir: ok
r newdir: err 3
$ zorvane --drive C=@TMP@/c --drive D=@TMP@/c,ro --shell 'C:\PROBE.COM t file.txt;t c:\a\b\..\c.txt;t D:x;t nul;t sub\con.txt;t *.*;t a?c.*;t LongFileName.Text;t ..\x;t q:x'
t file.txt: ok C:\FILE.TXT
t c:\a\b\..\c.txt: ok C:\A\C.TXT
t D:x: ok D:\X
t nul: ok C:/NUL
t sub\con.txt: ok C:/CON
t *.*: ok C:\????????.???
t a?c.*: ok C:\A?C.???
t LongFileName.Text: ok C:\LONGFILE.TEX
t ..\x: err 3
t q:x: err 15
