# --cpu picks the CPU engine, and ZORVANE_CPU does when --cpu is not given; a name that is neither engine is refused; --count-instructions reports what the own engine ran (the probe's own instructions and the thunks' of its DOS calls, the same every run).
$ zorvane --cpu fast /C rem 2>&1
zorvane: --cpu wants own or unicorn
? exit 2
$ ZORVANE_CPU=fast zorvane /C rem 2>&1
zorvane: ZORVANE_CPU wants own or unicorn
? exit 2
$ zorvane --cpu own --count-instructions --drive C=@GUEST@ --shell 'C:\CPUPROBE.COM' 2>&1
386
no coprocessor
zorvane: 53 guest instructions
$ ZORVANE_CPU=own zorvane --cpu unicorn --count-instructions --drive C=@GUEST@ --shell 'C:\CPUPROBE.COM' 2>&1
486 or later
coprocessor present
zorvane: this CPU engine does not count instructions
$ ZORVANE_CPU=unicorn zorvane --drive C=@GUEST@ --shell 'C:\CPUPROBE.COM'
486 or later
coprocessor present
