; output: PMFAULT.COM
; One fault in 32-bit protected mode with paging, chosen by the number in the command tail,
; and what its handler saw: the vector, the error code (when the exception pushes one) and,
; for a page fault, CR2. The handler skips the faulting instruction. The cases: segment
; loads that fail their checks (#GP, #NP, with the selector as the error code), accesses
; to a page that is not present (#PF: the write bit from MOV, ALU and string stores, the
; read bit from loads, CMP and string loads), a write to a read-only page with CR0.WP set
; (#PF with the protection bit) and clear (no fault), a read of a present page (no
; fault), gates that are not present or lie
; beyond the IDT's limit (#NP, #GP with the vector's error code), #DE and #UD.
%include "dos.inc"
%include "pmode.inc"
org 100h
cpu 486

CASES equ 19

start:
  pm_start
  tail_number
  cmp ax, 1
  jb .usage
  cmp ax, CASES
  jbe .chosen
.usage:
  println 'usage: PMFAULT 1-19'
  exit 1
.chosen:
  mov [case_number], ax

  ; The page tables in this program's memory: the first MiB mapped to itself, with the
  ; victim page as the case wants it.
  mov eax, [program_base]
  add eax, page_area + 0FFFh
  and eax, 0FFFFF000h
  mov [tables], eax
  lea ebx, [eax + 2000h]
  mov [victim], ebx
  mov ebx, [program_base]
  add ebx, scratch
  mov [beside], ebx
  shr eax, 4
  mov es, ax
  xor di, di
  xor eax, eax
  mov cx, 2 * 1024
  rep stosd
  mov eax, [tables]
  add eax, 1003h
  mov [es:0], eax
  mov di, 1000h
  mov eax, 3
  mov cx, 256
.identity:
  stosd
  add eax, 1000h
  loop .identity
  mov bx, [case_number]
  dec bx
  movzx eax, byte [case_pte + bx]
  or eax, [victim]
  mov edi, [victim]
  shr edi, 12
  mov [es:edi * 4 + 1000h], eax
  push cs
  pop es
  mov eax, 80000001h
  cmp bx, 12  ; case 13: CR0.WP
  jne .wp_set
  or eax, 10000h
.wp_set:
  mov [cr0_bits], eax

  ; Every vector below 20h names itself to the handler; gate 30h is not present.
  xor cx, cx
.gate:
  mov di, cx
  shl di, 3
  add di, idt
  mov ax, cx
  imul ax, ax, stub_size
  add ax, stubs
  call set_gate
  inc cx
  cmp cx, 20h
  jb .gate
  mov di, idt + 30h * 8
  mov ax, stubs
  call set_gate
  mov byte [idt + 30h * 8 + 5], 0Eh
  mov eax, [idtr + 2]
  mov [short_idtr + 2], eax


  up run_case
  print 'case '
  mov ax, [case_number]
  print_dec16
  print ': '
  cmp word [fault_count], 0
  jne .faulted
  println 'no fault'
  exit 0
.faulted:
  print 'vector '
  movzx ax, byte [seen_vector]
  print_hex16
  cmp byte [had_error], 0
  jne .error_code
  print ', no error code'
  jmp .cr2
.error_code:
  print ', error code '
  print_hex32 seen_error
.cr2:
  cmp byte [seen_vector], 0Eh
  jne .done
  print ', CR2 at the victim page + '
  mov eax, [seen_cr2]
  sub eax, [victim]
  print_hex16
.done:
  println ''
  exit 0

bits 32
run_case:
  movzx eax, word [case_number]
  mov ebx, [victim]
  mov esi, [beside]
  call [case_routines + eax * 4 - 4]
  ret

