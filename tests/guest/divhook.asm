; output: DIVHOOK.COM
; Hooks INT 0, divides by zero three times, and carries on past the faulting DIV in its
; handler each time (a CPU that counted the faults toward a double fault would not).
%include "dos.inc"
org 100h
  mov dx, handler
  mov ax, 2500h
  int 21h
  mov cx, 3
again:
  xor dx, dx
  mov ax, 5
  xor bx, bx
fault:
  div bx
after:
  loop again
  println 'carried on after three divide errors'
  exit 4
handler:
  push bp
  mov bp, sp
  mov word [bp + 2], after   ; resume behind the DIV
  pop bp
  push ax
  push dx
  mov dx, caught
  mov ah, 09h
  int 21h
  pop dx
  pop ax
  iret
caught db 'divide error caught', 13, 10, '$'
