; output: FINDALL.COM
; FINDALL.COM: walks a directory with find first/next (attribute 16h) over the pattern in
; its command tail and prints how many entries it found.
org 100h
  mov bl, [80h]
  xor bh, bh
  mov byte [81h + bx], 0
  mov dx, 81h
.skip:
  mov si, dx
  cmp byte [si], ' '
  jne .go
  inc dx
  jmp .skip
.go:
  mov ah, 1Ah
  push dx
  mov dx, dta
  int 21h
  pop dx
  xor bp, bp
  xor di, di
  mov ah, 4Eh
  mov cx, 16h
  int 21h
  jc .done
.next:
  add bp, 1
  adc di, 0
  mov ah, 4Fh
  int 21h
  jnc .next
.done:
  ; DI:BP in decimal.
  xor cx, cx
.div:
  mov bx, 10
  xor dx, dx
  mov ax, di
  div bx
  mov di, ax
  mov ax, bp
  div bx
  mov bp, ax
  push dx
  inc cx
  or ax, di
  jnz .div
.put:
  pop dx
  add dl, '0'
  mov ah, 02h
  int 21h
  loop .put
  mov dl, 13
  int 21h
  mov dl, 10
  int 21h
  mov ax, 4C00h
  int 21h
dta: times 43 db 0
