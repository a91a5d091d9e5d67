# Real-mode exceptions go through the IVT with CS:IP at the faulting instruction, so a program that hooks them catches them: invalid opcodes (exception 6, POP with a reg field other than 0 and LEA, LDS, LES with a register operand too), word and dword operands that do not lie within their 64 KiB segment (exception 13; 12 on the stack segment), while bytes at FFFF and words that end there run.
$ zorvane --cpu own --drive C=@GUEST@ --shell 'C:\EXCEPT.COM'
opcode 0F FF: exception 6 at the instruction
POP with /1: exception 6 at the instruction
LEA with a register: exception 6 at the instruction
LDS with a register: exception 6 at the instruction
LES with a register: exception 6 at the instruction
word at offset FFFF: exception 13 at the instruction
dword at offset FFFE: exception 13 at the instruction
LODSW at offset FFFF: exception 13 at the instruction
word at SS:FFFF: exception 12 at the instruction
POP with SP FFFF: exception 12 at the instruction
byte at offset FFFF: ran
word at offset FFFE: ran
