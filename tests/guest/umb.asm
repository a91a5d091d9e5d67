; output: UMB.COM
; Links upper memory (INT 21h 5803h), allocates there with the high-only strategy, and
; puts both settings back.
%include "dos.inc"
org 100h
  mov sp, 1000h
  mov bx, 100h
  mov ah, 4Ah
  int 21h
  mov ax, 5802h
  int 21h
  print 'linked at start: '
  xor ah, ah
  print_dec16
  println ''
  mov ax, 5803h
  mov bx, 1
  int 21h
  jnc .linked
  print 'link refused, error '
  print_dec16
  println ''
  exit 2
.linked:
  mov ax, 5802h
  int 21h
  print 'linked now: '
  xor ah, ah
  print_dec16
  println ''
  mov ax, 5801h
  mov bx, 40h
  int 21h
  mov ah, 48h
  mov bx, 100h
  int 21h
  jc .failed
  mov [block], ax
  print 'upper block at '
  print_hex16
  println ''
  ; The upper area is smaller than 8000h paragraphs: high-only must fail.
  mov ah, 48h
  mov bx, 8000h
  int 21h
  jnc .too_easy
  print 'high-only 8000h: error '
  print_dec16
  println ''
.too_easy:
  mov es, [block]
  mov ah, 49h
  int 21h
  mov ax, 5801h
  xor bx, bx
  int 21h
  mov ax, 5803h
  xor bx, bx
  int 21h
  mov ax, 5802h
  int 21h
  print 'linked at end: '
  xor ah, ah
  print_dec16
  println ''
  exit 0
.failed:
  print 'upper allocation failed, error '
  print_dec16
  println ''
  exit 1
  dos_helpers
block dw 0
