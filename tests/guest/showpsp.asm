; output: SHOWPSP.COM
; Shows what a program was given in its PSP: the command tail (count, then the text up to
; and with the CR) and the two FCBs, each byte that is not printable as a dot.
%include "dos.inc"
org 100h
  print 'tail '
  xor ax, ax
  mov al, [80h]
  print_dec16
  print ' ['
  mov si, 81h
  xor cx, cx
  mov cl, [80h]
  inc cx
  show_bytes
  println ']'
  print 'FCB1 ['
  mov si, 5Ch
  mov cx, 16
  show_bytes
  println ']'
  print 'FCB2 ['
  mov si, 6Ch
  mov cx, 16
  show_bytes
  println ']'
  exit 0

  dos_helpers
