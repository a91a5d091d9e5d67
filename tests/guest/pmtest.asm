; output: PMTEST.COM
; Takes the steps a DOS extender takes on its own: enables A20 and locks a block of
; extended memory through XMS, builds a GDT and an IDT, switches to 32-bit protected mode,
; builds page tables in the block and turns paging on (the first MiB mapped to itself, the
; block at linear 80000000h, or at its own address when the command tail says IDENTITY),
; writes and reads through that mapping, calls INT 30h and INT 21h through its own IDT,
; takes a general protection fault (a selector beyond the GDT loaded into ES; the handler
; skips the instruction) and a page fault (the mapping's 17th page, not present; the
; handler reads CR2 and the error code, maps it onto the block's 17th page and returns,
; and the access is made again and reads what was put there through XMS), and counts
; timer interrupts (IRQ 0 through IDT vector 08h, where the BIOS put the interrupt
; controller) while it waits with HLT. After each step it goes back to real mode, prints
; what it saw through DOS and goes up again; it ends with the number of round trips as
; its exit code.
%include "dos.inc"
%include "pmode.inc"
org 100h
cpu 486

HIGH equ 80000000h  ; where the block is mapped unless the tail says IDENTITY
PATTERN equ 12345678h
MISSING_PAGE equ 10h  ; the block's page that the page-fault step touches, not present at first

%macro xms 1
  mov ah, %1
  call far [xms_entry]
%endmacro

bits 16
start:
  pm_start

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
  print 'XMS global enable A20: AX='
  print_hex16
  println ''
  cmp ax, 1
  jne fail

  ; 72 KiB, so that 17 pages of it start on a page boundary.
  mov dx, 72
  xms 09h
  cmp ax, 1
  jne fail
  mov [xms_handle], dx
  xms 0Ch
  cmp ax, 1
  jne fail
  mov [block_physical], bx
  mov [block_physical + 2], dx
  mov eax, [block_physical]
  add eax, 0FFFh
  and eax, 0FFFFF000h
  mov [tables], eax
  sub eax, [block_physical]
  mov [tables_offset], eax
  print 'XMS block locked at '
  print_hex32 block_physical
  print ', page tables at '
  print_hex32 tables
  println ''

  ; Where the block is mapped: 80000000h, or its own address with IDENTITY.
  mov dword [map_base], HIGH
  cmp byte [80h], 0
  je .mapped
  cmp dword [82h], 'IDEN'
  jne .mapped
  mov eax, [tables]
  mov [map_base], eax
.mapped:
  mov eax, [map_base]
  add eax, 3000h
  mov [map_data], eax
  mov eax, [map_base]
  add eax, MISSING_PAGE * 1000h
  mov [map_missing], eax

  call build_descriptors
  mov dword [cr0_bits], 1
  up pm_first
  print 'protected mode: CR0 PE='
  mov eax, [cr0_seen]
  and ax, 1
  print_hex16
  print ' PG='
  mov eax, [cr0_seen]
  shr eax, 31
  print_hex16
  print ', CS='
  mov ax, [cs_seen]
  print_hex16
  print ', 32-bit code: '
  print_hex32 wide_seen
  println ''

  mov dword [cr0_bits], 80000001h
  up pm_paging
  print 'paging on: CR0 PG='
  mov eax, [cr0_seen]
  shr eax, 31
  print_hex16
  print ', CR3='
  print_hex32 cr3_seen
  print ', read back at '
  print_hex32 map_data
  print ': '
  print_hex32 read_seen
  println ''
  ; What the mapping wrote must be in the block itself: an XMS move fetches it.
  mov dword [move], 4
  mov ax, [xms_handle]
  mov [move + 4], ax
  mov eax, [tables_offset]
  add eax, 3000h
  mov [move + 6], eax
  mov word [move + 10], 0
  mov word [move + 12], moved
  mov [move + 14], cs
  mov si, move
  xms 0Bh
  print 'XMS move from the block page mapped there: '
  print_hex32 moved
  println ''

  up pm_software
  print 'INT 30h in protected mode: AX='
  mov ax, [int30_seen]
  print_hex16
  print ', INT 21h reached the IDT handler: '
  mov ax, [int21_seen]
  print_hex16
  println ''

  up pm_general
  print 'general protection fault: count '
  mov ax, [gp_count]
  print_hex16
  print ', error code '
  print_hex32 gp_code
  print ', ES after the skipped load: '
  mov ax, [es_seen]
  print_hex16
  println ''

  ; What the page-fault handler maps in: the block's 17th page, written through XMS.
  mov dword [moved], 9ABCDEF0h
  mov dword [move], 4
  mov word [move + 4], 0
  mov word [move + 6], moved
  mov [move + 8], cs
  mov ax, [xms_handle]
  mov [move + 10], ax
  mov eax, [tables_offset]
  add eax, MISSING_PAGE * 1000h
  mov [move + 12], eax
  mov si, move
  xms 0Bh
  cmp ax, 1
  jne fail
  up pm_page_fault
  print 'page fault: count '
  mov ax, [pf_count]
  print_hex16
  print ', CR2='
  print_hex32 pf_cr2
  print ', error code '
  print_hex32 pf_code
  print ', read after mapping: '
  print_hex32 read_seen
  println ''

  up pm_timer
  print 'timer in protected mode: ticks through IDT vector 08h: '
  mov ax, [ticks]
  print_hex16
  println ''

  mov eax, cr0
  and ax, 1
  print 'back in real mode: CR0 PE='
  print_hex16
  print ', round trips '
  mov ax, [round_trips]
  print_hex16
  println ''

  mov dx, [xms_handle]
  xms 0Dh
  mov dx, [xms_handle]
  xms 0Ah
  mov al, [round_trips]
  mov ah, 4Ch
  int 21h

