# Reading CON through handle 0 gives cooked lines (echoed) until the input ends, where a read returns 0 bytes; a partial last line comes without CR LF.
$ zorvane --drive C=@GUEST@ --shell 'C:\READCON.COM'
< stdin lf
| one
| two
one
two
reads=2 bytes=10
$ zorvane --drive C=@GUEST@ --shell 'C:\READCON.COM'
< stdin
| one
| two\c
one
tworeads=2 bytes=8
$ zorvane --drive C=@GUEST@ --shell 'C:\READCON.COM' </dev/null
reads=0 bytes=0
$ printf 'caf\303\251\n' | zorvane --drive C=@GUEST@ --shell 'C:\KEYS.COM'
0063 0061 0066 0082 000D 001A.
# Code-page bytes reach the host as UTF-8, or exactly with --raw-output (here the echo of byte C9h, which is not UTF-8 and so is typed as it stands).
$ zorvane --drive C=@GUEST@ --shell 'C:\READCON.COM' | od -An -tx1 -w64
< stdin lf
| \xC9
 e2 95 94 0a 72 65 61 64 73 3d 31 20 62 79 74 65 73 3d 33 0a
$ zorvane --raw-output --drive C=@GUEST@ --shell 'C:\READCON.COM' | od -An -tx1 -w64
< stdin lf
| \xC9
 c9 0d 0a 72 65 61 64 73 3d 31 20 62 79 74 65 73 3d 33 0d 0a
