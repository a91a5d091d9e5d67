; output: CODEPAGE.COM
; Prints character B5h, switches to code page 850 with INT 21h 6602h, and prints it again:
; the console shows the glyph of the active code page each time.
org 100h
  mov dl, 0B5h
  mov ah, 02h
  int 21h
  mov ax, 6602h
  mov bx, 850
  int 21h
  mov dl, 0B5h
  mov ah, 02h
  int 21h
  mov ax, 4C00h
  int 21h