fail:
  println 'XMS call failed'
  exit 1

; Fills in the bases of the GDT's segments and tables, and points every IDT entry at its
; handler.
build_descriptors:
  ; Vectors 0-1Fh: a stub each that names its vector; the rest: one stub.
  xor cx, cx
.entry:
  mov di, cx
  shl di, 3
  add di, idt
  mov ax, unexpected_interrupt
  cmp cx, 20h
  jae .set
  mov ax, cx
  imul ax, ax, exception_stub_size
  add ax, exception_stubs
.set:
  call set_gate
  inc cx
  cmp cx, 256
  jb .entry
  mov di, idt + 08h * 8
  mov ax, timer_handler
  call set_gate
  mov di, idt + 09h * 8
  mov ax, keyboard_handler
  call set_gate
  mov di, idt + 0Dh * 8
  mov ax, general_protection_handler
  call set_gate
  mov di, idt + 0Eh * 8
  mov ax, page_fault_handler
  call set_gate
  mov di, idt + 21h * 8
  mov ax, int21_handler
  call set_gate
  mov di, idt + 30h * 8
  mov ax, int30_handler
  call set_gate
  ret

bits 32
pm_first:
  mov eax, cr0
  mov [cr0_seen], eax
  mov [cs_seen], cs
  ; B8 imm32 in 32-bit code: a 16-bit decoder would take the upper half as code.
  mov eax, 89ABCDEFh
  mov [wide_seen], eax
  ; The page directory at the block's page 0, the table of the first 4 MiB at page 1,
  ; the table for the block's mapping (when that lies beyond the first 4 MiB) at page 2.
  mov edi, [tables]
  xor eax, eax
  mov ecx, 3 * 1024
.clear:
  mov [fs:edi + ecx * 4 - 4], eax
  loop .clear
  mov edi, [tables]
  lea eax, [edi + 1003h]
  mov [fs:edi], eax
  ; The first MiB to itself.
  lea esi, [edi + 1000h]
  mov eax, 3
  xor ecx, ecx
.identity:
  mov [fs:esi + ecx * 4], eax
  add eax, 1000h
  inc ecx
  cmp ecx, 256
  jb .identity
  ; The block's table: the first 4 MiB's own or page 2.
  mov ebx, [map_base]
  shr ebx, 22
  mov eax, 1000h
  test ebx, ebx
  jz .table
  lea eax, [edi + 2003h]
  mov [fs:edi + ebx * 4], eax
  mov eax, 2000h
.table:
  lea esi, [edi + eax]
  ; The linear address of the missing page's entry, which the block's mapping reaches.
  mov ebx, [map_base]
  shr ebx, 12
  and ebx, 3FFh
  lea edx, [ebx * 4 + MISSING_PAGE * 4]
  add edx, eax
  add edx, [map_base]
  mov [map_missing_entry], edx
  ; The block's 16 pages from map_base on; the 17th is left out.
  lea esi, [esi + ebx * 4]
  lea eax, [edi + 3]
  xor ecx, ecx
