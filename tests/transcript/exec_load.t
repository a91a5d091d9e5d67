# EXEC 4B01h loads a program without running it (start registers in the parameter block, the child's PSP current) and the loader starts it itself; 4B03h loads an overlay with its relocations at a given segment, with no PSP.
$ mkdir -p @TMP@/c && cp @GUEST@/LOADER.COM @GUEST@/OVERLAY.COM @GUEST@/ARGS.COM @GUEST@/RELOC.EXE @TMP@/c/
$ zorvane --drive C=@TMP@/c --shell 'C:\LOADER.COM'
load ok
current PSP is the child: yes
parent of the child: yes
start CS - child PSP 0000, IP 0100, SS - child PSP 0000, AX on its stack 0000
[ 7]
fcb1 0|           |
fcb2 0|           |
back, stack as before: yes
return code ok 0007
current PSP is the loader again: yes
load ok
current PSP is the child: yes
parent of the child: yes
start CS - child PSP 0010, IP 0000, SS - child PSP 0019, AX on its stack 0000
EXE data segment reached
relocations and stack OK
back, stack as before: yes
return code ok 0003
current PSP is the loader again: yes
load a missing program err 2
EXEC 05h err 1
$ zorvane --drive C=@TMP@/c --shell 'C:\OVERLAY.COM'
allocate ok
overlay RELOC.EXE ok
data segment word 1238, code segment word 1234
current PSP unchanged: yes
overlay ARGS.COM ok
first word as in the file: yes
overlay of a missing file err 2
