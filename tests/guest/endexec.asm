; output: ENDEXEC.COM
; Hands DOS buffers that run off the end of memory: INT 21h 29h parses a name at FFFF:FFF8,
; and SHOWPSP.COM is started with its command tail at FFFF:FFF0 and its FCBs at FFFF:FFF8
; and FFFF:FFFC. The bytes there are set first; what wraps round to FFFF:0000 is set too,
; so everything the parse and the child see is known.
%include "dos.inc"
org 100h
  keep_4k
  push es
  mov ax, 0FFFFh
  mov es, ax
  mov si, high_bytes
  mov di, 0FFF0h
  mov cx, 16
  rep movsb
  mov si, wrapped_bytes
  xor di, di
  mov cx, wrapped_end - wrapped_bytes
  rep movsb
  pop es
  ; 29h: DS:SI = FFFF:FFF8, the FCB to fill in our own memory.
  push ds
  mov ax, 0FFFFh
  mov ds, ax
  mov si, 0FFF8h
  mov di, parsed
  mov ax, 2900h
  int 21h
  pop ds
  mov bx, si
  print 'parse AL='
  xor ah, ah
  print_hex16
  print ' SI='
  mov ax, bx
  print_hex16
  print ' ['
  mov si, parsed
  mov cx, 12
  show_bytes
  println ']'
  ; EXEC with every buffer at the end of memory.
  mov dx, path
  mov bx, block
  mov ax, 4B00h
  int 21h
  jc .failed
  exit 0
.failed:
  print 'exec error '
  print_dec16
  println ''
  exit 1

  dos_helpers
high_bytes db 30, 'abcdefghijklmno'           ; FFFF:FFF0-FFFF:FFFF
wrapped_bytes db '.TX ZYXWVUTSRQPONMLKJIHGFEDCBA9876543210'  ; from FFFF:0000
wrapped_end:
path db 'SHOWPSP.COM', 0
parsed times 16 db 0
block:
  dw 0                 ; environment: a copy of ours
  dw 0FFF0h, 0FFFFh    ; command tail
  dw 0FFF8h, 0FFFFh    ; FCB 1
  dw 0FFFCh, 0FFFFh    ; FCB 2
