; output: VECTORS.COM
; A child that changes INT 22h-24h: after it ends, the parent finds its own vectors back.
; With "child" in its tail it is that child.
%include "dos.inc"
org 100h
  cmp byte [82h], 'c'
  je child
  mov sp, 1000h
  mov bx, 100h
  mov ah, 4Ah
  int 21h
  mov ax, 3523h
  int 21h
  mov [old23], bx
  mov [old23 + 2], es
  mov ax, 3524h
  int 21h
  mov [old24], bx
  mov [old24 + 2], es
  mov [block + 4], cs
  mov [block + 8], cs
  mov [block + 12], cs
  mov dx, path
  mov bx, block
  push cs
  pop es
  mov ax, 4B00h
  int 21h
  jc .failed
  mov ax, 3523h
  int 21h
  cmp bx, [old23]
  jne .changed
  mov ax, es
  cmp ax, [old23 + 2]
  jne .changed
  mov ax, 3524h
  int 21h
  cmp bx, [old24]
  jne .changed
  mov ax, es
  cmp ax, [old24 + 2]
  jne .changed
  println 'vectors restored'
  exit 0
.changed:
  println 'vectors left changed'
  exit 1
.failed:
  println 'exec failed'
  exit 2
child:
  mov dx, child
  mov ax, 2523h
  int 21h
  mov ax, 2524h
  int 21h
  println 'child changed INT 23h and 24h'
  exit 0
path db 'VECTORS.COM', 0
old23 dd 0
old24 dd 0
block:
  dw 0
  dw tail, 0
  dw fcb, 0
  dw fcb, 0
tail db 6, ' child', 0Dh
fcb: db 0, '           ', 0, 0, 0, 0
