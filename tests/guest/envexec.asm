; output: ENVEXEC.COM
; Starts Z:\COMMAND.COM with this program's command tail and an environment of its own:
; the lines of ENV.TXT in the current directory (CR dropped, each LF ends a string). Ends
; with the child's return code, or 255 when ENV.TXT or the EXEC fails.
%include "dos.inc"
org 100h
  mov sp, stack_top
  mov bx, (program_end - $$ + 100h + 15) / 16
  mov ah, 4Ah
  int 21h
  ; The environment block: 2 KiB.
  mov bx, 80h
  mov ah, 48h
  int 21h
  jc failed
  mov [block], ax
  mov ax, 3D00h
  mov dx, env_name
  int 21h
  jc failed
  mov bx, ax
  mov dx, text
  mov cx, 2000
  mov ah, 3Fh
  int 21h
  jc failed
  mov cx, ax
  mov ah, 3Eh
  int 21h
  ; Copy the lines as strings into the block, then the empty string that ends the list.
  mov si, text
  mov es, [block]
  xor di, di
.byte:
  jcxz .end
  lodsb
  dec cx
  cmp al, 0Dh
  je .byte
  cmp al, 0Ah
  jne .store
  xor al, al
.store:
  stosb
  jmp .byte
.end:
  xor ax, ax
  stosw
  push cs
  pop es
  mov [block + 4], cs
  mov [block + 8], cs
  mov [block + 12], cs
  mov dx, comspec
  mov bx, block
  mov ax, 4B00h
  int 21h
  jc failed
  mov ah, 4Dh
  int 21h
  mov ah, 4Ch
  int 21h
failed:
  exit 255

block:
  dw 0           ; environment segment
  dw 80h, 0      ; command tail: ours
  dw fcb, 0      ; FCB 1
  dw fcb, 0      ; FCB 2
fcb: db 0, '           ', 0, 0, 0, 0
comspec: db 'Z:\COMMAND.COM', 0
env_name: db 'ENV.TXT', 0
text: times 2000 db 0
  times 256 db 0
stack_top:
program_end:
