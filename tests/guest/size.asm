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
  print_screen_size
  println ''
  jmp next
done:
  exit 0
  dos_helpers
