# COPY's forms: binary copies that keep the stamp, joined and appended files, text and binary modes per file, wildcards and target names, the current directory, the console, the printer, the overwrite question.
$ mkdir -p @TMP@/c/sub @TMP@/c/dest && cd @TMP@/c && printf 'one\r\n' > a.txt && printf 'two\nlone\rcr\n' > b.txt && printf 'keep me\r\n' > old.txt && printf 'x\0y\r\n' > z.bin && touch -d '2020-01-02 03:04' a.txt && chmod 640 old.txt
# A plain copy is binary and keeps the date and time; the copy line names source and destination; /V is accepted.
$ zorvane --drive C=@TMP@/c /C 'copy a.txt a2.txt'
a.txt => a2.txt
$ zorvane --drive C=@TMP@/c /C 'copy /v a.txt v.txt' && cmp @TMP@/c/a.txt @TMP@/c/v.txt && rm @TMP@/c/v.txt
a.txt => v.txt
$ cd @TMP@/c && cmp a.txt a2.txt && ls -l --time-style=+%F_%R a2.txt | cut -d' ' -f6-
2020-01-02_03:04 a2.txt
# Joined files: binary, the current date; with /A both are read as text (carriage returns dropped, line feeds made CR LF) and one Ctrl-Z ends the file; /A then /B applies per file.
$ zorvane --drive C=@TMP@/c /C 'copy a.txt+b.txt ab.bin'
a.txt => ab.bin
b.txt =>> ab.bin
$ od -An -c @TMP@/c/ab.bin
   o   n   e  \r  \n   t   w   o  \n   l   o   n   e  \r   c   r
  \n
$ zorvane --drive C=@TMP@/c /C 'copy /a a.txt+b.txt ab.txt'
a.txt => ab.txt
b.txt =>> ab.txt
$ od -An -c @TMP@/c/ab.txt
   o   n   e  \r  \n   t   w   o  \r  \n   l   o   n   e   c   r
  \r  \n 032
$ zorvane --drive C=@TMP@/c /C 'copy a.txt /a + b.txt /b ab2.txt'
a.txt => ab2.txt
b.txt =>> ab2.txt
$ od -An -c @TMP@/c/ab2.txt
   o   n   e  \r  \n   t   w   o  \n   l   o   n   e  \r   c   r
  \n
$ zorvane --drive C=@TMP@/c /C 'copy z.bin /a z.txt'
z.bin => z.txt
$ od -An -c @TMP@/c/z.txt
   x  \0   y  \r  \n 032
# Appending: COPY A+B A appends B to A without asking; A+ B C is two groups into C.
$ cp @TMP@/c/a.txt @TMP@/c/app.txt && zorvane --drive C=@TMP@/c /C 'copy app.txt+b.txt app.txt'
b.txt =>> app.txt
$ od -An -c @TMP@/c/app.txt
   o   n   e  \r  \n   t   w   o  \n   l   o   n   e  \r   c   r
  \n
$ zorvane --drive C=@TMP@/c /C 'copy a.txt+ b.txt c.txt'
a.txt => c.txt
b.txt => c.txt
$ od -An -c @TMP@/c/c.txt
   t   w   o  \n   l   o   n   e  \r   c   r  \n
# Wildcards into a directory under their own names, and to wildcard targets.
$ zorvane --drive C=@TMP@/c /C 'copy *.txt dest'
A.txt => dest\A.TXT
A2.txt => dest\A2.TXT
AB.txt => dest\AB.TXT
AB2.txt => dest\AB2.TXT
APP.txt => dest\APP.TXT
B.txt => dest\B.TXT
C.txt => dest\C.TXT
OLD.txt => dest\OLD.TXT
Z.txt => dest\Z.TXT
$ ls @TMP@/c/dest
a.txt
a2.txt
ab.txt
ab2.txt
app.txt
b.txt
c.txt
old.txt
z.txt
$ zorvane --drive C=@TMP@/c /C 'copy dest\a*.txt dest\*.bak'
dest\a.txt => dest\A.bak
dest\a2.txt => dest\A2.bak
dest\aB.txt => dest\AB.bak
dest\aB2.txt => dest\AB2.bak
dest\aPP.txt => dest\APP.bak
$ ls @TMP@/c/dest
a.bak
a.txt
a2.bak
a2.txt
ab.bak
ab.txt
ab2.bak
ab2.txt
app.bak
app.txt
b.txt
c.txt
old.txt
z.txt
# No destination: into the current directory; from the current directory onto itself it refuses.
$ printf 'cd sub\r\ncopy ..\\a.txt\r\n' | zorvane --drive C=@TMP@/c /K 'echo off'
cd sub
copy ..\a.txt
..\a.txt => .\a.txt
$ ls @TMP@/c/sub
a.txt
$ zorvane --drive C=@TMP@/c /C 'copy a.txt'
File cannot be copied onto itself - .\a.txt
? exit 1
$ zorvane --drive C=@TMP@/c /C 'copy a.txt a.txt'
File cannot be copied onto itself - a.txt
? exit 1
# The console in text mode until Ctrl-Z; a file to the printer.
$ printf 'first line\nsecond\032ignored\n' | zorvane --drive C=@TMP@/c /C 'copy con typed.txt'
con => typed.txt
$ od -An -c @TMP@/c/typed.txt
   f   i   r   s   t       l   i   n   e  \r  \n   s   e   c   o
   n   d
$ zorvane --drive C=@TMP@/c --printer @TMP@/printed /C 'copy a.txt prn'
a.txt => prn
$ od -An -c @TMP@/printed
   o   n   e  \r  \n
# The overwrite question is asked only for a line typed at the keyboard; No keeps the file, Yes replaces it; in a /C line (not typed) it does not ask, and the replaced file keeps its permissions.
$ printf 'copy b.txt old.txt\r\nncopy a.txt b2.txt\r\ncopy b.txt b2.txt\r\ny\r\n' | zorvane --drive C=@TMP@/c /K 'echo off'
copy b.txt old.txt
Overwrite old.txt (Yes/No/All)? n
copy a.txt b2.txt
a.txt => b2.txt
copy b.txt b2.txt
Overwrite b2.txt (Yes/No/All)? y
b.txt => b2.txt

$ cmp @TMP@/c/b.txt @TMP@/c/b2.txt && echo replaced
replaced
$ od -An -c @TMP@/c/old.txt
   k   e   e   p       m   e  \r  \n
$ zorvane --drive C=@TMP@/c /C 'copy b.txt old.txt'
b.txt => old.txt
$ od -An -c @TMP@/c/old.txt && stat -c %a @TMP@/c/old.txt
   t   w   o  \n   l   o   n   e  \r   c   r  \n
640
