; COMMAND.COM: the start stub that hands the process to the native shell, and the resident
; block (swap area, Ctrl-C handlers, termination code) that stays while programs run.
cpu 8086
org 100h

; The layout the native shell reads (resident_layout.hpp), the offset of the shell's far
; entry in the kernel data segment, and the PSP and XMS offsets used here: written by the
; build, so that every label below is checked against it.
%include "resident_layout.inc"

; Stops the build when the next byte is not at the offset the layout gives it.
%macro expect_offset 2
%if ($ - %1) != %2
%error "the resident block no longer matches resident_layout.hpp"
%endif
%endmacro

entry:
    jmp start_stub
    nop

; The resident directory: where the native shell finds the parts of the resident block.
; It is read once, at start-up, through DS:SI of the call into the shell.
align 2
resident_directory:
    expect_offset resident_directory, DIR_MAGIC
    dw DIRECTORY_MAGIC
    expect_offset resident_directory, DIR_VERSION
    dw DIRECTORY_VERSION
    expect_offset resident_directory, DIR_SWAP_AREA
    dw swap_area
    expect_offset resident_directory, DIR_PENDING_BREAK
    dw pending_break
    expect_offset resident_directory, DIR_CTRL_C_HANDLER
    dw ctrl_c_handler
    expect_offset resident_directory, DIR_CHILD_CTRL_C_HANDLER
    dw child_ctrl_c_handler
    expect_offset resident_directory, DIR_CRITICAL_ERROR_HANDLER
    dw critical_error_handler
    expect_offset resident_directory, DIR_RESIDENT_TERMINATE
    dw resident_terminate
    expect_offset resident_directory, DIR_RESIDENT_END
    dw resident_end
    expect_offset resident_directory, DIR_IMAGE_END
    dw image_end

; ResidentSwapArea: the offsets the native shell uses (resident_layout.hpp).
align 16
swap_area:
    expect_offset swap_area, SWAP_FCB1
.fcb1:              times SWAP_FCB_SIZE db 0
    expect_offset swap_area, SWAP_FCB2
.fcb2:              times SWAP_FCB_SIZE db 0
    expect_offset swap_area, SWAP_PROGRAM_PATH
.program_path:      times SWAP_STUB_STACK_TOP - SWAP_PROGRAM_PATH db 0  ; the stub's stack grows down from its end
    expect_offset swap_area, SWAP_EXEC_ENVIRONMENT
.exec_environment:  dw 0
    expect_offset swap_area, SWAP_EXEC_TAIL
.exec_tail:         dd 0
    expect_offset swap_area, SWAP_EXEC_FCB1
.exec_fcb1:         dd 0
    expect_offset swap_area, SWAP_EXEC_FCB2
.exec_fcb2:         dd 0
    expect_offset swap_area, SWAP_RESERVED
.reserved:          times SWAP_XMS_ENTRY - SWAP_RESERVED db 0
    expect_offset swap_area, SWAP_XMS_ENTRY
.xms_entry:         dd 0
    expect_offset swap_area, SWAP_RESIDENT_PARAGRAPHS
.resident_paras:    dw 0
    expect_offset swap_area, SWAP_IMAGE_PARAGRAPHS
.image_paras:       dw 0
    expect_offset swap_area, SWAP_MOVE_BLOCK
.move_block:        times SWAP_SAVED_TERMINATE_ADDRESS - SWAP_MOVE_BLOCK db 0
    expect_offset swap_area, SWAP_SAVED_TERMINATE_ADDRESS
.saved_terminate:   dd 0
    expect_offset swap_area, SWAP_PSP_SEGMENT
.psp_segment:       dw 0
    expect_offset swap_area, SWAP_RESIDENT_SEGMENT
.resident_segment:  dw 0
    expect_offset swap_area, SWAP_SAVED_PARENT_PSP
.saved_parent:      dw 0
    expect_offset swap_area, SWAP_MAY_EXIT
.may_exit:          db 0
    expect_offset swap_area, SWAP_SAVED_SS
.saved_ss:          dw 0
    expect_offset swap_area, SWAP_SAVED_SP
.saved_sp:          dw 0
    expect_offset swap_area, SWAP_EXEC_STATUS
.exec_status:       dw 0
    expect_offset swap_area, SWAP_FIRST_SWAP
.first_swap:        db 1
    expect_offset swap_area, SWAP_AREA_SIZE
; The resident code follows directly.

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
    mov sp, swap_area + SWAP_STUB_STACK_TOP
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
    mov [es:PSP_TERMINATE_VECTOR], ax
    mov ax, [swap_area.saved_terminate + 2]
    mov [es:PSP_TERMINATE_VECTOR + 2], ax
    mov ax, [swap_area.saved_parent]
    mov [es:PSP_PARENT], ax
    mov dx, [swap_area.move_block + XMS_MOVE_DESTINATION_HANDLE]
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
