; output: SPIN.COM
; "SPIN n" runs n x 65536 iterations of DEC CX / JNZ: 2 x 65536 x n guest instructions
; (plus a few), for measuring the CPU's speed.
org 100h
  mov si, 81h
  xor ax, ax
.digit:
  mov cl, [si]
  inc si
  cmp cl, ' '
  je .digit
  cmp cl, '0'
  jb .parsed
  cmp cl, '9'
  ja .parsed
  mov bx, 10
  mul bx
  sub cl, '0'
  xor ch, ch
  add ax, cx
  jmp .digit
.parsed:
  mov bx, ax
  test bx, bx
  jz .done
.outer:
  xor cx, cx
.inner:
  dec cx
  jnz .inner
  dec bx
  jnz .outer
.done:
  mov ax, 4C00h
  int 21h
