; output: CLIHLT.COM
; Turns interrupts off, says so through the BIOS (no DOS call, which could see a break),
; and halts for ever: only the host (a signal, the stop key) or Ctrl-Break can end it.
%include "dos.inc"
org 100h
  cli
  mov si, message
.next:
  lodsb
  test al, al
  jz halted
  mov ah, 0Eh
  xor bx, bx
  int 10h
  jmp .next
halted:
  hlt
  jmp halted
message db 'halting with interrupts off', 13, 10, 0
