; output: SPAWN.COM
; Starts Z:\COMMAND.COM with this program's own command tail, twice in a row, and prints
; the EXEC result and the child's return code after each run; ends with return code 3.
%include "dos.inc"
org 100h
  mov sp, stack_top
  mov bx, (stack_top - $$ + 100h + 15) / 16  ; keep only this program's own paragraphs
  mov ah, 4Ah
  int 21h
  mov cx, 2
.again:
  push cx
  mov word [block + 2], 80h        ; command tail: our own PSP's
  mov [block + 4], cs
  mov word [block + 6], 5Ch
  mov [block + 8], cs
  mov word [block + 10], 6Ch
  mov [block + 12], cs
  mov dx, shell_path
  mov bx, block
  mov ax, 4B00h
  int 21h
  jc .failed
  print 'child ended, return code '
  mov ah, 4Dh
  int 21h
  xor ah, ah
  print_dec16
  println ''
  jmp .next
.failed:
  print 'EXEC failed, error '
  print_dec16
  println ''
.next:
  pop cx
  dec cx
  jz .done
  jmp .again
.done:
  println 'parent goes on'
  exit 3

shell_path: db 'Z:\COMMAND.COM', 0
block: dw 0, 0, 0, 0, 0, 0, 0

  dos_helpers

align 16
  times 512 db 0
stack_top:
