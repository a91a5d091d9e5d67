; output: BADSEG.COM
; Reads a word at offset FFFFh, which a 386 refuses in real mode with exception 13; the
; program has not hooked it, so it ends and its parent goes on.
%include "dos.inc"
org 100h
  println 'about to fault'
  mov bx, 0FFFFh
  mov ax, [bx]
  println 'not reached'
  exit 0
