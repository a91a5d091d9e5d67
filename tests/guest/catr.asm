; output: CATR.COM
; Puts CON on handle 0 into raw mode (IOCTL 4401h, bit 5) and copies handle 0 to handle 1
; until a read returns 0 bytes. The copy must be the input byte for byte: no echo, no
; editing, nothing added or lost.
%include "dos.inc"
org 100h
  mov ax, 4400h
  xor bx, bx
  int 21h
  jc failed
  xor dh, dh
  or dl, 20h
  mov ax, 4401h
  int 21h
  jc failed
again:
  mov ah, 3Fh
  xor bx, bx
  mov cx, 4096
  mov dx, buffer
  int 21h
  jc failed
  test ax, ax
  jz done
  mov cx, ax
  mov ah, 40h
  mov bx, 1
  mov dx, buffer
  int 21h
  jc failed
  jmp again
done:
  exit 0
failed:
  println 'raw copy failed'
  exit 1
buffer:
