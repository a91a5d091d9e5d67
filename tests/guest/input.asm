; output: INPUT.COM
; Reads a line with INT 21h 0Ah and prints it in brackets, then polls with 06h (DL=FFh)
; and 0Bh, then flushes the type-ahead with 0Ch and reads with 01h.
%include "dos.inc"
org 100h
  mov ah, 0Ah
  mov dx, line
  int 21h
  print '['
  mov cl, [line + 1]
  xor ch, ch
  mov si, line + 2
show:
  jcxz shown
  lodsb
  mov dl, al
  mov ah, 02h
  int 21h
  dec cx
  jmp show
shown:
  println ']'
  mov ah, 0Bh
  int 21h
  xor ah, ah
  print 'status='
  print_hex16
  mov ah, 06h
  mov dl, 0FFh
  int 21h
  pushf
  xor ah, ah
  print ' direct='
  print_hex16
  popf
  jz none
  print ' (ready)'
none:
  mov ax, 0C01h              ; flush, then read with echo
  int 21h
  xor ah, ah
  print ' after flush='
  print_hex16
  println ''
  exit 0
line: db 10, 0
  times 12 db 0
  dos_helpers
