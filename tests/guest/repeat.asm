; output: REPEAT.COM
; "REPEAT n PROG" EXECs PROG (no command tail) n times, then prints how many runs there
; were and how many ended with return code 0 and with another code.
%include "dos.inc"
org 100h
  keep_4k
  tail_number
  mov [count], ax
  ; The program name: the word after the number.
  mov si, 81h
  mov di, path
  tail_word
  mov di, path
  tail_word
  mov [block + 4], cs
  mov [block + 8], cs
  mov [block + 12], cs
.again:
  cmp word [count], 0
  je .done
  dec word [count]
  mov dx, path
  mov bx, block
  mov ax, 4B00h
  int 21h
  jc .failed
  inc word [runs]
  mov ah, 4Dh
  int 21h
  test al, al
  jnz .nonzero
  inc word [zero]
  jmp .again
.nonzero:
  inc word [other]
  jmp .again
.failed:
  print 'exec error '
  print_dec16
  println ''
  exit 1
.done:
  mov ax, [runs]
  print_dec16
  print ' runs: '
  mov ax, [zero]
  print_dec16
  print ' ended with code 0, '
  mov ax, [other]
  print_dec16
  println ' with another code'
  exit 0

  dos_helpers
count dw 0
runs dw 0
zero dw 0
other dw 0
tail db 0, 0Dh
block:
  dw 0           ; environment: a copy of ours
  dw tail, 0     ; command tail
  dw 5Ch, 0      ; FCB 1 (ours)
  dw 6Ch, 0      ; FCB 2 (ours)
path times 80 db 0
