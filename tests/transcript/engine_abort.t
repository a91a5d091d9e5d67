# Code that makes the CPU engine give up while it translates (here: 2000 random bytes that run into the vector table) ends that program with a message; the host process, the parent and the parent's parent go on. Where the random bytes lead depends on the timer, so the fault that ends them may be any of the CPU's: an invalid opcode, a segment-limit fault of the stack or another segment, a divide error. LOADFIX keeps the programs above the first 64 KiB: with the first program's PSP right above the DOS data area, the random stores ran over the parent's handle table now and then (on DOS the kernel lies between them), and the parent lost its output.
$ zorvane --drive C=@GUEST@ --drive D=@FIXTURES@/engine_abort,ro --shell 'Z:\LOADFIX.COM C:\RUN.COM C:\RUN.COM D:\ABORT.COM' </dev/null 2>&1 | tail -3
~ (Unrunnable code|Invalid instruction|Access outside memory|Divide overflow|General protection fault|Stack fault).*
ended type 0 code 255
ended type 0 code 255
? exit 0