.block:
  mov [fs:esi + ecx * 4], eax
  add eax, 1000h
  inc ecx
  cmp ecx, MISSING_PAGE
  jb .block
  ret

pm_paging:
  mov eax, cr0
  mov [cr0_seen], eax
  mov eax, cr3
  mov [cr3_seen], eax
  mov ebx, [map_data]
  mov dword [fs:ebx], PATTERN
  mov eax, [fs:ebx]
  mov [read_seen], eax
  ret

pm_software:
  mov ax, 1111h
  int 30h
  mov [int30_seen], ax
  mov word [int21_seen], 0
  mov ah, 09h
  int 21h
  ret

pm_general:
  mov ax, 1233h
  mov word [gp_count], 0
  mov es, ax  ; beyond the GDT's limit: #GP with error code 1230h
  mov [es_seen], es
  mov ax, DATA32
  mov es, ax
  ret

pm_page_fault:
  mov word [pf_count], 0
  mov dword [read_seen], 0
  mov ebx, [map_missing]
  mov eax, [fs:ebx]  ; not present: #PF; the handler maps the page and this runs again
  mov [read_seen], eax
  ret

pm_timer:
  mov word [ticks], 0
  sti
.wait:
  hlt
  cmp word [ticks], 3
  jb .wait
  cli
  ret

; The handlers (32-bit interrupt gates).
timer_handler:
  push eax
  cmp word [ticks], 3
  jae .counted
  inc word [ticks]
.counted:
  mov al, 20h
  out 20h, al
  pop eax
  iretd

keyboard_handler:
  push eax
  in al, 60h
  mov al, 20h
  out 20h, al
  pop eax
  iretd

int30_handler:
  add ax, 1F1Fh
  iretd

int21_handler:
  mov word [int21_seen], 1
  iretd

general_protection_handler:
  pop dword [gp_code]
  inc word [gp_count]
  add dword [esp], 2  ; past MOV ES, AX
  iretd

page_fault_handler:
  pop dword [pf_code]
  push eax
  mov eax, cr2
  mov [pf_cr2], eax
  ; Map the missing page onto the block's 17th page, through the block's own mapping of
  ; its page table, and flush the old translation.
  push ebx
  mov eax, [tables]
  add eax, MISSING_PAGE * 1000h + 3
  mov ebx, [map_missing_entry]
  mov [fs:ebx], eax
  pop ebx
  mov eax, cr3
  mov cr3, eax
  inc word [pf_count]
  pop eax
  iretd

; An exception the program does not expect: back to real mode to say which and end.
exception_stubs:
%assign vector 0
%rep 20h
  mov byte [unexpected_vector], vector
  jmp near unexpected_interrupt.named
%assign vector vector + 1
%endrep
exception_stub_size equ (unexpected_interrupt - exception_stubs) / 20h

unexpected_interrupt:
  mov byte [unexpected_vector], 0FFh
.named:
  down_to_real
.real:
  mov ax, cs
  mov ds, ax
  mov es, ax
  mov ss, ax
  mov sp, 0FFFEh
  lidt [real_idtr]
  sti
  print 'unexpected interrupt in protected mode, vector '
  movzx ax, byte [unexpected_vector]
  print_hex16
  println ''
  mov dx, [xms_handle]
  xms 0Dh
  mov dx, [xms_handle]
  xms 0Ah
  exit 3

  dos_helpers
  pm_helpers

xms_entry: dd 0
xms_handle: dw 0
block_physical: dd 0
tables_offset: dd 0
map_base: dd 0
map_data: dd 0
map_missing: dd 0
map_missing_entry: dd 0
cr0_seen: dd 0
cr3_seen: dd 0
cs_seen: dw 0
wide_seen: dd 0
read_seen: dd 0
moved: dd 0
move: times 16 db 0
int30_seen: dw 0
int21_seen: dw 0
gp_count: dw 0
gp_code: dd 0
es_seen: dw 0
pf_count: dw 0
pf_cr2: dd 0
pf_code: dd 0
ticks: dw 0
unexpected_vector: db 0
  pm_tables
