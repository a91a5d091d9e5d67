; output: CPMSMALL.EXE
; An EXE that asks for a small block (maximum allocation 40h paragraphs) and prints the
; size of its block and the target of the CP/M-style far call in its PSP: the offset word
; is the segment size its block offers, and the address still wraps round to linear C0h.
IMAGE_BYTES equ image_end - image_start
FILE_BYTES equ HEADER_BYTES + IMAGE_BYTES

header_start:
  db 'MZ'
  dw FILE_BYTES % 512
  dw (FILE_BYTES + 511) / 512
  dw 0                      ; relocations
  dw HEADER_BYTES / 16      ; header paragraphs
  dw 40h                    ; minimum allocation
  dw 40h                    ; maximum allocation
  dw 0                      ; SS relative to the load segment
  dw 400h                   ; SP
  dw 0                      ; checksum
  dw start - image_start    ; IP
  dw 0                      ; CS relative to the load segment
  dw 1Ch
  dw 0
  align 16, db 0
HEADER_BYTES equ $ - header_start

section image vstart=0
image_start:
%include "dos.inc"
start:
  push cs
  pop ds
  print 'block paragraphs '
  mov ax, es
  dec ax
  push es
  mov es, ax
  mov ax, [es:MCB_SIZE]
  pop es
  print_hex16
  print ', far call to '
  mov ax, [es:PSP_CPM_CALL_SEGMENT]
  print_hex16
  print ':'
  mov ax, [es:PSP_CPM_CALL_OFFSET]
  print_hex16
  println ''
  exit 0

  dos_helpers
image_end:
