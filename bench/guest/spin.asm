; output: SPIN.COM
; "SPIN n" runs n x 65536 iterations of DEC CX / JNZ: 2 x 65536 x n guest instructions
; (plus a few), for measuring the CPU's speed.
%include "dos.inc"
org 100h
  tail_number
  mov bx, ax
  test bx, bx
  jz .done
.outer:
  xor cx, cx
.inner:
  dec cx
  jnz .inner
  dec bx
  jnz .outer
.done:
  mov ax, 4C00h
  int 21h
  dos_helpers
