; output: KEYS.COM
; Reads keys with INT 21h 07h until Esc or the end of input (1Ah) and prints each one in
; hex; an extended key comes as 0000 and then its scan code.
%include "dos.inc"
org 100h
next:
  mov ah, 07h
  int 21h
  cmp al, 1Bh
  je done
  cmp al, 1Ah
  je done
  xor ah, ah
  print_hex16
  mov dl, ' '
  mov ah, 02h
  int 21h
  jmp next
done:
  xor ah, ah
  print_hex16
  println '.'
  exit 0
  dos_helpers
