; output: HDRCUT.EXE
; The header says it is 20h paragraphs long; the file ends inside it, before any image.
%include "bad_exes.inc"
  mz_header 0, 4, 0, 20h, 0, 1Ch
  align 32, db 0
  mov ax, 4C00h
  int 21h
