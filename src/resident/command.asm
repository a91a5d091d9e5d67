; COMMAND.COM: the start stub that hands the process to the native shell, and the resident
; block (swap area, Ctrl-C handlers, termination code) that stays while programs run.
cpu 8086
org 100h

; Offset of the shell's far entry point in the kernel data segment (kernel_data::SHELL_ENTRY).
%define SHELL_ENTRY 1400h
; Magic word of the resident directory, "ZR".
%define DIRECTORY_MAGIC 525Ah
%define DIRECTORY_VERSION 1

entry:
    jmp start_stub
    nop

; The resident directory: where the native shell finds the parts of the resident block.
; It is read once, at start-up, through DS:SI of the call into the shell.
align 2
resident_directory:
    dw DIRECTORY_MAGIC
    dw DIRECTORY_VERSION
    dw swap_area
    dw pending_break
    dw ctrl_c_handler
    dw child_ctrl_c_handler
    dw critical_error_handler
    dw resident_terminate
    dw resident_end
    dw image_end

; ResidentSwapArea: fixed offsets shared with the native shell (resident_layout.hpp).
align 16
swap_area:
.fcb1:              times 37 db 0          ; 000h
.fcb2:              times 37 db 0          ; 025h
.program_path:      times 384 db 0         ; 04Ah, the stub's stack grows down from 1CAh
.exec_environment:  dw 0                   ; 1CAh
.exec_tail:         dd 0                   ; 1CCh
.exec_fcb1:         dd 0                   ; 1D0h
.exec_fcb2:         dd 0                   ; 1D4h
.reserved:          times 8 db 0           ; 1D8h
.xms_entry:         dd 0                   ; 1E0h
.resident_paras:    dw 0                   ; 1E4h
.image_paras:       dw 0                   ; 1E6h
.move_block:        times 16 db 0          ; 1E8h
.saved_terminate:   dd 0                   ; 1F8h
.psp_segment:       dw 0                   ; 1FCh
.resident_segment:  dw 0                   ; 1FEh
.saved_parent:      dw 0                   ; 200h
.may_exit:          db 0                   ; 202h
.saved_ss:          dw 0                   ; 203h
.saved_sp:          dw 0                   ; 205h
.exec_status:       dw 0                   ; 207h
.first_swap:        db 1                   ; 209h
; 20Ah: the resident code follows directly.

%if (.first_swap - swap_area) != 209h
%error "ResidentSwapArea layout broken"
%endif

; Ctrl-C count; the transient shell reads and clears it at its break checks.
pending_break:
    dw 0

; INT 23h while the shell runs: count the break and let DOS resume the interrupted call.
ctrl_c_handler:
    inc word [cs:pending_break]
    clc
    retf 2

; INT 23h while a program runs: carry set and the flags left on the stack make DOS end it.
child_ctrl_c_handler:
    stc
    retf

; INT 24h: answer Fail at once (AL = 3).
critical_error_handler:
    mov al, 3
    iret

; Reached through the PSP terminate address when DOS ends the shell's process itself.
resident_terminate:
    cli
    mov ax, cs
    mov ss, ax
    mov ds, ax
    mov sp, swap_area + 1CAh
    sti
    dec byte [swap_area.may_exit]
    jz .secondary
    mov dx, halt_text
    mov ah, 09h
    int 21h
.halt:
    hlt
    jmp .halt
.secondary:
    mov bx, [swap_area.psp_segment]
    mov ah, 50h
    int 21h
    mov es, bx
    mov ax, [swap_area.saved_terminate]
    mov [es:0Ah], ax
    mov ax, [swap_area.saved_terminate + 2]
    mov [es:0Ch], ax
    mov ax, [swap_area.saved_parent]
    mov [es:16h], ax
    mov dx, [swap_area.move_block + 10]
    test dx, dx
    jz .end
    mov ah, 0Ah
    call far [swap_area.xms_entry]
.end:
    mov ax, 4CFFh
    int 21h
    jmp .halt

halt_text:
    db 13, 10, 7, "Cannot terminate permanent Zorvane instance", 13, 10
    db "System halted ... reboot or power off now$"

resident_end:

; The start stub: a stack of its own inside the image, then the far call into the native
; shell, which ends the process itself. A return means there was no shell to call.
start_stub:
    cli
    mov ax, cs
    mov ss, ax
    mov sp, stack_top
    sti
    mov ds, ax
    mov ah, 52h
    int 21h
    mov ax, [es:SHELL_ENTRY]
    or ax, [es:SHELL_ENTRY + 2]
    jz .no_shell
    mov si, resident_directory
    call far [es:SHELL_ENTRY]
.no_shell:
    push cs
    pop ds
    mov dx, no_shell_text
    mov ah, 09h
    int 21h
    mov ax, 4CFFh
    int 21h

no_shell_text:
    db "Zorvane: the native shell is not present in this machine", 13, 10, "$"

align 16
stack_bottom:
    times 2048 db 0
stack_top:
image_end:
