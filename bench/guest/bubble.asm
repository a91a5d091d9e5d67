; output: BUBBLE.COM
; "BUBBLE n" bubble-sorts 2,000 words n times (filled each time from a pseudo-random
; sequence), for measuring the CPU on word loads, compares and stores in nested loops.
; Ends with code 0 when the words came out in order.
%include "dos.inc"
COUNT equ 2000
org 100h
  tail_number
  mov bp, ax
.pass:
  test bp, bp
  jz .check
  dec bp
  mov di, words
  mov cx, COUNT
  mov ax, 12345
.fill:
  mov [di], ax
  mov bx, ax                ; ax = ax * 5 + 1: every 16-bit value once a period
  shl ax, 1
  shl ax, 1
  add ax, bx
  inc ax
  add di, 2
  loop .fill
  mov dx, COUNT - 1
.outer:
  mov si, words
  mov cx, dx
.inner:
  mov ax, [si]
  mov bx, [si + 2]
  cmp ax, bx
  jbe .in_order
  mov [si], bx
  mov [si + 2], ax
.in_order:
  add si, 2
  dec cx
  jnz .inner
  dec dx
  jnz .outer
  jmp .pass
.check:
  mov si, words
  mov cx, COUNT - 1
.next:
  mov ax, [si]
  cmp ax, [si + 2]
  ja .unsorted
  add si, 2
  loop .next
  mov ax, 4C00h
  int 21h
.unsorted:
  mov ax, 4C01h
  int 21h
  dos_helpers
words:
