; output: HELLO.COM
; Prints a greeting, then its command tail byte by byte, and ends with return code 7.
%include "dos.inc"
org 100h
  println 'Hello from DOS!'
  mov cl, [80h]
  xor ch, ch
  mov si, 81h
  print '['
.next:
  jcxz .done
  lodsb
  mov dl, al
  mov ah, 02h
  int 21h
  dec cx
  jmp .next
.done:
  println ']'
  exit 7
