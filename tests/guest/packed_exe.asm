; output: PACKED.EXE
; A program packed by a small EXE packer of our own, of EXEPACK's kind: the image is a
; run-length packed program followed by a packed-file loader whose variables end in "RB"
; right before its entry point. The loader copies the packed data and itself above the
; unpacked program's end and unpacks from there downwards. It addresses the bytes behind a
; pointer as the segment 0FFF0h bytes below with an offset of 0FFF0h and more, which wraps
; round past 1 MiB when the data lies in the first 64 KiB: right on a PC with A20 off, the
; high memory area with A20 on, where it finds no valid record and says the file is corrupt.
; Unpacked, the program checks its 24 KiB filled part and says so.
FILL_BYTES equ 6000h
DEST_BYTES equ inner_end - packed_start + FILL_BYTES
DEST_PARAS equ (DEST_BYTES + 15) / 16
PACKED_PARAS equ (packed_end - packed_start) / 16
STUB_PARAS equ (stub_end - stub_start) / 16
FILE_BYTES equ HEADER_BYTES + (PACKED_PARAS + STUB_PARAS) * 16

header_start:
  db 'MZ'
  dw FILE_BYTES % 512
  dw (FILE_BYTES + 511) / 512
  dw 0                          ; relocations
  dw HEADER_BYTES / 16          ; header paragraphs
  dw DEST_PARAS + 30h           ; minimum allocation: the unpacked program, the copy, a stack
  dw 0FFFFh                     ; maximum allocation
  dw DEST_PARAS + PACKED_PARAS + STUB_PARAS ; SS: above the copy
  dw 100h                       ; SP
  dw 0                          ; checksum
  dw start - stub_start         ; IP: the loader's entry
  dw PACKED_PARAS               ; CS: the loader's segment
  dw 1Ch
  dw 0
  align 16, db 0
HEADER_BYTES equ $ - header_start

; The packed program: records read from the end backwards, each a command byte (B0h fill,
; B2h copy; bit 0 marks the last record) below which lie the count word and then the fill
; byte or the bytes to copy. The program's code is its first bytes, so its offsets are its
; place in the unpacked image.
section packed vstart=0 follows=.text
packed_start:
%include "dos.inc"
inner_start:
  push cs
  pop ds
  println 'unpacked program runs'
  push cs
  pop es
  mov di, inner_end - packed_start
  mov cx, FILL_BYTES
  mov al, 0E5h
  repe scasb
  jne .bad
  println 'filled part of 24576 bytes intact'
  exit 0
.bad:
  println 'filled part damaged'
  exit 1
  dos_helpers
inner_end:
  dw inner_end - packed_start
  db 0B3h                       ; copy the code, last record
  db 0E5h
  dw FILL_BYTES
  db 0B0h                       ; fill
  align 16, db 0FFh
packed_end:

section stub vstart=0 follows=packed align=16
stub_start:
real_ip: dw inner_start - packed_start
real_cs: dw 0
mem_start: dw 0
loader_size: dw stub_end - stub_start
real_sp: dw 200h
real_ss: dw DEST_PARAS
dest_len: dw DEST_PARAS
skip_len: dw 1
%ifdef UNMARKED
signature: db 'XX'
%else
signature: db 'RB'
%endif
start:
  mov ax, es
  add ax, 10h
  mov [cs:mem_start], ax
  ; Copy the packed data and the loader above the unpacked program's end, from the top
  ; down, as the two places may overlap.
  mov ds, ax
  mov bx, ax
  add bx, DEST_PARAS
  mov es, bx
  mov cx, (PACKED_PARAS + STUB_PARAS) * 16
  mov si, cx
  dec si
  mov di, si
  std
  rep movsb
  cld
  add bx, PACKED_PARAS
  push bx
  mov ax, moved - stub_start
  push ax
  retf

moved:
  ; The last byte of the packed data (below this copy of the loader) and the last byte
  ; of the unpacked program, as linear addresses.
  mov ax, cs
  xor bx, bx
  call linear
  sub ax, 1
  sbb dx, 0
  mov [cs:source], ax
  mov [cs:source + 2], dx
  mov ax, [cs:mem_start]
  mov bx, DEST_BYTES - 1
  call linear
  mov [cs:target], ax
  mov [cs:target + 2], dx
  call pointers
  std
.padding:
  lodsb
  cmp al, 0FFh
  je .padding
.record:
  mov bl, al
  lodsb
  mov ch, al
  lodsb
  mov cl, al
  mov al, bl
  and al, 0FEh
  cmp al, 0B0h
  je .fill
  cmp al, 0B2h
  jne corrupt
  rep movsb
  jmp .next
.fill:
  lodsb
  rep stosb
.next:
  test bl, 1
  jnz unpacked
  ; Where the pointers now are, as linear addresses, then addressed afresh.
  mov ax, ds
  mov bx, si
  call linear
  mov [cs:source], ax
  mov [cs:source + 2], dx
  mov ax, es
  mov bx, di
  call linear
  mov [cs:target], ax
  mov [cs:target + 2], dx
  call pointers
  lodsb
  jmp .record

unpacked:
  cld
  mov ax, [cs:mem_start]
  mov dx, ax
  sub dx, 10h
  mov bx, ax
  add bx, [cs:real_ss]
  add ax, [cs:real_cs]
  cli
  mov ss, bx
  mov sp, [cs:real_sp]
  sti
  push ax
  push word [cs:real_ip]
  mov ds, dx
  mov es, dx
  retf

corrupt:
  cld
  push cs
  pop ds
  mov dx, corrupt_text - stub_start
  mov ah, 09h
  int 21h
  mov ax, 4CFFh
  int 21h

; DX:AX = AX * 16 + BX, the linear address of AX:BX within the first MiB.
linear:
  xor dx, dx
  push cx
  mov cx, 4
.shift:
  shl ax, 1
  rcl dx, 1
  loop .shift
  pop cx
  add ax, bx
  adc dx, 0
  and dx, 0Fh
  ret

; DS:SI and ES:DI for the linear addresses in source and target.
pointers:
  mov ax, [cs:source]
  mov dx, [cs:source + 2]
  call segment_below
  mov ds, ax
  mov si, bx
  mov ax, [cs:target]
  mov dx, [cs:target + 2]
  call segment_below
  mov es, ax
  mov di, bx
  ret

; For the linear address DX:AX: AX = the segment 0FFF0h bytes below its paragraph, BX =
; the offset that reaches it from there (0FFF0h and its low four bits).
segment_below:
  mov bx, ax
  and bx, 0Fh
  add bx, 0FFF0h
  push cx
  mov cx, 4
.shift:
  shr dx, 1
  rcr ax, 1
  loop .shift
  pop cx
  sub ax, 0FFFh
  ret

source: dd 0
target: dd 0
corrupt_text: db 'Packed file is corrupt', 13, 10, '$'
  align 16, db 0
stub_end:
