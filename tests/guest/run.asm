; output: RUN.COM
; EXECs the program named first in its command tail with the rest of the tail, then prints
; how it ended: "exec error N" or "ended type T code C" (INT 21h 4Dh). Its own return
; code is the child's, so chains of RUN.COM pass the innermost code outwards.
%include "dos.inc"
org 100h
  keep_4k
  ; Program name: first word of the tail, copied as ASCIIZ.
  mov si, 81h
  mov di, path
  tail_word
  ; The rest of the tail becomes the child's tail.
  mov di, tail + 1
  xor cx, cx
.tail:
  lodsb
  stosb
  cmp al, 0Dh
  je .tail_done
  inc cx
  jmp .tail
.tail_done:
  mov [tail], cl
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
  mov [code], al
  mov bl, ah
  print 'ended type '
  xor ax, ax
  mov al, bl
  print_dec16
  print ' code '
  xor ax, ax
  mov al, [code]
  print_dec16
  println ''
  mov al, [code]
  mov ah, 4Ch
  int 21h
.failed:
  print 'exec error '
  print_dec16
  println ''
  exit 255

  dos_helpers
code db 0
block:
  dw 0           ; environment: a copy of ours
  dw tail, 0     ; command tail
  dw fcb, 0      ; FCB 1
  dw fcb, 0      ; FCB 2
fcb: db 0, '           ', 0, 0, 0, 0
path: times 128 db 0
tail: times 130 db 0
