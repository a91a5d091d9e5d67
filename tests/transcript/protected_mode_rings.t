# Privilege levels: a program loads a TSS and goes from ring 0 to ring 3 with IRETD. On unicorn, which loads a segment register written from outside as real mode does, the first interrupt from ring 3 (here the #GP of a MOV from CR0) cannot be delivered to the ring-0 handler: the program ends with a message rather than running on wrongly.
$ zorvane --cpu unicorn --drive C=@GUEST@ --shell 'C:\PMRING3.COM'

Interrupt from an outer privilege level (not supported on this engine) at 0043:000003CF
? exit 255
