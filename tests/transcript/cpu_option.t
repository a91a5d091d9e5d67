# --cpu picks the CPU engine, and ZORVANE_CPU does when --cpu is not given; a name that is neither engine is refused, as is a --cpu-model other than 386 or 486 and a 386 on unicorn (which is its own processor, and its CPUID says so); --count-instructions reports what the own engine ran (the probe's own instructions and the thunks' of its DOS calls, the same every run).
$ zorvane --cpu fast /C rem 2>&1
zorvane: --cpu wants own or unicorn
? exit 2
$ ZORVANE_CPU=fast zorvane /C rem 2>&1
zorvane: ZORVANE_CPU wants own or unicorn
? exit 2
$ zorvane --cpu-model 586 /C rem 2>&1
zorvane: --cpu-model wants 386 or 486
? exit 2
$ zorvane --cpu unicorn --cpu-model 386 /C rem 2>&1
zorvane: --cpu-model 386 wants the own CPU engine
? exit 2
$ zorvane --cpu own --count-instructions --drive C=@GUEST@ --shell 'C:\CPUPROBE.COM' 2>&1
486 or later
CPUID: GenuineIntel, family 4, FPU
coprocessor present
equipment word: coprocessor
zorvane: 154 guest instructions
$ ZORVANE_CPU=own zorvane --cpu unicorn --count-instructions --drive C=@GUEST@ --shell 'C:\CPUPROBE.COM' 2>&1
486 or later
~ CPUID: .*
coprocessor present
equipment word: coprocessor
zorvane: this CPU engine does not count instructions
$ ZORVANE_CPU=unicorn zorvane --drive C=@GUEST@ --shell 'C:\CPUPROBE.COM'
486 or later
~ CPUID: .*
coprocessor present
equipment word: coprocessor
