; output: WRITE10M.COM
; Writes 10 MiB of text to standard output through INT 21h 40h: 320 writes of a 32 KiB
; buffer of 512 lines, each 62 characters and CR LF.
org 100h
  mov di, buffer
  mov cx, 512
  xor bl, bl
line:
  push cx
  mov cx, 62
  mov al, 'A'
  add al, bl
fill:
  stosb
  inc al
  cmp al, 'z' + 1
  jb next_char
  mov al, 'A'
next_char:
  loop fill
  mov ax, 0A0Dh
  stosw
  inc bl
  and bl, 31
  pop cx
  loop line
  mov si, 320
write:
  mov ah, 40h
  mov bx, 1
  mov cx, 32768
  mov dx, buffer
  int 21h
  dec si
  jnz write
  mov ax, 4C00h
  int 21h
buffer:
