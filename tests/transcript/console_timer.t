# INT 08h ticks advance the BIOS tick count and call a hooked INT 1Ch while INT 15h 86h waits on the virtual clock; BEL and the speaker ports sound without holding the PC up.
$ zorvane --fast-clock --drive C=@GUEST@ --shell 'C:\TIMER.COM' </dev/null
timer ok
sound done
# A program that halts until the tick count changes sees every tick (with fast waits the clock jumps to the next tick).
$ zorvane --fast-clock --drive C=@GUEST@ --shell 'C:\HLTWAIT.COM' </dev/null
18 ticks seen
# The same in the headless back end.
$ zorvane --fast-clock --console=headless --screen-dump - --drive C=@GUEST@ --shell 'C:\TIMER.COM'
timer ok
sound done
# A PC halted with interrupts off waits without using the host's CPU while input may still come (a pipe that is open): in a second of waiting, ended by a signal, the host uses well under a third of a second. Ctrl-Break, which the halted guest cannot take, ends the program as a CPU fault does.
$ sleep 2 | /usr/bin/time -f '%U %S' -o @TMP@/cpu timeout 1 zorvane --drive C=@GUEST@ --shell 'C:\CLIHLT.COM'; echo "exit $?"; tail -1 @TMP@/cpu | awk '{ print ($1 + $2 < 0.3 ? "host CPU under 0.3 s" : "host CPU " $1 + $2 " s") }'
halting with interrupts off
exit 124
host CPU under 0.3 s
$ timeout 10 zorvane --console=headless --keys '{Ctrl-Break}' --screen-dump - --drive C=@GUEST@ --shell 'C:\CLIHLT.COM'
halting with interrupts off

~ Halted with interrupts off at [0-9A-F]{4}:0111, ended by Ctrl-Break
? exit 255
