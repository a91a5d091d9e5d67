# A program that puts CON into raw mode reads the input bytes exactly: no echo, no line editing, no Ctrl-C check, nothing added or lost.
$ printf 'abc\ndef\n' | zorvane --raw-output --drive C=@GUEST@ --shell 'C:\CATR.COM' | od -An -tx1
 61 62 63 0a 64 65 66 0a
# CR, LF and CR LF all type Enter, yet a raw read gives the bytes that came; Ctrl-C, Ctrl-Z, NUL, Backspace and Esc are data.
$ printf 'a\rb\r\nc\n\003\032\000\010\033e' | zorvane --raw-output --drive C=@GUEST@ --shell 'C:\CATR.COM' | od -An -tx1
 61 0d 62 0d 0a 63 0a 03 1a 00 08 1b 65
# A CR LF whose LF comes in a later read of the pipe keeps its LF.
$ { printf 'ab\r'; sleep 1; printf '\ncd\r\n'; } | zorvane --raw-output --drive C=@GUEST@ --shell 'C:\CATR.COM' | od -An -tx1
 61 62 0d 0a 63 64 0d 0a
# Two megabytes of random bytes come out as they went in, from a file and from a pipe.
$ head -c 2000000 /dev/urandom >in.bin; zorvane --raw-output --fast-clock --drive C=@GUEST@ --shell 'C:\CATR.COM' <in.bin | cmp - in.bin && cat in.bin | zorvane --raw-output --fast-clock --drive C=@GUEST@ --shell 'C:\CATR.COM' | cmp - in.bin && echo same
same
# The shell reads its command line cooked; the program it starts then reads the rest raw.
$ printf 'C:\\CATR\r\nx\ny\r\n' | zorvane --raw-output --drive C=@GUEST@ /K rem | tr '\r\n' 'RN' | grep -o 'xNyRN' | wc -l
1
