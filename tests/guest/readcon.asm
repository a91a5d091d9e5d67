; output: READCON.COM
; Reads standard input (CON) with INT 21h 3Fh until a read returns 0 bytes, then prints
; how many reads and bytes there were.
%include "dos.inc"
org 100h
again:
  mov ah, 3Fh
  xor bx, bx
  mov cx, 200
  mov dx, buffer
  int 21h
  jc failed
  test ax, ax
  jz done
  inc word [reads]
  add [total], ax
  jmp again
done:
  print 'reads='
  mov ax, [reads]
  print_dec16
  print ' bytes='
  mov ax, [total]
  print_dec16
  println ''
  exit 0
failed:
  println 'read failed'
  exit 1
reads: dw 0
total: dw 0
buffer: times 200 db 0
  dos_helpers
