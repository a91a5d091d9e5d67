; output: SPIN.COM
; Prints "spinning" and loops for ever without a DOS or BIOS call, with interrupts on: only
; the console's way out of a busy program (or the stop key) ends it.
%include "dos.inc"
org 100h
  println 'spinning'
spin:
  jmp spin
