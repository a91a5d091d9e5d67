; output: UNREAL.COM
; "Unreal mode": reaches extended memory from real mode with 32-bit offsets. Locks a block
; of extended memory through XMS and first tries a 32-bit offset beyond FFFFh from real
; mode as it starts (a 386 raises exception 13 for it; the program catches it). Then it
; switches to protected mode only to load FS and GS with a 4 GiB data segment, switches
; back and loads them with 0 in real mode, which leaves their 4 GiB limits as the CPU
; keeps them. Through FS it writes 4 KiB at the block's physical address, reads them back
; through GS, and fetches them once more with an XMS move to see that they are the
; block's bytes.
%include "dos.inc"
org 100h
cpu 386

CODE16 equ 08h  ; base: this program, 64 KiB
FLAT equ 10h    ; base 0, 4 GiB
DATA16 equ 18h  ; base: this program, 64 KiB

%macro xms 1
  mov ah, %1
  call far [xms_entry]
%endmacro

start:
  mov [program_segment], cs
  mov ax, 4300h
  int 2Fh
  cmp al, 80h
  je .have_xms
  println 'no XMS driver'
  exit 1
.have_xms:
  mov ax, 4310h
  int 2Fh
  mov [xms_entry], bx
  mov [xms_entry + 2], es
  push cs
  pop es
  xms 03h
  cmp ax, 1
  jne fail
  mov dx, 64
  xms 09h
  cmp ax, 1
  jne fail
  mov [xms_handle], dx
  xms 0Ch
  cmp ax, 1
  jne fail
  mov [block], bx
  mov [block + 2], dx
  print 'XMS block locked at '
  mov ax, dx
  print_hex16
  mov ax, bx
  print_hex16
  println ''

  ; Before: FS as real mode loads it, limit FFFFh.
  mov ax, 350Dh
  int 21h
  mov [old_13], bx
  mov [old_13 + 2], es
  push cs
  pop es
  mov dx, catch_13
  mov ax, 250Dh
  int 21h
  xor ax, ax
  mov fs, ax
  mov esi, [block]
  mov byte [caught], 0
  mov eax, [fs:esi]  ; 5 bytes: 64 66 67 8B 06
  print 'real mode, 32-bit offset beyond FFFFh: '
  cmp byte [caught], 0
  je .ran
  println 'exception 13'
  jmp .switch
.ran:
  println 'no exception'

.switch:
  movzx eax, word [program_segment]
  shl eax, 4
  mov [gdt + CODE16 + 2], ax
  mov [gdt + DATA16 + 2], ax
  shr eax, 16
  mov [gdt + CODE16 + 4], al
  mov [gdt + DATA16 + 4], al
  movzx eax, word [program_segment]
  shl eax, 4
  add eax, gdt
  mov [gdtr + 2], eax
  cli
  lgdt [gdtr]
  mov eax, cr0
  or al, 1
  mov cr0, eax
  jmp CODE16:.protected
.protected:
  mov ax, FLAT
  mov fs, ax
  mov gs, ax
  mov ax, DATA16
  mov ds, ax
  mov eax, cr0
  and al, 0FEh
  mov cr0, eax
  push word [cs:program_segment]
  push word .real
  retf
.real:
  mov ax, cs
  mov ds, ax
  xor ax, ax
  mov fs, ax
  mov gs, ax
  sti
  print 'back in real mode: CR0 PE='
  mov eax, cr0
  and ax, 1
  print_hex16
  println ''

  ; 1024 dwords through FS, read back through GS.
  mov esi, [block]
  xor ecx, ecx
.write:
  mov eax, ecx
  imul eax, eax, 9E3779B1h
  mov [fs:esi + ecx * 4], eax
  inc ecx
  cmp ecx, 1024
  jb .write
  xor ecx, ecx
  xor edx, edx
.read:
  mov eax, ecx
  imul eax, eax, 9E3779B1h
  cmp [gs:esi + ecx * 4], eax
  je .same
  inc edx
.same:
  inc ecx
  cmp ecx, 1024
  jb .read
  print 'unreal mode, 4096 bytes written through FS and read through GS: '
  mov ax, dx
  print_dec16
  println ' differ'
  print '  the dword at offset 4: '
  mov eax, [gs:esi + 4]
  push eax
  shr eax, 16
  print_hex16
  pop eax
  print_hex16
  println ''

  ; The block's first 16 bytes as XMS moves them.
  mov dword [move], 16
  mov ax, [xms_handle]
  mov [move + 4], ax
  mov dword [move + 6], 0
  mov word [move + 10], 0
  mov word [move + 12], moved
  mov [move + 14], cs
  mov si, move
  xms 0Bh
  cmp ax, 1
  jne fail
  mov esi, [block]
  xor ecx, ecx
  xor dx, dx
.compare:
  mov eax, [fs:esi + ecx * 4]
  cmp eax, [moved + ecx * 4]
  je .equal
  inc dx
.equal:
  inc ecx
  cmp ecx, 4
  jb .compare
  print 'XMS move of the block, first 16 bytes: '
  mov ax, dx
  print_dec16
  println ' dwords differ'

  push ds
  lds dx, [old_13]
  mov ax, 250Dh
  int 21h
  pop ds
  mov dx, [xms_handle]
  xms 0Dh
  mov dx, [xms_handle]
  xms 0Ah
  exit 0

fail:
  println 'XMS call failed'
  exit 1

; Exception 13 from the access above: noted, and the instruction skipped.
catch_13:
  push bp
  mov bp, sp
  add word [bp + 2], 5
  mov byte [cs:caught], 1
  pop bp
  iret

  dos_helpers

align 8
gdt:
  dq 0
  dw 0FFFFh, 0  ; CODE16
  db 0, 9Ah, 0, 0
  dw 0FFFFh, 0  ; FLAT
  db 0, 92h, 8Fh, 0
  dw 0FFFFh, 0  ; DATA16
  db 0, 92h, 0, 0
gdt_end:
gdtr:
  dw gdt_end - gdt - 1
  dd 0
xms_entry: dd 0
xms_handle: dw 0
program_segment: dw 0
block: dd 0
old_13: dd 0
caught: db 0
move: times 16 db 0
moved: times 16 db 0
