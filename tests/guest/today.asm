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
  call dec2
  print '-'
  mov al, dl
  call dec2
  println ''
  exit 0

; Prints AL as two decimal digits.
dec2:
  push ax
  push dx
  xor ah, ah
  mov dl, 10
  div dl
  add ax, '00'
  mov dx, ax
  mov ah, 02h
  int 21h
  mov dl, dh
  int 21h
  pop dx
  pop ax
  ret

  dos_helpers
