; output: XMSPHYS.COM
; Shows that XMS blocks are guest memory at the physical address their lock returns: writes
; a pattern into a block with an XMS move, reads the block's physical bytes back with the
; BIOS block move (INT 15h 87h) from the locked address, writes through the BIOS into the
; block and reads that back with XMS. Then prints what INT 15h reports about memory: 88h,
; E801h and each entry of the E820h map.
%include "dos.inc"
org 100h
cpu 386

%macro xms 1
  mov ah, %1
  call far [entry]
%endmacro

; carry_result 'label' : prints the label and whether the call before it set CF (AX kept).
%macro carry_result 1
  pushf
  print %1
  popf
  call report_carry
%endmacro

start:
  mov [cs_value], cs
  mov ax, 4300h
  int 2Fh
  cmp al, 80h
  je .have_driver
  println 'no XMS driver'
  jmp memory_size
.have_driver:
  mov ax, 4310h
  int 2Fh
  mov [entry], bx
  mov [entry + 2], es
  push cs
  pop es

  mov dx, 64
  xms 09h
  print 'allocate 64K: '
  call report
  mov [handle], dx
  mov dx, [handle]
  xms 0Ch
  print 'lock: '
  call report
  mov [physical], bx
  mov [physical + 2], dx
  print '  physical address '
  mov ax, dx
  print_hex16
  mov ax, bx
  print_hex16
  println ''

  ; A pattern in pattern, into the block at offset 100h through XMS.
  mov di, pattern
  mov cx, 512
  mov al, 11h
.fill:
  stosb
  add al, 53
  loop .fill
  mov dword [move], 512
  mov word [move + 4], 0
  mov word [move + 6], pattern
  mov word [move + 8], cs
  mov ax, [handle]
  mov [move + 10], ax
  mov dword [move + 12], 100h
  mov si, move
  xms 0Bh
  print 'XMS move into the block: '
  call report

  ; The BIOS block move from physical address + 100h into readback.
  mov eax, [physical]
  add eax, 100h
  call set_source
  call linear_of_readback
  call set_dest
  mov cx, 256
  call bios_move
  carry_result 'BIOS move from the locked address: '
  mov si, pattern
  mov di, readback
  mov cx, 512
  call compare

  ; Bytes written at physical address + 300h through the BIOS, read back through XMS.
  mov di, pattern
  mov cx, 512
  mov al, 0F0h
.fill2:
  stosb
  sub al, 7
  loop .fill2
  call linear_of_pattern
  call set_source
  mov eax, [physical]
  add eax, 300h
  call set_dest
  mov cx, 256
  call bios_move
  carry_result 'BIOS move to the locked address: '
  mov di, readback
  mov cx, 512
  xor al, al
  rep stosb
  mov dword [move], 512
  mov ax, [handle]
  mov [move + 4], ax
  mov dword [move + 6], 300h
  mov word [move + 10], 0
  mov word [move + 12], readback
  mov word [move + 14], cs
  mov si, move
  xms 0Bh
  print 'XMS move out of the block: '
  call report
  mov si, pattern
  mov di, readback
  mov cx, 512
  call compare

  ; A block move past the end of memory is refused.
  mov eax, 0FFFFFF00h
  call set_source
  mov cx, 256
  call bios_move
  carry_result 'BIOS move from beyond memory: '

  mov dx, [handle]
  xms 0Dh
  mov dx, [handle]
  xms 0Ah
  print 'unlock and free: '
  call report

memory_size:
  mov ah, 88h
  int 15h
  carry_result 'INT 15h 88h: '
  print '  extended KiB '
  print_dec16
  println ''
  mov ax, 0E801h
  int 15h
  carry_result 'INT 15h E801h: '
  print '  KiB below 16M '
  print_dec16
  print ', 64K blocks above '
  mov ax, bx
  print_dec16
  println ''

  ; The E820h map, entry by entry.
  xor ebx, ebx
.next_entry:
  mov eax, 0E820h
  mov edx, 534D4150h
  mov ecx, 24
  mov di, map_entry
  int 15h
  jc .map_failed
  cmp eax, 534D4150h
  jne .map_failed
  print 'E820h: base '
  mov ax, [map_entry + 2]
  print_hex16
  mov ax, [map_entry]
  print_hex16
  print ' length '
  mov ax, [map_entry + 10]
  print_hex16
  mov ax, [map_entry + 8]
  print_hex16
  print ' type '
  mov ax, [map_entry + 16]
  print_dec16
  print ' size '
  mov ax, cx
  print_dec16
  println ''
  test ebx, ebx
  jnz .next_entry
  jmp .bad_call
.map_failed:
  println 'E820h failed'
.bad_call:
  mov eax, 0E820h
  mov edx, 12345678h
  mov ecx, 24
  xor ebx, ebx
  mov di, map_entry
  int 15h
  carry_result 'E820h without SMAP: '
  exit 0

; The linear address of readback or pattern in EAX.
linear_of_readback:
  mov ax, readback
  jmp linear_of_ax
linear_of_pattern:
  mov ax, pattern
linear_of_ax:
  movzx eax, ax
  push ebx
  movzx ebx, word [cs_value]
  shl ebx, 4
  add eax, ebx
  pop ebx
  ret

; Puts EAX as the source or destination base of the block-move table.
set_source:
  mov [gdt + 10h + 2], ax
  shr eax, 16
  mov [gdt + 10h + 4], al
  mov [gdt + 10h + 7], ah
  ret
set_dest:
  mov [gdt + 18h + 2], ax
  shr eax, 16
  mov [gdt + 18h + 4], al
  mov [gdt + 18h + 7], ah
  ret

; INT 15h 87h with CX words and the table at ES:SI.
bios_move:
  mov si, gdt
  mov ah, 87h
  int 15h
  ret

report:
  print 'AX='
  print_hex16
  cmp ax, 1
  je .ok
  print ' BL='
  push ax
  mov al, bl
  xor ah, ah
  print_hex16
  pop ax
.ok:
  println ''
  ret

report_carry:
  jc .failed
  println 'ok'
  ret
.failed:
  push ax
  print 'failed AH='
  shr ax, 8
  print_hex16
  println ''
  pop ax
  ret

; Compares CX bytes at SI and DI.
compare:
  repe cmpsb
  jne .differ
  println '  contents match'
  ret
.differ:
  println '  contents differ'
  ret

  dos_helpers

entry: dd 0
handle: dw 0
physical: dd 0
cs_value: dw 0
move: times 16 db 0
map_entry: times 24 db 0
; The block-move table: six descriptors; the source's and destination's have a limit of
; FFFFh and access byte 93h.
gdt:
  times 16 db 0
  dw 0FFFFh, 0
  db 0, 93h, 0, 0
  dw 0FFFFh, 0
  db 0, 93h, 0, 0
  times 16 db 0
pattern: times 512 db 0
readback: times 512 db 0
