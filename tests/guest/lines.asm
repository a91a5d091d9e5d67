; output: LINES.COM
; Prints "line 1" to "line 60", one a line, through INT 21h 09h and 02h.
%include "dos.inc"
org 100h
  mov ax, 1
next:
  print 'line '
  print_dec16
  println ''
  inc ax
  cmp ax, 60
  jbe next
  exit 0
  dos_helpers
