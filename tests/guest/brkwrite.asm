; output: BRKWRITE.COM
; Turns BREAK on and runs RUN.COM (from the current directory) with its own command tail,
; under an INT 21h hook that, on the first write to a file (a handle above the standard
; ones), puts a Ctrl-C into the keyboard buffer, as if it was typed during that write. RUN
; runs the program the tail names and says how it ended.
%include "dos.inc"
org 100h
  keep_4k
  mov ax, 3301h
  mov dl, 1
  int 21h
  mov ax, 3521h
  int 21h
  mov [old21], bx
  mov [old21 + 2], es
  mov dx, hook
  mov ax, 2521h
  int 21h
  exec_child run_name, block
  jnc .ran
  print 'exec error '
  print_dec16
  println ''
.ran:
  push ds
  lds dx, [old21]
  mov ax, 2521h
  int 21h
  pop ds
  exit 0

hook:
  cmp ah, 40h
  jne .chain
  cmp bx, 5
  jb .chain
  cmp byte [cs:armed], 0
  je .chain
  mov byte [cs:armed], 0
  push ax
  push cx
  mov ah, 05h
  mov cx, 2E03h
  int 16h
  pop cx
  pop ax
.chain:
  jmp far [cs:old21]

  dos_helpers
armed db 1
old21 dd 0
run_name db 'RUN.COM', 0
block:
  dw 0           ; environment: a copy of ours
  dw 80h, 0      ; command tail: our own
  dw fcb, 0      ; FCB 1
  dw fcb, 0      ; FCB 2
fcb: db 0, '           ', 0, 0, 0, 0
