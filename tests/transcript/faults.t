# CPU exceptions go through the IVT: an unhooked divide error ends the program with "Divide overflow", a hooked one is the program's own, again and again; an opcode the CPU cannot run ends the program and its parent goes on.
$ zorvane --drive C=@GUEST@ --shell 'C:\RUN.COM DIVZERO.COM'
dividing

Divide overflow
ended type 0 code 255
? exit 255
$ zorvane --drive C=@GUEST@ --shell 'C:\RUN.COM DIVHOOK.COM'
divide error caught
divide error caught
divide error caught
carried on after three divide errors
ended type 0 code 4
? exit 4
$ zorvane --drive C=@GUEST@ --shell 'C:\RUN.COM BADOP.COM'
about to fault

~ Invalid instruction at [0-9A-F]{4}:011E
ended type 0 code 255
? exit 255
# A word read at offset FFFFh raises exception 13 on our own CPU; unhooked, it ends the program with a report that names the instruction.
$ zorvane --cpu own --drive C=@GUEST@ --shell 'C:\RUN.COM BADSEG.COM'
about to fault

~ General protection fault at [0-9A-F]{4}:0121
ended type 0 code 255
? exit 255
