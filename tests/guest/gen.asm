; output: GEN.COM
; A generator: writes as many KiB of text to standard output as the first number of its
; command tail says (lines of 64 characters: a-z, 0-9, A-Z, CR, LF), in writes of
; 32 KiB. Ends with return code 0, or 1 when a write fails.
%include "dos.inc"
org 100h
BLOCK_KIB equ 32
  tail_number
  mov [remaining], ax
  ; Fill the block with lines once.
  mov di, block
  mov cx, BLOCK_KIB * 1024 / 64
.line:
  push cx
  mov cx, 62
  mov al, 'a'
.char:
  stosb
  inc al
  cmp al, 'z' + 1
  jne .digits
  mov al, '0'
.digits:
  cmp al, '9' + 1
  jne .next
  mov al, 'A'
.next:
  loop .char
  mov ax, 0A0Dh
  stosw
  pop cx
  loop .line
write:
  mov cx, [remaining]
  or cx, cx
  jz done
  cmp cx, BLOCK_KIB
  jbe .size
  mov cx, BLOCK_KIB
.size:
  sub [remaining], cx
  shl cx, 10                 ; KiB to bytes (32 KiB at most fits)
  mov bx, 1
  mov dx, block
  mov ah, 40h
  int 21h
  jc failed
  jmp write
done:
  exit 0
failed:
  exit 1
remaining: dw 0
  dos_helpers
block:
