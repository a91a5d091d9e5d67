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
