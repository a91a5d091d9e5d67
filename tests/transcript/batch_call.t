# CALL runs a batch file and comes back to the line after it with the caller's echo state; a batch file named without CALL takes the caller's place; CALL of an internal command just runs it.
< file caller.bat
| @echo off
| echo caller
| call called.bat
| echo back
| echo
| chained
| echo never
< file called.bat
| echo on
| @echo called
< file chained.bat
| @echo chained, and the caller does not continue
$ zorvane /C caller.bat
caller
called
back
ECHO is off
chained, and the caller does not continue
# CALL at the prompt: an internal command leaves no batch file behind, a batch file runs and ends.
$ printf 'call echo via call\r\ncall called.bat\r\necho prompt again\r\n' | zorvane /K rem

C:\>call echo via call
via call

C:\>call called.bat

C:\>echo on

called

C:\>echo prompt again
prompt again

C:\>
# CALL nests without a small limit: 25 files, each calling the next, all come back in order.
$ for i in $(seq 1 25); do printf '@echo off\r\necho in %s\r\ncall d%s.bat\r\necho out %s\r\n' $i $((i + 1)) $i > d$i.bat; done; printf '@echo bottom\r\n' > d26.bat
$ zorvane /C d1.bat | tr '\n' ' '
~ ^in 1 in 2 in 3 .* in 24 in 25 bottom out 25 out 24 .* out 2 out 1 $
# The DOS memory chain is the same before and after the 25 levels: nothing of the CALLs stays in DOS memory.
$ cp @GUEST@/MEMWALK.COM memwalk.com
< file mem.bat
| @echo off
| memwalk > before.txt
| call d1.bat
| memwalk > after.txt
$ zorvane /C mem.bat > /dev/null && cmp before.txt after.txt && grep -c " M owner " after.txt
~ ^[0-9]+$
# A batch file that calls itself without end meets the limit of the stack and unwinds.
< file self.bat
| @echo off
| call self.bat
| echo unwinding
$ zorvane /C self.bat 2>&1 | sort | uniq -c
~ ^ +1 Insufficient memory$
~ ^ +1024 unwinding$
# CALL knows the options S, N and Y only.
$ zorvane /C call /X called.bat
Invalid switch - /X
? exit 1
$ zorvane /C call /S /N called.bat
C:\>echo on
called
# CALL /Y traces: every command asks before it runs, until the shell next reads the keyboard.
< file trace.bat
| @echo off
| call /y sub.bat
| echo after
< file sub.bat
| echo one
| echo two
$ printf 'ynyn' | zorvane /C trace.bat
# Each answer is echoed with a backspace after it.
~ ^C:\\>sub\.bat \(Y/N\)\? y\x08$
~ ^C:\\>echo one \(Y/N\)\? n\x08$
~ ^C:\\>echo two \(Y/N\)\? y\x08$
two
~ ^C:\\>echo after \(Y/N\)\? n\x08$
# A program that starts %COMSPEC% /C with a batch file gets a nested shell that runs it.
$ cp @GUEST@/RUN.COM run.com
< file x.bat
| @echo off
| echo the nested shell runs %0 with %1
$ zorvane /C 'run %COMSPEC% /C x.bat arg'

the nested shell runs x.bat with arg
ended type 0 code 0
