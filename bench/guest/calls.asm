; output: CALLS.COM
; "CALLS n" computes fib(n) by naive recursion, each call with a stack frame, for
; measuring the CPU on calls, returns and stack traffic. Ends with fib(n) mod 256.
%include "dos.inc"
org 100h
  tail_number
  push ax
  call fib
  add sp, 2
  mov ah, 4Ch
  int 21h
fib:
  push bp
  mov bp, sp
  mov ax, [bp + 4]
  cmp ax, 2
  jb .ret
  dec ax
  push ax
  call fib
  add sp, 2
  push ax
  mov ax, [bp + 4]
  sub ax, 2
  push ax
  call fib
  add sp, 2
  pop cx
  add ax, cx
.ret:
  pop bp
  ret
  dos_helpers
