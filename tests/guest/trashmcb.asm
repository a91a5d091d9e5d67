; output: TRASHMCB.COM
; Memory calls on a damaged MCB chain answer error 7 (memory control blocks destroyed):
; 49h on a block whose MCB size is trashed, 5803h and 48h on a chain with one MCB trashed
; further on. Each damage is mended before the next call.
%include "dos.inc"

org 100h
  keep_4k
  mov bx, 10h
  mov ah, 48h
  int 21h
  mov [first], ax
  mov bx, 10h
  mov ah, 48h
  int 21h
  mov [second], ax
  ; The first block's size points into the middle of nowhere.
  mov ax, [first]
  dec ax
  mov es, ax
  mov ax, [es:3]
  mov [saved], ax
  mov word [es:3], 1234h
  mov es, [first]
  mov ah, 49h
  int 21h
  report_result 'free with its size trashed: '
  mov ax, [first]
  dec ax
  mov es, ax
  mov ax, [saved]
  mov [es:3], ax
  ; The second block's MCB loses its signature.
  mov ax, [second]
  dec ax
  mov es, ax
  mov byte [es:0], 'X'
  mov bx, 1
  mov ax, 5803h
  int 21h
  report_result 'link upper memory with a later MCB trashed: '
  mov bx, 10h
  mov ah, 48h
  int 21h
  report_result 'allocate with a later MCB trashed: '
  mov ax, [second]
  dec ax
  mov es, ax
  mov byte [es:0], 'M'
  mov es, [first]
  mov ah, 49h
  int 21h
  report_result 'free after mending: '
  mov es, [second]
  mov ah, 49h
  int 21h
  report_result 'free the other: '
  exit 0

  dos_helpers
first dw 0
second dw 0
saved dw 0
