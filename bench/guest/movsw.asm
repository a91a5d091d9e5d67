; output: MOVSW.COM
; "MOVSW n" copies a 64 KiB block n times with REP MOVSW (32,768 words each), between
; two segments above the program, for measuring string moves.
%include "dos.inc"
org 100h
  tail_number
  mov bx, ax
  mov ax, cs
  add ax, 1000h
  mov ds, ax
  add ax, 1000h
  mov es, ax
  cld
.again:
  test bx, bx
  jz .done
  xor si, si
  xor di, di
  mov cx, 8000h
  rep movsw
  dec bx
  jmp .again
.done:
  mov ax, 4C00h
  int 21h
  dos_helpers
