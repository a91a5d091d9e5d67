; output: TRUNC.EXE
; The header claims four pages of file; the file is much shorter.
%include "bad_exes.inc"
  mz_header 0, 4, 0, 2, 0, 1Ch
  align 32, db 0
  mov ax, 4C00h
  int 21h
