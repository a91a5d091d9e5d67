; output: PMRING3.COM
; Privilege levels: from ring 0 in 32-bit protected mode the program loads a task register
; (a TSS whose SS0:ESP0 names its ring-0 stack) and goes to ring 3 with IRETD. At ring 3 it
; tries MOV EAX, CR0 (#GP, taken by its ring-0 handler on the TSS's stack and skipped),
; calls INT 30h through a gate of DPL 3 (the handler sees the ring-3 CS, SS and ESP in its
; frame and returns with IRETD), and comes back to ring 0 for good through a call gate.
; Back in real mode it prints what each step saw.
%include "dos.inc"
%include "pmode.inc"
org 100h
cpu 486

start:
  pm_start
  mov eax, [program_base]
  add eax, tss
  mov bx, TSS_SELECTOR
  call set_base
  mov word [gdt + CALL_GATE], ring0_return
  ; Every vector below 20h: the stub that notes it; #GP and INT 30h their handlers.
  xor cx, cx
.gate:
  mov di, cx
  shl di, 3
  add di, idt
  mov ax, unexpected
  call set_gate
  inc cx
  cmp cx, 20h
  jb .gate
  mov di, idt + 0Dh * 8
  mov ax, general_protection
  call set_gate
  mov di, idt + 30h * 8
  mov ax, int30
  call set_gate
  mov byte [idt + 30h * 8 + 5], 0EEh  ; DPL 3: ring 3 may call it
  mov dword [cr0_bits], 1

  up ring0
  cmp byte [unexpected_seen], 0
  je .expected
  println 'unexpected exception'
  exit 3
.expected:
  print 'ring 3: CS='
  mov ax, [ring3_cs]
  print_hex16
  print ' SS='
  mov ax, [ring3_ss]
  print_hex16
  println ''
  print 'MOV from CR0 at ring 3: #GP error code '
  print_hex32 gp_error
  print ' from CS='
  mov ax, [gp_cs]
  print_hex16
  print ', handler on the TSS stack: '
  mov ax, [gp_on_tss_stack]
  print_hex16
  println ''
  print 'INT 30h from ring 3: handler CS='
  mov ax, [int30_cs]
  print_hex16
  print ', frame CS='
  mov ax, [int30_frame_cs]
  print_hex16
  print ' SS='
  mov ax, [int30_frame_ss]
  print_hex16
  print ' ESP='
  print_hex32 int30_frame_esp
  println ''
  print 'call gate to ring 0: CS='
  mov ax, [gate_cs]
  print_hex16
  print ', caller CS='
  mov ax, [gate_caller_cs]
  print_hex16
  println ''
  exit 0

bits 32
ring0:
  mov ax, TSS_SELECTOR
  ltr ax
  mov [ring0_esp], esp
  lea eax, [esp - 100h]
  mov [tss + 4], eax        ; ESP0: below what ring 0 has on its stack now
  mov word [tss + 8], DATA32  ; SS0
  push dword DATA32_RING3 | 3
  push dword ring3_stack_top
  pushfd
  push dword CODE32_RING3 | 3
  push dword ring3
  iretd

ring3:
  mov ax, DATA32_RING3 | 3
  mov ds, ax
  mov es, ax
  mov [ring3_cs], cs
  mov [ring3_ss], ss
  mov dword [skip], 3
  mov eax, cr0              ; 0F 20 C0: privileged
  mov [ring3_esp_before], esp
  int 30h
  call CALL_GATE_RING3:0

; The call gate's target: ring 0 again, on the TSS stack; the frame holds the caller's
; CS:EIP and SS:ESP. The program stays at ring 0 and goes back to pm_call's stack.
ring0_return:
  mov ax, DATA32
  mov ds, ax
  mov es, ax
  mov [gate_cs], cs
  mov eax, [esp + 4]
  mov [gate_caller_cs], ax
  mov ax, DATA32
  mov ss, ax
  mov esp, [ring0_esp]
  mov ax, FLAT
  mov fs, ax
  ret

general_protection:
  push ds
  push eax
  mov ax, DATA32
  mov ds, ax
  mov eax, [esp + 8]
  mov [gp_error], eax
  mov eax, [esp + 16]
  mov [gp_cs], ax
  ; The handler runs on the ring-0 stack the TSS names.
  mov eax, [tss + 4]
  sub eax, esp
  cmp eax, 100h
  setb byte [gp_on_tss_stack]
  mov eax, [skip]
  add [esp + 12], eax
  pop eax
  pop ds
  add esp, 4
  iretd

int30:
  push ds
  push eax
  mov ax, DATA32
  mov ds, ax
  mov [int30_cs], cs
  mov eax, [esp + 12]
  mov [int30_frame_cs], ax
  mov eax, [esp + 20]
  mov [int30_frame_esp], eax
  mov eax, [esp + 24]
  mov [int30_frame_ss], ax
  pop eax
  pop ds
  iretd

unexpected:
  mov byte [ss:unexpected_seen], 1
  mov ax, DATA32
  mov ds, ax
  mov ss, ax
  mov esp, [ring0_esp]
  ret

bits 16
  dos_helpers
  pm_helpers

ring0_esp: dd 0
skip: dd 0
ring3_cs: dw 0
ring3_ss: dw 0
ring3_esp_before: dd 0
gp_error: dd 0
gp_cs: dw 0
gp_on_tss_stack: dw 0
int30_cs: dw 0
int30_frame_cs: dw 0
int30_frame_ss: dw 0
int30_frame_esp: dd 0
gate_cs: dw 0
gate_caller_cs: dw 0
unexpected_seen: db 0
align 4
tss: times 104 db 0
ring3_stack: times 256 db 0
ring3_stack_top:
  pm_tables
