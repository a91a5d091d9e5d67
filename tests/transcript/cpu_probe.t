# Our own CPU engine is a 486 without a coprocessor, and says so to the probes DOS programs use: the AC flag can change, and FNINIT and FNSTSW get no answer (as the BIOS equipment word says). With --cpu-model 386 it is a 386: the FLAGS bits a 386 can change and none of a 486.
$ zorvane --cpu own --drive C=@GUEST@ --shell 'C:\CPUPROBE.COM'
486 or later
no coprocessor
$ zorvane --cpu own --cpu-model 386 --drive C=@GUEST@ --shell 'C:\CPUPROBE.COM'
386
no coprocessor
