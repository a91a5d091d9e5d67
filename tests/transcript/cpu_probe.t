# Our own CPU engine is a 386 without a coprocessor, and says so to the probes DOS programs use: the FLAGS bits a 386 can change and none of a 486, and no answer to FNINIT and FNSTSW (as the BIOS equipment word says).
$ zorvane --cpu own --drive C=@GUEST@ --shell 'C:\CPUPROBE.COM'
386
no coprocessor
