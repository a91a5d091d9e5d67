; output: SMALL.EXE
; An EXE that asks for little memory (maximum allocation 40h paragraphs) and prints the
; segment of its PSP and the size of its block, so that where DOS loaded it shows.
IMAGE_BYTES equ image_end - image_start
FILE_BYTES equ HEADER_BYTES + IMAGE_BYTES

header_start:
  db 'MZ'
  dw FILE_BYTES % 512
  dw (FILE_BYTES + 511) / 512
  dw 0                      ; relocations
  dw HEADER_BYTES / 16      ; header paragraphs
  dw 20h                    ; minimum allocation
  dw 40h                    ; maximum allocation
  dw 0                      ; SS relative to the load segment
  dw 200h                   ; SP
  dw 0                      ; checksum
  dw start - image_start    ; IP
  dw 0                      ; CS relative to the load segment
  dw 1Ch
  dw 0
  align 16, db 0
HEADER_BYTES equ $ - header_start

section image vstart=0
image_start:
start:
  push cs
  pop ds
  mov dx, text - image_start
  mov ah, 09h
  int 21h
  mov ax, es
  call hex
  mov dx, bytes_text - image_start
  mov ah, 09h
  int 21h
  mov ax, es
  dec ax
  mov es, ax
  mov ax, [es:3]
  call hex
  mov dx, line_end - image_start
  mov ah, 09h
  int 21h
  mov ax, 4C00h
  int 21h

; Prints AX in hex.
hex:
  mov cx, 4
.digit:
  rol ax, 1
  rol ax, 1
  rol ax, 1
  rol ax, 1
  push ax
  and al, 0Fh
  add al, '0'
  cmp al, '9'
  jbe .put
  add al, 7
.put:
  mov dl, al
  mov ah, 02h
  int 21h
  pop ax
  loop .digit
  ret

text: db 'loaded at $'
bytes_text: db ', block paragraphs $'
line_end: db 13, 10, '$'
image_end:
