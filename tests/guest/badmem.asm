; output: BADMEM.COM
; A program that harms the shell that started it, by the word in its tail: "free" frees
; the parent's block and environment, "env" only the environment, "xms" frees every XMS handle it can ("xmsr" then allocates a new block, which may get the
; shell's handle number), "area" writes
; an impossible image size over the parent's resident swap area, "trash" breaks the MCB of
; the parent's block, "hook" points INT 23h and 24h at itself and ends without unhooking.
%include "dos.inc"
org 100h
  mov es, [16h]
  mov al, [82h]
  cmp al, 'f'
  je free
  cmp al, 'e'
  je env
  cmp al, 'x'
  je xms
  cmp al, 'a'
  je area
  cmp al, 't'
  je trash
  cmp al, 'h'
  je hook
  println 'usage: BADMEM free|env|xms|xmsr|area|trash|hook'
  exit 1

free:
  mov bx, [es:2Ch]
  mov ah, 49h
  int 21h
  mov es, bx
  mov ah, 49h
  int 21h
  println 'freed the parent and its environment'
  exit 0

env:
  mov es, [es:2Ch]
  mov ah, 49h
  int 21h
  println 'freed the parent environment'
  exit 0

xms:
  mov ax, 4300h
  int 2Fh
  mov ax, 4310h
  int 2Fh
  mov [entry], bx
  mov [entry + 2], es
  mov dx, 1
.next:
  push dx
  mov ah, 0Ah
  call far [entry]
  pop dx
  inc dx
  cmp dx, 64
  jbe .next
  cmp byte [85h], 'r'
  jne .freed
  ; "xmsr": new blocks take the freed handles' places.
  mov cx, 8
.again:
  push cx
  mov ah, 09h
  mov dx, 64
  call far [entry]
  pop cx
  loop .again
.freed:
  println 'freed the XMS handles'
  exit 0

area:
  ; The directory that names the swap area lies in the image, which is swapped out now;
  ; the swap area itself is at its fixed place behind the entry jump and directory pointer.
  mov si, 106h
  mov word [es:si + 1E6h], 0FFFFh
  println 'wrote over the swap area'
  exit 0

trash:
  mov ax, es
  dec ax
  mov es, ax
  mov byte [es:0], '?'
  println 'broke the parent MCB'
  exit 0

hook:
  mov ax, 2523h
  mov dx, own_handler
  int 21h
  mov ax, 2524h
  int 21h
  println 'hooked INT 23h and 24h'
  exit 0

own_handler:
  mov al, 3
  iret

entry: dd 0
  dos_helpers
