# The launcher's own options: help, version, and the errors for options it does not know.
$ zorvane --version
~ zorvane [0-9]+\.[0-9]+\.[0-9]+
$ zorvane --help | head -1
Usage: zorvane [host options] [--] [shell options and command]
$ zorvane --frobnicate
zorvane: unknown option --frobnicate (see --help)
? exit 2
$ zorvane --drive Q
zorvane: --drive wants X=DIR, got 'Q'
? exit 2
$ zorvane --drive C=/nonexistent/dir --shell 'C:\X.COM'
zorvane: cannot open directory /nonexistent/dir: No such file or directory
? exit 2
# Words that are not host options follow the --shell program's own arguments; a command line longer than a DOS command tail is refused, not cut.
$ zorvane --drive C=@GUEST@ --shell 'C:\HELLO.COM a' b c
Hello from DOS!
[ a b c]
? exit 7
$ zorvane --drive C=@GUEST@ --shell 'C:\HELLO.COM yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy'
zorvane: the command line of C:\HELLO.COM is longer than 126 characters
? exit 2
# Host options come first: the first word that is not one ends them, and every later word is the shell's, however it looks.
$ zorvane /C echo --version
--version
$ zorvane --fast-clock /C echo --help --frobnicate
--help --frobnicate
$ zorvane --xms 0 --drive C=@GUEST@ --shell 'C:\HELLO.COM a' b --umb off
Hello from DOS!
[ a b --umb off]
? exit 7
# "--" ends the host options explicitly; it is not passed on, and a second one is the shell's.
$ zorvane --fast-clock -- /C echo --version
--version
$ zorvane -- /C echo -- --frobnicate
-- --frobnicate
# An unknown option before the shell's words is still an error.
$ zorvane --frobnicate /C echo hi
zorvane: unknown option --frobnicate (see --help)
? exit 2
# A screen dump that cannot be written (here the path is a directory) is an error: the host says so and ends with status 2.
$ zorvane --console=headless --screen-dump @TMP@ --drive C=@GUEST@ --shell 'C:\HELLO.COM'
~ zorvane: cannot write the screen dump .*
? exit 2
# --log names every INT 21h call the kernel does not serve, with its registers: a DOS function it lacks, a number that is no DOS function, and a subfunction of a function it has; each still answers error 1.
$ zorvane --log @TMP@/log --drive C=@GUEST@ --shell 'C:\UNSERVED.COM' && cat @TMP@/log
AX=5F02: error 1
AX=7300: error 1
AX=5807: error 1
~ INT 21h AH=5Fh \(network redirection\) not served: AX=5F02 BX=1111 CX=2222 DX=3333 SI=4444 DI=5555 BP=6666 DS=[0-9A-F]{4} ES=[0-9A-F]{4}
~ INT 21h AH=73h \(no DOS function\) not served: AX=7300 BX=1111 CX=2222 DX=3333 SI=4444 DI=5555 BP=6666 DS=[0-9A-F]{4} ES=[0-9A-F]{4}
~ INT 21h AH=58h \(allocation strategy and upper memory link\) not served: AX=5807 BX=1111 CX=2222 DX=3333 SI=4444 DI=5555 BP=6666 DS=[0-9A-F]{4} ES=[0-9A-F]{4}
