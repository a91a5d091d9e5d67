; output: BIOSKEY.COM
; Uses the BIOS keyboard: stores a key with INT 16h 05h, sees it with 01h, then reads keys
; with 00h and prints each code until the end of input reads as Ctrl-Z (2C1Ah).
%include "dos.inc"
org 100h
  mov ah, 05h
  mov cx, 1E41h              ; 'A'
  int 16h
  print 'stored='
  xor ah, ah
  print_hex16
  mov ah, 01h
  int 16h
  jz empty
  print ' ready='
  print_hex16
  jmp read
empty:
  print ' empty'
read:
  println ''
next:
  mov ah, 00h
  int 16h
  print_hex16
  println ''
  cmp ax, 2C1Ah
  jne next
  mov ah, 01h                ; at the end of input the keyboard still offers Ctrl-Z
  int 16h
  jz no_key
  println 'still Ctrl-Z'
no_key:
  exit 0
  dos_helpers
