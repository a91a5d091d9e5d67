; output: SIZE.COM
; For every key until Esc, prints the screen size from the BIOS data area as COLSxROWS.
%include "dos.inc"
org 100h
next:
  mov ah, 07h
  int 21h
  cmp al, 1Bh
  je done
  cmp al, 1Ah
  je done
  push ds
  mov ax, 40h
  mov ds, ax
  mov ax, [4Ah]
  mov bl, [84h]
  pop ds
  print_dec16
  print 'x'
  mov al, bl
  xor ah, ah
  inc ax
  print_dec16
  println ''
  jmp next
done:
  exit 0
  dos_helpers
