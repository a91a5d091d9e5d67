; output: CTRLC.COM
; Reads a key with INT 21h 08h, which sees Ctrl-C. The command tail picks the INT 23h
; handler: I counts and returns with IRET (DOS restarts the read), R returns with RETF and
; the carry set (the program ends), none leaves the kernel's (the program ends).
%include "dos.inc"
org 100h
  mov si, 81h
skip:
  lodsb
  cmp al, ' '
  je skip
  mov dx, handler_iret
  cmp al, 'I'
  je install
  mov dx, handler_retf
  cmp al, 'R'
  jne read
install:
  mov ax, 2523h
  int 21h
read:
  println 'reading'
  mov ah, 08h
  int 21h
  mov [got], al
  print 'got '
  mov dl, [got]
  mov ah, 02h
  int 21h
  print ' handler calls='
  mov ax, [cs:calls]
  print_hex16
  println ''
  exit 3
handler_iret:
  inc word [cs:calls]
  iret
handler_retf:
  inc word [cs:calls]
  stc
  retf
calls: dw 0
got: db 0
  dos_helpers
