# Variable expansion before a line runs: %% is one sign, %NAME% the variable's value in any case (or nothing), ERRORLEVEL and _CWD built in unless a variable of that name exists, %0-%9 stay as typed at the prompt, an unclosed sign is dropped and a trailing one stays.
< file ENV.TXT lf
| PATH=C:\\DOS;C:\\BIN
| A=x
| EMPTY=
| Mixed=Case value
| PCT=50%
$ cp @GUEST@/ENVEXEC.COM @TMP@/
$ for line in '[100%%]' 'at 100%' '[100%]' '50% done' '[%path%]' '[%PATH%]' '[%Path%]' '[%a%%A%]' '[%EMPTY%]' '[%NOSUCHVARIABLE%]' '[%mixed%]' '[%pct%%%]' '[%pct%]' '[%%path%%]' '[%%%%]' '[%1 %0 %9]' '[%%1]' '[a%b]' '[%a%b%]' '[%comspec%]' '[%errorlevel%]' '[%ERRORLEVEL junk%]' '[%errorlevelx%]' '[%_CWD%]' '[%_cwd%]' '[%_cwdx%]'; do zorvane --drive C=@TMP@ --shell "C:\\ENVEXEC.COM /C echo $line"; done | grep -v '^$'
[100%]
at 100%
[100]
50 done
[C:\DOS;C:\BIN]
[C:\DOS;C:\BIN]
[C:\DOS;C:\BIN]
[xx]
[]
[]
[Case value]
[50%%]
[50%]
[%path%]
[%%]
[%1 %0 %9]
[%1]
[ab]
[xb]
[Z:\COMMAND.COM]
[0]
[0]
[]
[C:\]
[C:\]
[]
# A variable named like a built-in hides it.
< file ENV.TXT lf
| ERRORLEVEL=mine
| _CWD=here
$ zorvane --drive C=@TMP@ --shell 'C:\ENVEXEC.COM /C echo %errorlevel% %_cwd%'
mine here

# An expanded line holds at most 254 characters: one more, or a value that does not fit, and the line does not run.
$ printf 'H=%s\nF=%s\n' "$(printf 'h%.0s' $(seq 100))" "$(printf 'f%.0s' $(seq 49))" > @TMP@/ENV.TXT && printf 'echo %%H%%%%H%%%%F%%\r\necho %%H%%%%H%%%%F%%z\r\necho %%H%%%%H%%%%H%%\r\necho still running\r\n' | zorvane --drive C=@TMP@ --shell 'C:\ENVEXEC.COM /K rem'

C:\>echo %H%%H%%F%
~ ^h{200}f{49}$

C:\>echo %H%%H%%F%z
Command line too long
C:\>echo %H%%H%%H%
Command line too long
C:\>echo still running
still running

C:\>
# %ERRORLEVEL% is the last program's exit code in decimal.
$ mkdir -p @TMP@/e && cp @GUEST@/HELLO.COM @GUEST@/ERROUT.COM @TMP@/e/ && zorvane --drive C=@TMP@/e /K rem 2>&1
< stdin
| hello
| echo [%errorlevel%]
| errout
| echo [%ERRORLEVEL%] [%errorlevel%%]

C:\>hello
Hello from DOS!
[]

C:\>echo [%errorlevel%]
[7]

C:\>errout
to standard output
to standard error
standard output again

C:\>echo [%ERRORLEVEL%] [%errorlevel%%]
[3] [3]

C:\>
