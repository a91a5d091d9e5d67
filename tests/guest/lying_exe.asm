; output: LYING.EXE
; A header that says it is larger than the whole file.
%include "bad_exes.inc"
  mz_header 16, 1, 0, 40h, 0, 1Ch
  align 16, db 0
