; output: BADREL.EXE
; A relocation that points past the end of any block the program could be given.
%include "bad_exes.inc"
  mz_header 64, 1, 1, 2, 0, 1Ch
  dw 000Eh, 0FFFFh
  align 32, db 0
  mov ax, 4C00h
  int 21h
  times 64 - 32 - 5 db 0
