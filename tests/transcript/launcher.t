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
? exit 127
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
