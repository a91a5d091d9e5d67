; output: TODAY.COM
; Prints the date INT 21h 2Ah reports as YYYY-MM-DD.
%include "dos.inc"
org 100h
  mov ah, 2Ah
  int 21h
  mov ax, cx
  print_dec16
  print '-'
  mov al, dh
  print_dec2
  print '-'
  mov al, dl
  print_dec2
  println ''
  exit 0


  dos_helpers
