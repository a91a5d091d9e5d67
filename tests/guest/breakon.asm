; output: BREAKON.COM
; With BREAK on (tail "on") a Ctrl-C typed ahead is seen by any DOS call, here INT 21h
; 19h; with BREAK off it stays in the buffer until the next console output. Prints how
; often the INT 23h handler ran during the 19h calls.
%include "dos.inc"
org 100h
  mov dx, handler
  mov ax, 2523h
  int 21h
  mov dl, 0
  cmp byte [82h], 'o'
  jne set
  cmp byte [83h], 'n'
  jne set
  mov dl, 1
set:
  mov ax, 3301h
  int 21h
  mov ah, 19h
  int 21h
  mov ah, 19h
  int 21h
  mov ax, [cs:calls]
  mov [seen], ax
  mov ax, 3300h
  int 21h
  print 'break='
  mov al, dl
  xor ah, ah
  print_hex16
  print ' handler calls during 19h='
  mov ax, [seen]
  print_hex16
  println ''
  exit 0
handler:
  inc word [cs:calls]
  iret
calls: dw 0
seen: dw 0
  dos_helpers
