; output: MEMWALK.COM
; Walks the MCB chain from the list of lists and prints each block, then allocates with
; first, best and last fit around two holes and prints where each allocation landed.
%include "dos.inc"
org 100h
  mov sp, 1000h
  mov bx, 100h
  mov ah, 4Ah
  int 21h
  call walk
  ; Two holes of 40h and 20h paragraphs, fenced by used blocks (of two paragraphs, so that
  ; a fence does not go into a smaller free block further down).
  mov bx, 40h
  call alloc
  mov [hole1], ax
  mov bx, 2
  call alloc
  mov bx, 20h
  call alloc
  mov [hole2], ax
  mov bx, 2
  call alloc
  mov es, [hole1]
  mov ah, 49h
  int 21h
  mov es, [hole2]
  mov ah, 49h
  int 21h
  ; First fit takes the first hole, best fit the smaller one, last fit the top of memory.
  xor bx, bx
  call try_strategy
  mov bx, 1
  call try_strategy
  mov bx, 2
  call try_strategy
  mov ax, 5800h
  int 21h
  print 'strategy now '
  print_dec16
  println ''
  ; An invalid strategy is refused.
  mov ax, 5801h
  mov bx, 7
  int 21h
  jnc .accepted
  print 'strategy 7 refused, error '
  print_dec16
  println ''
.accepted:
  ; Asking for too much reports the largest block.
  mov bx, 0FFFFh
  mov ah, 48h
  int 21h
  jnc .odd
  print 'too much: error '
  print_dec16
  print ', largest '
  mov ax, bx
  print_hex16
  println ''
.odd:
  exit 0

; Sets strategy BX, allocates 10h paragraphs, prints the segment relative to the holes.
try_strategy:
  push bx
  mov ax, 5801h
  int 21h
  pop ax
  print 'fit '
  print_dec16
  print ': '
  mov bx, 10h
  call alloc
  mov es, ax
  cmp ax, [hole1]
  jne .not1
  println 'first hole'
  jmp .free
.not1:
  cmp ax, [hole2]
  jne .not2
  println 'second hole'
  jmp .free
.not2:
  print_hex16
  println ''
.free:
  mov ah, 49h
  int 21h
  mov ax, 5801h
  xor bx, bx
  int 21h
  ret

alloc:
  mov ah, 48h
  int 21h
  jnc .ok
  println 'allocation failed'
  exit 1
.ok:
  ret

walk:
  mov ah, 52h
  int 21h
  mov ax, [es:bx - 2]
.block:
  mov es, ax
  print_hex16
  print ' '
  mov dl, [es:MCB_TYPE]
  mov ah, 02h
  int 21h
  print ' owner '
  mov ax, [es:MCB_OWNER]
  print_hex16
  print ' size '
  mov ax, [es:MCB_SIZE]
  print_hex16
  print ' '
  mov si, MCB_NAME
.name:
  mov dl, [es:si]
  cmp dl, ' '
  jb .named
  mov ah, 02h
  int 21h
  inc si
  cmp si, MCB_NAME + MCB_NAME_LENGTH
  jb .name
.named:
  println ''
  cmp byte [es:MCB_TYPE], MCB_TYPE_LAST
  je .end
  mov ax, es
  add ax, [es:MCB_SIZE]
  inc ax
  jmp .block
.end:
  ret

  dos_helpers
hole1 dw 0
hole2 dw 0
