; output: CPUPROBE.COM
; Probes the processor as DOS programs do: which FLAGS bits can change (8086, 286, 386,
; 486 and later), whether the ID flag can and what CPUID then says, whether an x87 answers
; FNINIT, FNSTSW and FNSTCW, and what the BIOS equipment word says.
%include "dos.inc"

; flag_changes BIT : ZF clear when the EFLAGS bit can be changed (EFLAGS kept).
%macro flag_changes 1
  pushfd
  pop eax
  mov ecx, eax
  xor eax, %1
  push eax
  popfd
  pushfd
  pop eax
  push ecx
  popfd
  xor eax, ecx
  test eax, %1
%endmacro

org 100h
  pushf
  pop ax
  and ax, 0FFFh           ; an 8086 keeps bits 12-15 set
  push ax
  popf
  pushf
  pop ax
  and ax, 0F000h
  cmp ax, 0F000h
  je .is8086
  mov ax, 7000h           ; a 286 in real mode keeps IOPL and NT clear
  push ax
  popf
  pushf
  pop ax
  test ax, 7000h
  jz .is286
  flag_changes 40000h     ; a 386 cannot set AC (bit 18)
  jz .is386
  println '486 or later'
  flag_changes 200000h    ; CPUID is there when the ID flag (bit 21) can change
  jz .fpu
  xor eax, eax            ; leaf 0: the vendor in EBX, EDX, ECX
  cpuid
  mov [vendor], ebx
  mov [vendor + 4], edx
  mov [vendor + 8], ecx
  print 'CPUID: '
  mov dx, vendor
  mov ah, 09h
  int 21h
  mov eax, 1              ; leaf 1: the family in bits 8-11, the FPU in EDX bit 0
  cpuid
  mov bx, dx
  shr ax, 8
  and ax, 0Fh
  print ', family '
  print_dec16
  test bl, 1
  jz .no_fpu_bit
  print ', FPU'
.no_fpu_bit:
  println ''
  jmp .fpu
.is8086:
  println '8086'
  jmp .fpu
.is286:
  println '286'
  jmp .fpu
.is386:
  println '386'
.fpu:
  fninit
  mov word [status], 5A5Ah
  fnstsw [status]
  cmp byte [status], 0
  jne .none
  mov word [control], 0
  fnstcw [control]
  and word [control], 103Fh
  cmp word [control], 003Fh ; every exception masked, as FNINIT leaves it
  jne .none
  println 'coprocessor present'
  jmp .bios
.none:
  println 'no coprocessor'
.bios:
  int 11h                 ; the BIOS equipment word: bit 1 is the coprocessor
  test al, 2
  jz .no_bios
  println 'equipment word: coprocessor'
  exit 0
.no_bios:
  println 'equipment word: no coprocessor'
  exit 0
status dw 0
control dw 0
vendor times 12 db 0
  db '$'
  dos_helpers
