; output: TOPEXE.EXE
; An EXE whose header asks for no memory beyond its image (minimum and maximum allocation
; 0), as programs linked to be loaded high are: it prints whether its image ends where its
; block ends (PSP:02h) and how much room lies between its PSP and its image, which such a
; program takes as its work space.
IMAGE_BYTES equ image_end - image_start
FILE_BYTES equ HEADER_BYTES + IMAGE_BYTES

header_start:
  db 'MZ'
  dw FILE_BYTES % 512
  dw (FILE_BYTES + 511) / 512
  dw 0                      ; relocations
  dw HEADER_BYTES / 16      ; header paragraphs
  dw 0                      ; minimum allocation
  dw 0                      ; maximum allocation
  dw 0                      ; SS relative to the load segment
  dw stack_top - image_start ; SP
  dw 0                      ; checksum
  dw start - image_start    ; IP
  dw 0                      ; CS relative to the load segment
  dw 1Ch
  dw 0
  align 16, db 0
HEADER_BYTES equ $ - header_start
LOADED_PARAGRAPHS equ ((FILE_BYTES + 511) / 512 * 512 - HEADER_BYTES + 15) / 16

section image vstart=0
image_start:
%include "dos.inc"
start:
  push cs
  pop ds
  mov ax, cs
  add ax, LOADED_PARAGRAPHS
  cmp ax, [es:PSP_MEMORY_TOP]
  jne .not_top
  println 'image at the top of the block'
  jmp .room
.not_top:
  println 'image not at the top of the block'
.room:
  ; Work space: from behind the PSP up to the image, in paragraphs.
  mov ax, cs
  mov bx, es
  add bx, 10h
  sub ax, bx
  cmp ax, 1000h
  jb .little
  println 'work space below the image: more than 64 KiB'
  exit 0
.little:
  println 'work space below the image: less than 64 KiB'
  exit 1

  dos_helpers
  align 2, db 0
  times 128 db 0
stack_top:
image_end:
