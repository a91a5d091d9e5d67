; output: SIEVE.COM
; "SIEVE n" runs n passes of the classic byte sieve over 8,191 flags (1,899 primes a pass),
; for measuring the CPU on byte loads and stores. Ends with code 0 when the count is right.
%include "dos.inc"
SIZE equ 8190
org 100h
  tail_number
  mov [passes], ax
.pass:
  cmp word [passes], 0
  je .done
  dec word [passes]
  mov di, flags
  mov cx, SIZE + 1
.fill:
  mov byte [di], 1
  inc di
  dec cx
  jnz .fill
  xor si, si
  xor dx, dx
.scan:
  cmp byte [flags + si], 0
  je .next
  mov ax, si
  add ax, ax
  add ax, 3
  mov bx, si
  add bx, ax
.strike:
  cmp bx, SIZE
  ja .counted
  mov byte [flags + bx], 0
  add bx, ax
  jmp .strike
.counted:
  inc dx
.next:
  inc si
  cmp si, SIZE
  jbe .scan
  mov [count], dx
  jmp .pass
.done:
  mov ax, 4C00h
  cmp word [count], 1899
  je .exit
  mov al, 1
.exit:
  int 21h
  dos_helpers
passes dw 0
count dw 1899
flags:
