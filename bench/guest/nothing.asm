; output: NOTHING.COM
; NOTHING.COM: ends at once; its run time is the virtual PC's start-up.
org 100h
  mov ax, 4C00h
  int 21h
