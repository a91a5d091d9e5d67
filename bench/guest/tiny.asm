; output: TINY.COM
; Ends at once.
org 100h
  mov ax, 4C00h
  int 21h
