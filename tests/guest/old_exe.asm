; output: OLDEXE.EXE
; An EXE with the header of an old linker: 4 in the bytes-in-last-page word for a full last
; page, a file not padded to that page, a header of three paragraphs (not a multiple of 32 bytes), an odd checksum and
; no maximum allocation. Its data segment lies past what the last-page word would let in;
; a relocation points into the zeroed part of the last page, whose word it reads back.
IMAGE_BYTES equ image_end - image_start
FILE_BYTES equ HEADER_BYTES + IMAGE_BYTES

header_start:
  db 'MZ'
  dw 4                      ; bytes in the last page: an old linker's full page
  dw (FILE_BYTES + 511) / 512
  dw 2                      ; relocations
  dw HEADER_BYTES / 16      ; header paragraphs
  dw 20h                    ; minimum allocation: the stack
  dw 0                      ; maximum allocation
  dw 0                      ; SS relative to the load segment
  dw LOADED_BYTES + 1F0h    ; SP, in the minimum allocation
  dw 1235h                  ; checksum
  dw start - image_start    ; IP
  dw 0                      ; CS relative to the load segment
  dw relocations - header_start
  dw 0
relocations:
  dw fix_data + 1 - image_start, 0
  dw PAST_FILE, 0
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
  ; The word past the file's end was zero; relocated, it is the load segment.
  mov ax, es
  add ax, 10h
  cmp [cs:PAST_FILE], ax
  jne .bad
  mov dx, reloc_ok - data_start
  mov ah, 09h
  int 21h
  mov ax, 4C00h
  int 21h
.bad:
  mov ax, 4C01h
  int 21h
  times 500 db 90h
  align 16, db 0
data_start:
DATA_PARA equ (data_start - image_start) / 16
msg: db 'old-style EXE loaded', 13, 10, '$'
reloc_ok: db 'relocation past the file ok', 13, 10, '$'
image_end:
PAST_FILE equ image_end - image_start + 2
LOADED_BYTES equ (FILE_BYTES + 511) / 512 * 512 - HEADER_BYTES
