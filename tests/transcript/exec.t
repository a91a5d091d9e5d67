# EXEC runs COM and EXE children, passes the command tail, and the parent reads the return code and end type with INT 21h 4Dh.
$ zorvane --drive C=@GUEST@ --shell 'C:\RUN.COM HELLO.COM  a b'
Hello from DOS!
[  a b]
ended type 0 code 7
? exit 7
$ zorvane --drive C=@GUEST@ --shell 'C:\RUN.COM RELOC.EXE'
EXE data segment reached
relocations and stack OK
ended type 0 code 3
? exit 3
$ zorvane --drive C=@GUEST@ --shell 'C:\RUN.COM RUN.COM RUN.COM HELLO.COM'
Hello from DOS!
[]
ended type 0 code 7
ended type 0 code 7
ended type 0 code 7
? exit 7
# The child's environment is a copy of the parent's, then a count of 1 and its own full path.
$ zorvane --drive C=@GUEST@ --shell 'C:\RUN.COM ENVSHOW.COM'
count 1 path C:\ENVSHOW.COM
ended type 0 code 0
# Nesting goes 250 levels deep (the bound is 256), each level adding one to its child's return code.
$ zorvane --drive C=@GUEST@ --shell 'C:\NEST.COM 250'
? exit 250
# An EXE whose header asks for no memory beyond its image (minimum and maximum allocation 0) is loaded at the top of all the memory there is, with the room between its PSP and its image left to it, as DOS loads programs linked to load high.
$ zorvane --drive C=@GUEST@ --shell 'C:\RUN.COM TOPEXE.EXE'
image at the top of the block
work space below the image: more than 64 KiB
ended type 0 code 0
