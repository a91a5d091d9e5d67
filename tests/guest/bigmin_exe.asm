; output: BIGMIN.EXE
; A minimum allocation larger than all memory.
%include "bad_exes.inc"
  mz_header 64, 1, 0, 2, 0F000h, 1Ch
  align 32, db 0
  mov ax, 4C00h
  int 21h
  times 64 - 32 - 5 db 0
