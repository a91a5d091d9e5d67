; output: CPUPROBE.COM
; Probes the processor as DOS programs do: which FLAGS bits can change (8086, 286, 386,
; 486 and later), then whether an x87 answers FNINIT, FNSTSW and FNSTCW, and what the BIOS
; equipment word says.
%include "dos.inc"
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
  pushfd                  ; a 386 cannot set AC (bit 18)
  pop eax
  mov ecx, eax
  xor eax, 40000h
  push eax
  popfd
  pushfd
  pop eax
  push ecx
  popfd
  xor eax, ecx
  test eax, 40000h
  jz .is386
  println '486 or later'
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
