; output: HLTWAIT.COM
; Waits for 18 timer ticks with HLT, watching the BIOS tick count, then says so.
%include "dos.inc"
org 100h
  mov cx, 18
next_tick:
  push ds
  mov ax, 40h
  mov ds, ax
  mov bx, [6Ch]
halted:
  hlt
  cmp bx, [6Ch]
  je halted
  pop ds
  loop next_tick
  println '18 ticks seen'
  exit 0