; fault_at instruction : the case's one instruction that may fault; the handler skips it.
; (EBX = the victim page's linear address, ESI that of a buffer that is always there.)
%macro fault_at 1+
  mov dword [ss:skip_length], %%end - %%fault  ; SS: DS may be FLAT here
%%fault:
  %1
%%end:
%endmacro

case_end:
  mov ax, DATA32
  mov ds, ax
  mov es, ax
  mov ax, FLAT
  mov fs, ax
  ret

case_es_beyond:
  mov ax, 1233h
  fault_at mov es, ax
  jmp case_end
case_ds_absent:
  mov ax, ABSENT
  fault_at mov ds, ax
  jmp case_end
case_ss_read_only:
  mov ax, READ_ONLY
  fault_at mov ss, ax
  jmp case_end
case_pop_fs_beyond:
  push dword 0FFBh  ; beyond the GDT: #GP(0FF8h)
  fault_at pop fs
  add esp, 4
  jmp case_end
case_ds_rpl:
  mov ax, DATA16 | 3
  fault_at mov ds, ax
  jmp case_end
case_es_ldt:
  mov ax, FLAT | 4
  fault_at mov es, ax
  jmp case_end
case_write:
  fault_at mov dword [fs:ebx + 10h], 1
  jmp case_end
case_read:
  fault_at mov eax, [fs:ebx + 20h]
  jmp case_end
case_add:
  fault_at add [fs:ebx + 30h], eax
  jmp case_end
case_cmp:
  fault_at cmp [fs:ebx + 40h], eax
  jmp case_end
case_movs_to:
  mov ax, FLAT
  mov ds, ax
  mov es, ax
  lea edi, [ebx + 50h]
  mov ecx, 1
  fault_at rep movsd
  jmp case_end
case_movs_from:
  mov ax, FLAT
  mov ds, ax
  mov es, ax
  mov edi, esi
  lea esi, [ebx + 60h]
  fault_at movsd
  jmp case_end
case_write_protected:
  fault_at mov dword [fs:ebx + 70h], 2
  jmp case_end
case_read_present:
  fault_at mov eax, [fs:ebx + 90h]
  jmp case_end
case_gate_absent:
  fault_at int 30h
  jmp case_end
case_beyond_idt:
  lidt [short_idtr]
  fault_at int 50h
  lidt [idtr]
  jmp case_end
case_divide:
  xor edx, edx
  xor ecx, ecx
  mov eax, 1
  fault_at div ecx
  jmp case_end
case_invalid:
  fault_at ud2
  jmp case_end

; The handler's stubs: each notes its vector.
stubs:
%assign vector 0
%rep 20h
  mov byte [ss:stub_vector], vector
  jmp near handler
%assign vector vector + 1
%endrep
stub_size equ (handler - stubs) / 20h

handler:
  push ds
  push eax
  mov ax, DATA32
  mov ds, ax
  mov al, [stub_vector]
  mov [seen_vector], al
  inc word [fault_count]
  cmp al, 8
  je .code
  cmp al, 0Ah
  jb .no_code
  cmp al, 0Eh
  jbe .code
  cmp al, 11h
  jne .no_code
.code:
  ; The error code lies under what was pushed here.
  mov eax, [esp + 8]
  mov [seen_error], eax
  mov byte [had_error], 1
  mov eax, cr2
  mov [seen_cr2], eax
  mov eax, [skip_length]
  add [esp + 12], eax
  pop eax
  pop ds
  add esp, 4
  iretd
.no_code:
  mov eax, [skip_length]
  add [esp + 8], eax
  pop eax
  pop ds
  iretd

bits 16
  dos_helpers
  pm_helpers

case_routines:
  dd case_es_beyond, case_ds_absent, case_ss_read_only, case_pop_fs_beyond, case_ds_rpl
  dd case_es_ldt, case_write, case_read, case_add, case_cmp, case_movs_to, case_movs_from
  dd case_write_protected, case_write_protected, case_read_present, case_gate_absent
  dd case_beyond_idt, case_divide, case_invalid
; The victim page's entry for each case: present and writable, not present, read-only.
case_pte:
  db 3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0, 1, 1, 3, 3, 3, 3, 3
short_idtr:
  dw 40h * 8 - 1
  dd 0
case_number: dw 0
victim: dd 0
beside: dd 0
skip_length: dd 0
fault_count: dw 0
stub_vector: db 0
seen_vector: db 0
had_error: db 0
seen_error: dd 0
seen_cr2: dd 0
scratch: times 256 db 0
  pm_tables
; The page directory, the first MiB's page table and the victim page, page-aligned above.
page_area:
