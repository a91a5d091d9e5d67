# Guest code cannot run the host out of memory: code that rewrites itself, programs that make the CPU engine give up, a program run again and again, and nesting past the bound all leave the host's peak memory bounded (GNU time reports it in KiB).
$ /usr/bin/time -f %M -o @TMP@/peak zorvane --drive C=@GUEST@ --shell 'C:\SELFMOD.COM 150' && awk '{ print ($1 < 100000 ? "peak under 100 MB" : "peak " $1 " KiB") }' @TMP@/peak
self-modifying loop done
peak under 100 MB
# Each unicorn engine that gives up is closed and its level gets a fresh one.
$ /usr/bin/time -f %M -o @TMP@/peak zorvane --cpu unicorn --drive C=@GUEST@ --drive D=@FIXTURES@/engine_abort,ro --shell 'C:\REPEAT.COM 100 D:\ABORT.COM' 2>/dev/null | tail -1 && awk '{ print ($1 < 100000 ? "peak under 100 MB" : "peak " $1 " KiB") }' @TMP@/peak
100 runs: 0 ended with code 0, 100 with another code
peak under 100 MB
# A batch loop that runs a short program 10,000 times, with CALL and SET between, keeps the host's memory bounded on the unicorn engine: the engines of levels that end before a time slice does (the program, the resident code that starts it) are checked as their levels end, and one that has translated too much is closed; our own engine needs no more than a few MB.
< file loop/R.BAT
| @echo off
| if "%1"=="xxxx" goto leaf
| for %%a in (0 1 2 3 4 5 6 7 8 9) do call r.bat %1x
| goto end
| :leaf
| hello
| set N=%1
| :end
$ cp @GUEST@/HELLO.COM loop/ && for cpu in unicorn own; do /usr/bin/time -f %M -o @TMP@/peak zorvane --cpu $cpu --drive C=loop /C r.bat | grep -c 'Hello from DOS'; awk -v cpu=$cpu '{ print cpu ": " ($1 < 40000 ? "peak under 40 MB" : "peak " $1 " KiB") }' @TMP@/peak; done
10000
unicorn: peak under 40 MB
10000
own: peak under 40 MB
# On the unicorn engine guest code nests at most 256 levels deep: the program that would start at level 257 ends with the fault message and code 255, and each parent adds one on the way out.
$ /usr/bin/time -f %M -o @TMP@/peak zorvane --cpu unicorn --drive C=@GUEST@ --shell 'C:\NEST.COM 300'; echo "exit $?"; tail -1 @TMP@/peak | awk '{ print ($1 < 400000 ? "peak under 400 MB" : "peak " $1 " KiB") }'

~ Nesting too deep at [0-9A-F]{4}:0100
exit 254
peak under 400 MB
# On our own CPU engine a level is a saved register set: all 300 programs run (300 mod 256 is 44) and the host stays under 20 MB.
$ /usr/bin/time -f %M -o @TMP@/peak zorvane --cpu own --drive C=@GUEST@ --shell 'C:\NEST.COM 300'; echo "exit $?"; tail -1 @TMP@/peak | awk '{ print ($1 < 20000 ? "peak under 20 MB" : "peak " $1 " KiB") }'
exit 44
peak under 20 MB
# Under an address-space limit with room for only a few engines, the program that would nest past it ends with the fault message (the engine itself would end the whole host).
$ (ulimit -v 4000000; zorvane --cpu unicorn --drive C=@GUEST@ --shell 'C:\NEST.COM 20') > @TMP@/out 2>&1; grep -c 'No host memory for deeper nesting at [0-9A-F]*:0100' @TMP@/out
1
# Our own CPU engine nests a level as a saved register set, so the same limit holds all 20 levels.
$ (ulimit -v 4000000; zorvane --cpu own --drive C=@GUEST@ --shell 'C:\NEST.COM 20') > @TMP@/out 2>&1; echo "exit $?"; grep -c 'nesting' @TMP@/out
exit 20
0
? exit 1
