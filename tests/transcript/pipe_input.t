# Commands read from a pipe run one after the other; the end of the input ends the shell, and EXIT ends it at once.
$ printf 'echo one\r\necho two' | zorvane /K rem

C:\>echo one
one

C:\>echo twotwo

$ printf 'echo one\r\nexit\r\necho never\r\n' | zorvane /K rem

C:\>echo one
one

C:\>exit

$ printf 'echo off\r\necho quiet\nrem\r\necho still quiet\r\n' | zorvane /K rem

C:\>echo off
echo quiet
quiet
rem
echo still quiet
still quiet
# EXIT given as the start-up command of /K ends the shell before it reads any line.
$ printf 'echo never\r\n' | zorvane /K exit

# When the input ends at a prompt, the prompt gets its line end: the output ends with a whole line.
$ printf 'rem\r\n' | zorvane /K rem | tail -c 4 | od -An -tx1 | tr -d ' \n'
3a5c3e0a
# A long pipe loses no byte where the host's reads end (every 4 KiB): 20,000 commands give 20,000 lines, in order, and no bad command.
$ seq -f 'echo %g' 1 20000 | zorvane | awk '/^[0-9]+$/ { if ($1 != n + 1) bad++; n = $1 } /Bad command/ { bad++ } END { print n " lines in order, " bad + 0 " out of place" }'
20000 lines in order, 0 out of place
