; output: CHAIN.COM
; What a program sees of memory while it runs: its own block, the memory chain with upper
; memory linked (each block's owner marked when it is this program or its parent), the
; bytes of conventional memory its parent holds (blocks and their MCBs), and how many XMS
; handles are free. The tail "tsr" makes it stay resident (16 paragraphs) after printing.
%include "dos.inc"
org 100h
  cpu 386
  mov ax, [2Ch]
  mov [env], ax
  mov ax, [16h]
  mov [parent], ax
  print 'own block '
  mov ax, cs
  print_hex16
  print ' bytes '
  mov ax, cs
  dec ax
  mov es, ax
  mov ax, [es:3]
  call print_paragraphs
  println ''
  ; The chain, upper memory linked for the walk.
  mov ax, 5802h
  int 21h
  mov [linked], al
  mov ax, 5803h
  mov bx, 1
  int 21h
  mov ah, 52h
  int 21h
  mov ax, [es:bx - 2]
.walk:
  mov es, ax
  mov [mcb], ax
  print_hex16
  mov dl, ' '
  mov ah, 02h
  int 21h
  mov dl, [es:0]
  int 21h
  print ' size '
  mov ax, [es:3]
  print_hex16
  mov ax, [es:1]
  mov bx, cs
  cmp ax, bx
  jne .not_mine
  print ' this program'
  jmp .counted
.not_mine:
  cmp ax, [parent]
  jne .not_parent
  print ' parent'
  cmp word [mcb], 0A000h
  jae .counted
  mov ax, [es:3]
  inc ax
  add [parent_low], ax
  jmp .counted
.not_parent:
  test ax, ax
  jnz .owned
  print ' free'
  jmp .counted
.owned:
  print ' owner '
  print_hex16
.counted:
  println ''
  cmp byte [es:0], 'Z'
  je .walked
  mov ax, [mcb]
  add ax, [es:3]
  inc ax
  jmp .walk
.walked:
  mov ax, 5803h
  mov bl, [linked]
  xor bh, bh
  int 21h
  print 'parent in conventional memory: '
  mov ax, [parent_low]
  call print_paragraphs
  println ' bytes'
  ; Free extended memory.
  mov ax, 4300h
  int 2Fh
  cmp al, 80h
  jne .no_xms
  mov ax, 4310h
  int 2Fh
  mov [xms], bx
  mov [xms + 2], es
  ; The handles in use show as fewer free ones: one block of its own to ask about.
  mov ah, 09h
  mov dx, 1
  call far [xms]
  mov [handle], dx
  mov ah, 0Eh
  call far [xms]
  push bx
  mov ah, 0Ah
  mov dx, [handle]
  call far [xms]
  print "free XMS handles besides this program's: "
  pop ax
  xor ah, ah
  print_dec16
  println ''
  jmp .tail
.no_xms:
  println 'no XMS driver'
.tail:
  cmp byte [80h], 0
  je .end
  mov ax, 3100h
  mov dx, 16
  int 21h
.end:
  exit 0

; Prints AX paragraphs as a decimal byte count (32 bits).
print_paragraphs:
  movzx eax, ax
  shl eax, 4
  xor cx, cx
  mov ebx, 10
.div:
  xor edx, edx
  div ebx
  push dx
  inc cx
  test eax, eax
  jnz .div
.put:
  pop dx
  add dl, '0'
  mov ah, 02h
  int 21h
  loop .put
  ret

env: dw 0
parent: dw 0
mcb: dw 0
parent_low: dw 0
linked: db 0
xms: dd 0
handle: dw 0
  dos_helpers
