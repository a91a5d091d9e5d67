; output: RELOC.EXE
; An EXE with two segment relocations and its own stack segment: it prints from its data
; segment and checks that the relocated code segment value equals CS.
IMAGE_BYTES equ image_end - image_start
FILE_BYTES equ HEADER_BYTES + IMAGE_BYTES

header_start:
  db 'MZ'
  dw FILE_BYTES % 512
  dw (FILE_BYTES + 511) / 512
  dw 2                      ; relocations
  dw HEADER_BYTES / 16      ; header paragraphs
  dw 20h                    ; minimum allocation: room for the stack segment
  dw 0FFFFh                 ; maximum allocation
  dw STACK_PARA             ; SS relative to the load segment
  dw 100h                   ; SP
  dw 0                      ; checksum
  dw start - image_start    ; IP
  dw 0                      ; CS relative to the load segment
  dw relocations - header_start
  dw 0
relocations:
  dw fix_data + 1 - image_start, 0
  dw fix_code + 1 - image_start, 0
  align 16, db 0
HEADER_BYTES equ $ - header_start

section image vstart=0
image_start:
start:
fix_data:
  mov ax, DATA_PARA
  mov ds, ax
  mov dx, msg - data_start
  mov ah, 09h
  int 21h
fix_code:
  mov bx, 0
  mov ax, cs
  cmp ax, bx
  jne .bad
  mov ax, ss
  sub ax, bx
  cmp ax, STACK_PARA
  jne .bad
  mov dx, ok - data_start
  mov ah, 09h
  int 21h
  mov ax, 4C03h
  int 21h
.bad:
  mov dx, bad - data_start
  mov ah, 09h
  int 21h
  mov ax, 4C01h
  int 21h
  align 16, db 0
data_start:
DATA_PARA equ (data_start - image_start) / 16
msg db 'EXE data segment reached', 13, 10, '$'
ok db 'relocations and stack OK', 13, 10, '$'
bad db 'relocation wrong', 13, 10, '$'
  align 16, db 0
image_end:
STACK_PARA equ (image_end - image_start) / 16
