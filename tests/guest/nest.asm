; output: NEST.COM
; "NEST n" EXECs "NEST n-1" and ends with the child's return code plus one, so NEST n
; ends with code n after n levels of nesting.
%include "dos.inc"
org 100h
  mov sp, 3FEh
  mov bx, 40h
  mov ah, 4Ah
  int 21h
  tail_number
  test ax, ax
  jnz .deeper
  exit 0
.deeper:
  dec ax
  ; the child's tail: " " and n-1 in decimal
  mov di, tail + 2
  mov bx, 10
  xor cx, cx
.div:
  xor dx, dx
  div bx
  push dx
  inc cx
  test ax, ax
  jnz .div
  mov [tail], cl
  inc byte [tail]
.put:
  pop ax
  add al, '0'
  stosb
  loop .put
  mov byte [di], 0Dh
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
  inc al
  mov ah, 4Ch
  int 21h
.failed:
  print 'exec failed at error '
  xor ah, ah
  mov al, al
  push ax
  pop ax
  add al, '0'
  mov dl, al
  mov ah, 02h
  int 21h
  println ''
  exit 200
  dos_helpers
path db 'NEST.COM', 0
block:
  dw 0
  dw tail, 0
  dw fcb, 0
  dw fcb, 0
fcb: db 0, '           ', 0, 0, 0, 0
tail db 0, ' '
  times 8 db 0
