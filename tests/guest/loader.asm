; output: LOADER.COM
; EXEC 4B01h as a debugger uses it: loads ARGS.COM and RELOC.EXE without running them,
; shows the start registers the parameter block received and that the child's PSP is
; current, then starts each child itself; the child's end comes back at the terminate
; address set in its PSP, with the loader's stack and its PSP current again.
%include "dos.inc"
%include "files.inc"
org 100h
  keep_4k
  mov ah, 62h
  int 21h
  mov [own_psp], bx

  mov dx, com_child
  call load_and_run
  mov dx, exe_child
  call load_and_run

  mov ax, 4B01h
  mov dx, missing
  mov bx, block
  int 21h
  result 'load a missing program'
  mov ax, 4B05h
  mov dx, com_child
  mov bx, block
  int 21h
  result 'EXEC 05h'
  exit 0

; Loads the program named at DX with 4B01h, reports what came back and starts it.
load_and_run:
  mov [block + 4], cs
  mov [block + 8], cs
  mov [block + 12], cs
  mov [saved_sp], sp
  mov ax, 4B01h
  mov bx, block
  int 21h
  result 'load'
  jnc .loaded
  ret
.loaded:
  mov ah, 62h
  int 21h
  mov [child_psp], bx
  print 'current PSP is the child:'
  cmp bx, [own_psp]
  call yes_if_ne
  print 'parent of the child:'
  mov es, bx
  mov ax, [es:16h]
  cmp ax, [own_psp]
  call yes_if_eq
  print 'start CS - child PSP '
  mov ax, [block + 14h]
  sub ax, bx
  print_hex16
  print ', IP '
  mov ax, [block + 12h]
  print_hex16
  print ', SS - child PSP '
  mov ax, [block + 10h]
  sub ax, bx
  print_hex16
  print ', AX on its stack '
  les di, [block + 0Eh]
  mov ax, [es:di]
  print_hex16
  crlf
  ; The child's end comes back here, as a debugger sets it.
  mov es, [child_psp]
  mov word [es:0Ah], child_ended
  mov [es:0Ch], cs
  cli
  mov ss, [block + 10h]
  mov sp, [block + 0Eh]
  sti
  pop ax
  mov ds, [cs:child_psp]
  mov es, [cs:child_psp]
  jmp far [cs:block + 12h]
child_ended:
  mov ax, cs
  mov ds, ax
  mov es, ax
  print 'back, stack as before:'
  cmp sp, [saved_sp]
  call yes_if_eq
  mov ah, 4Dh
  int 21h
  result_ax 'return code'
  mov ah, 62h
  int 21h
  print 'current PSP is the loader again:'
  cmp bx, [own_psp]
  call yes_if_eq
  ret

yes_if_eq:
  je .y
  println ' no'
  ret
.y:
  println ' yes'
  ret
yes_if_ne:
  jne .y
  println ' no'
  ret
.y:
  println ' yes'
  ret

file_helpers
dos_helpers

com_child db 'ARGS.COM', 0
exe_child db 'RELOC.EXE', 0
missing db 'NOSUCH.COM', 0
tail db 2, ' 7', 13
fcb db 0, '           ', 0, 0, 0, 0
block:
  dw 0
  dw tail, 0
  dw fcb, 0
  dw fcb, 0
  dd 0, 0
own_psp dw 0
child_psp dw 0
saved_sp dw 0
