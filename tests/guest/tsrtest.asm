; output: TSRTEST.COM
; Runs TSR.COM, then calls the INT 60h handler it left behind and checks the answer.
%include "dos.inc"
org 100h
  mov sp, 1000h
  mov bx, 100h
  mov ah, 4Ah
  int 21h
  mov [block + 4], cs
  mov [block + 8], cs
  mov [block + 12], cs
  mov dx, path
  mov bx, block
  mov ax, 4B00h
  int 21h
  jc .failed
  mov ah, 4Dh
  int 21h
  print 'TSR ended type '
  push ax
  mov al, ah
  xor ah, ah
  print_dec16
  print ' code '
  pop ax
  xor ah, ah
  print_dec16
  println ''
  mov ax, 1234h
  int 60h
  cmp ax, 4321h
  jne .wrong
  println 'answer correct'
  exit 0
.wrong:
  println 'wrong answer'
  exit 1
.failed:
  println 'exec failed'
  exit 2
  dos_helpers
path db 'TSR.COM', 0
block:
  dw 0
  dw tail, 0
  dw fcb, 0
  dw fcb, 0
tail db 0, 0Dh
fcb: db 0, '           ', 0, 0, 0, 0
