; output: COPY.COM
; COPY.COM SRC DST: copies a file with 32 KiB reads and writes; exit code 0, or 1 when
; the source cannot be opened or the copy cannot be created, 2 on a read or write error.
org 100h
BUFFER equ 1000h
CHUNK equ 8000h
  mov bl, [80h]
  xor bh, bh
  mov byte [81h + bx], 0
  mov si, 81h
  call skip
  mov [src], si
  call word_end
  call skip
  mov [dst], si
  call word_end
  mov ax, 3D00h
  mov dx, [src]
  int 21h
  jc fail1
  mov [in_h], ax
  mov ah, 3Ch
  xor cx, cx
  mov dx, [dst]
  int 21h
  jc fail1
  mov [out_h], ax
.loop:
  mov ah, 3Fh
  mov bx, [in_h]
  mov cx, CHUNK
  mov dx, BUFFER
  int 21h
  jc fail2
  test ax, ax
  jz .done
  mov cx, ax
  mov ah, 40h
  mov bx, [out_h]
  mov dx, BUFFER
  int 21h
  jc fail2
  cmp ax, cx
  jne fail2
  jmp .loop
.done:
  mov ah, 3Eh
  mov bx, [out_h]
  int 21h
  mov ah, 3Eh
  mov bx, [in_h]
  int 21h
  mov ax, 4C00h
  int 21h
fail1:
  mov ax, 4C01h
  int 21h
fail2:
  mov ax, 4C02h
  int 21h
skip:
  cmp byte [si], ' '
  jne .r
  inc si
  jmp skip
.r:
  ret
word_end:
  cmp byte [si], 0
  je .r
  cmp byte [si], ' '
  je .cut
  inc si
  jmp word_end
.cut:
  mov byte [si], 0
  inc si
.r:
  ret
src: dw 0
dst: dw 0
in_h: dw 0
out_h: dw 0
