; output: EXCEPT.COM
; Runs one instruction per table entry with exceptions 6, 12 and 13 hooked, as CPU
; detection and protection code does: each line names the case and says whether it ran or
; which exception it raised, and whether the handler's return address named the
; instruction (a 386 or later returns to the faulting instruction).
%include "dos.inc"
org 100h
  mov ax, 2506h
  mov dx, on_invalid
  int 21h
  mov ax, 250Ch
  mov dx, on_stack
  int 21h
  mov ax, 250Dh
  mov dx, on_protection
  int 21h
  mov si, cases
next_case:
  mov bx, [si]
  test bx, bx
  jz all_done
  mov [current], si
  mov word [caught], ran_text
  mov byte [at_insn], 0
  mov [saved_sp], sp
  jmp bx
after:                      ; every case comes back here, by a jump or from a handler
  mov sp, [saved_sp]
  mov si, [current]
  mov dx, [si + 4]
  mov ah, 09h
  int 21h
  mov dx, [caught]
  mov ah, 09h
  int 21h
  cmp byte [at_insn], 0
  je .eol
  mov dx, at_text
  mov ah, 09h
  int 21h
.eol:
  mov dx, crlf
  mov ah, 09h
  int 21h
  add si, 6
  jmp next_case
all_done:
  exit 0

on_invalid:
  mov word [cs:caught], vec6_text
  jmp short handled
on_stack:
  mov word [cs:caught], vec12_text
  jmp short handled
on_protection:
  mov word [cs:caught], vec13_text
handled:
  push bp
  push bx
  mov bp, sp
  mov bx, [cs:current]
  mov bx, [cs:bx + 2]
  cmp bx, [bp + 4]          ; the return IP
  jne .resume
  mov byte [cs:at_insn], 1
.resume:
  mov word [bp + 4], after
  pop bx
  pop bp
  iret

; The cases: the code that sets up and runs the instruction, where the instruction is, the name.
cases:
  dw c_0fff, i_0fff, n_0fff
  dw c_pop1, i_pop1, n_pop1
  dw c_lea, i_lea, n_lea
  dw c_lds, i_lds, n_lds
  dw c_les, i_les, n_les
  dw c_word, i_word, n_word
  dw c_dword, i_dword, n_dword
  dw c_lodsw, i_lodsw, n_lodsw
  dw c_bp, i_bp, n_bp
  dw c_popsp, i_popsp, n_popsp
  dw c_byte, i_byte, n_byte
  dw c_inside, i_inside, n_inside
  dw 0

c_0fff:
i_0fff: db 0Fh, 0FFh
  jmp after
c_pop1:
i_pop1: db 8Fh, 0C8h        ; POP with /1
  jmp after
c_lea:
i_lea: db 8Dh, 0C3h         ; LEA AX, BX
  jmp after
c_lds:
i_lds: db 0C5h, 0C3h        ; LDS AX, BX
  jmp after
c_les:
i_les: db 0C4h, 0C3h        ; LES AX, BX
  jmp after
c_word:
  mov bx, 0FFFFh
i_word: mov ax, [bx]
  jmp after
c_dword:
  mov si, 0FFFEh
i_dword: mov eax, [si]
  jmp after
c_lodsw:
  mov si, 0FFFFh
  cld
i_lodsw: lodsw
  jmp after
c_bp:
  mov bp, 0FFFFh
i_bp: mov ax, [bp]
  jmp after
c_popsp:
  mov sp, 0FFFFh
i_popsp: pop ax
  jmp after
c_byte:
  mov bx, 0FFFFh
i_byte: mov al, [bx]
  jmp after
c_inside:
  mov bx, 0FFFEh
i_inside: mov ax, [bx]
  jmp after

n_0fff db 'opcode 0F FF: $'
n_pop1 db 'POP with /1: $'
n_lea db 'LEA with a register: $'
n_lds db 'LDS with a register: $'
n_les db 'LES with a register: $'
n_word db 'word at offset FFFF: $'
n_dword db 'dword at offset FFFE: $'
n_lodsw db 'LODSW at offset FFFF: $'
n_bp db 'word at SS:FFFF: $'
n_popsp db 'POP with SP FFFF: $'
n_byte db 'byte at offset FFFF: $'
n_inside db 'word at offset FFFE: $'
ran_text db 'ran$'
vec6_text db 'exception 6$'
vec12_text db 'exception 12$'
vec13_text db 'exception 13$'
at_text db ' at the instruction$'
crlf db 13, 10, '$'
current dw 0
caught dw 0
at_insn db 0
saved_sp dw 0
