; output: TSR.COM
; Stays resident with INT 21h 31h, keeping an INT 60h handler that answers AX=1234h
; with the text of its greeting, and return code 5.
%include "dos.inc"
org 100h
  jmp install
handler:
  cmp ax, 1234h
  jne .done
  push ds
  push cs
  pop ds
  mov dx, greeting
  mov ah, 09h
  int 21h
  pop ds
  mov ax, 4321h
.done:
  iret
greeting db 'resident handler answers', 13, 10, '$'
resident_end:
install:
  mov dx, handler
  mov ax, 2560h
  int 21h
  println 'installing'
  mov dx, (resident_end - $$ + 100h + 15) / 16
  mov ax, 3105h
  int 21h
