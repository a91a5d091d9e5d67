# Code that makes the CPU engine give up while it translates (here: 2000 random bytes that run into the vector table) ends that program with a message; the host process and the parent go on.
$ zorvane --drive C=@GUEST@ --drive D=@FIXTURES@/engine_abort,ro --shell 'C:\RUN.COM D:\ABORT.COM' </dev/null 2>&1 | tail -2
~ (Unrunnable code|Invalid instruction|Access outside memory|Divide overflow).*
ended type 0 code 255
? exit 0
