; output: DIVZERO.COM
; Divides by zero with no handler of its own: DOS ends it with "Divide overflow".
%include "dos.inc"
org 100h
  println 'dividing'
  xor dx, dx
  mov ax, 5
  xor bx, bx
  div bx
  println 'still running'
  exit 0
