; output: WRITE437.COM
; Writes 10 MiB of code-page 437 text to standard output through INT 21h 40h: 320 writes
; of a 32 KiB buffer of 512 lines, each 62 characters and CR LF, where every other
; character is a byte of 80h-FFh (accents, box drawing, Greek), so that the host text
; conversion has work on each line.
org 100h
  mov di, buffer
  mov cx, 512
  xor bl, bl
line:
  push cx
  mov cx, 31
  mov al, 'A'
  add al, bl
  mov ah, 80h
  add ah, bl
fill:
  stosb
  xchg al, ah
  stosb
  xchg al, ah
  inc al
  cmp al, 'z' + 1
  jb .ascii_ok
  mov al, 'A'
.ascii_ok:
  add ah, 3
  cmp ah, 80h
  jae .high_ok
  mov ah, 80h
.high_ok:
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
