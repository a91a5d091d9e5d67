; output: PAGE.COM
; Writes on page 1 while page 0 is shown, scrolls page 1's lower half up (INT 10h 06h),
; then shows page 1 (05h) and reports the active page from 0Fh and the BIOS data area.
%include "dos.inc"
org 100h
  println 'on page 0'
  mov ah, 02h                ; page 1: cursor to row 3, an 'X' there, a 'P' on row 0
  mov bh, 1
  mov dx, 0300h
  int 10h
  mov ax, 0958h
  mov bx, 0107h
  mov cx, 1
  int 10h
  mov ah, 02h
  mov bh, 1
  xor dx, dx
  int 10h
  mov ax, 0950h
  mov bx, 0107h
  mov cx, 1
  int 10h
  mov ax, 0501h              ; show page 1
  int 10h
  mov ax, 0602h              ; rows 1-4 of the shown page up by two: 'X' goes to row 1
  mov bh, 07h
  mov cx, 0100h
  mov dx, 044Fh
  int 10h
  mov ah, 02h
  mov bh, 1
  mov dx, 0200h
  int 10h
  mov ah, 0Fh
  int 10h
  mov al, bh
  xor ah, ah
  print 'page='
  print_hex16
  push ds
  mov ax, 40h
  mov ds, ax
  mov al, [62h]
  pop ds
  xor ah, ah
  print ' data area='
  print_hex16
  println ''
  exit 0
  dos_helpers
