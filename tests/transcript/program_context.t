# The context store survives the programs the shell runs (it is lifted out of their way and put back afterwards): aliases and the directory stack are there after a program, a failed EXEC and a nested shell have run.
$ mkdir -p c/sub && cp @GUEST@/ARGS.COM @GUEST@/TRUNC.EXE @GUEST@/SHELLOUT.COM c/
$ zorvane --drive C=@TMP@/c /K rem 2>&1
< stdin
| echo off
| alias e=echo [e]
| pushd sub
| ..\\args 1
| ..\\trunc
| ..\\shellout ..\\args 2
| e after
| dirs
| popd
...
e after
[e] after
dirs
0001=C:\
1 entries
popd
? exit 4
