# On our own CPU engine a level of guest code called from native code is a saved register set, as an interrupt is on a PC. A user timer handler (INT 1Ch) that never returns nests a level at each timer interrupt; NEST1C raises the next one itself (INT 08h) so that the levels come at once, and ends the program from the deepest level. The guest stack grows six bytes a level, the IRET frame, and the host stays under 100 MB (GNU time reports KiB).
$ /usr/bin/time -f %M -o @TMP@/peak zorvane --cpu own --drive C=@GUEST@ --shell 'C:\NEST1C.COM 2000'; echo "exit $?"; tail -1 @TMP@/peak | awk '{ print ($1 < 100000 ? "peak under 100 MB" : "peak " $1 " KiB") }'
nested 2000 levels, 6 stack bytes a level
exit 0
peak under 100 MB
# The same with the clock's own ticks, about 18 a second, for a second's worth of levels.
$ zorvane --cpu own --drive C=@GUEST@ --shell 'C:\NEST1C.COM 18 T'
nested 18 levels, 6 stack bytes a level
# A handler that drops its return frame nests without growing its stack, until the engine's bound of 16,384 levels: the interrupt that would go deeper is refused with the fault message and the program ends with code 255. The saved levels stay within tens of megabytes (more under a sanitizer's larger frames).
$ /usr/bin/time -f %M -o @TMP@/peak zorvane --cpu own --drive C=@GUEST@ --shell 'C:\NEST1C.COM 20000 F'; echo "exit $?"; tail -1 @TMP@/peak | awk '{ print ($1 < 200000 ? "peak under 200 MB" : "peak " $1 " KiB") }'

~ Nesting too deep at [0-9A-F]{4}:[0-9A-F]{4}
exit 255
peak under 200 MB
# Below the bound the same handler reaches every level it asks for.
$ zorvane --cpu own --drive C=@GUEST@ --shell 'C:\NEST1C.COM 16000 F'
nested 16000 levels, 0 stack bytes a level
