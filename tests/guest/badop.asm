; output: BADOP.COM
; Executes an opcode the CPU cannot run; the program ends and its parent goes on.
%include "dos.inc"
org 100h
  println 'about to fault'
  db 0Fh, 0FFh
  println 'not reached'
  exit 0
