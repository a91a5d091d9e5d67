# Our own CPU engine is a 486 with its coprocessor, and says so to the probes DOS programs use: the AC flag can change, the ID flag too and CPUID names the vendor, family 4 and the FPU, FNINIT and FNSTSW answer with a clear status word and FNSTCW with every exception masked, and the BIOS equipment word (INT 11h) has the coprocessor bit. With --cpu-model 386 it is a 386 without one: the FLAGS bits a 386 can change and none of a 486, no answer from the coprocessor instructions, and the equipment word says so.
$ zorvane --cpu own --drive C=@GUEST@ --shell 'C:\CPUPROBE.COM'
486 or later
CPUID: GenuineIntel, family 4, FPU
coprocessor present
equipment word: coprocessor
$ zorvane --cpu own --cpu-model 386 --drive C=@GUEST@ --shell 'C:\CPUPROBE.COM'
386
no coprocessor
equipment word: no coprocessor
