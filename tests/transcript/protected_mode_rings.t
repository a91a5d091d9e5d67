# Privilege levels: a program loads a TSS and goes from ring 0 to ring 3 with IRETD; at ring 3 a MOV from CR0 raises #GP(0), which its ring-0 handler takes on the stack the TSS names; INT 30h through a gate of DPL 3 shows the ring-3 CS, SS and ESP in the handler's frame; a call gate brings it back to ring 0.
$ zorvane --cpu own --drive C=@GUEST@ --shell 'C:\PMRING3.COM'
ring 3: CS=0043 SS=004B
MOV from CR0 at ring 3: #GP error code 00000000 from CS=0043, handler on the TSS stack: 0001
INT 30h from ring 3: handler CS=0008, frame CS=0043 SS=004B ESP=0000081C
call gate to ring 0: CS=0008, caller CS=0043
# On unicorn, which loads a segment register written from outside as real mode does, the first interrupt from ring 3 cannot be delivered to the ring-0 handler: the program ends with a message rather than running on wrongly.
$ zorvane --cpu unicorn --drive C=@GUEST@ --shell 'C:\PMRING3.COM'

Interrupt from an outer privilege level (not supported on this engine) at 0043:000003CF
? exit 255
