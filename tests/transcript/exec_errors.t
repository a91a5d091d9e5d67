# EXEC refuses missing programs and bad EXE headers with the DOS error code, and the parent goes on.
$ zorvane --drive C=@GUEST@ --shell 'C:\RUN.COM NOPE.COM'
exec error 2
? exit 255
$ zorvane --drive C=@GUEST@ --shell 'C:\RUN.COM NODIR\NOPE.COM'
exec error 3
? exit 255
$ zorvane --drive C=@GUEST@ --shell 'C:\RUN.COM HDRCUT.EXE'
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
# A file shorter than the pages its header claims loads what it holds, as on DOS: the rest of the image is zero. So does a header in the style of old linkers (bytes-in-last-page 4 for a full page, three header paragraphs, an odd checksum, no maximum allocation), whose relocation past the file's end lands in that zeroed part.
$ zorvane --drive C=@GUEST@ --shell 'C:\RUN.COM TRUNC.EXE'
ended type 0 code 0
$ zorvane --drive C=@GUEST@ --shell 'C:\RUN.COM OLDEXE.EXE'
old-style EXE loaded
relocation past the file ok
ended type 0 code 0
