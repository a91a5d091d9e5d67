# Reading CON through handle 0 from a pipe gives its bytes until the input ends, where a read returns 0 bytes; a partial last line comes as it stands.
$ zorvane --drive C=@GUEST@ --shell 'C:\READCON.COM'
< stdin lf
| one
| two
reads=1 bytes=8
$ zorvane --drive C=@GUEST@ --shell 'C:\READCON.COM'
< stdin
| one
| two\c
reads=1 bytes=8
$ zorvane --drive C=@GUEST@ --shell 'C:\READCON.COM' </dev/null
reads=0 bytes=0
$ printf 'caf\303\251\n' | zorvane --drive C=@GUEST@ --shell 'C:\KEYS.COM'
0063 0061 0066 0082 000D 001A.
# Code-page bytes reach the host as UTF-8, or exactly with --raw-output (here byte C9h, which is not UTF-8 and so arrives as it stands, written back by a filter).
$ zorvane --drive C=@GUEST@ --shell 'C:\UPCASE.COM' | od -An -tx1 -w64
< stdin lf
| \xC9
 e2 95 94 0a
$ zorvane --raw-output --drive C=@GUEST@ --shell 'C:\UPCASE.COM' | od -An -tx1 -w64
< stdin lf
| \xC9
 c9 0a
