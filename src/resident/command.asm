; COMMAND.COM: the start stub that hands the process to the native shell, and the resident
; block (swap area and swap stub, Ctrl-C and critical-error handlers, termination code)
; that stays in memory while programs run.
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
    jmp near start_stub
    expect_offset entry, DIRECTORY_POINTER - 100h
    dw resident_directory              ; for readers of the file: where the directory is

; ResidentSwapArea: the offsets the native shell uses (resident_layout.hpp).
align 2
    expect_offset entry, 6          ; where a program that knows the layout finds the swap area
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

STUB_STACK_TOP equ swap_area + SWAP_STUB_STACK_TOP
MOVE_SOURCE_SEGMENT equ swap_area.move_block + XMS_MOVE_SOURCE_SEGMENT

; Exchanges the source and destination halves (handle and offset) of the move structure.
exchange_move_ends:
    mov si, swap_area.move_block + XMS_MOVE_SOURCE_HANDLE
    mov di, swap_area.move_block + XMS_MOVE_DESTINATION_HANDLE
    mov cx, 3
.swap_word:
    lodsw
    xchg ax, [di]
    mov [si - 2], ax
    inc di
    inc di
    loop .swap_word
    ret

; The swapped run, entered by a far call with the caller's stack inside the shell's block:
; the whole block goes to extended memory, its memory back to DOS, the program runs, and
; the block comes back wherever DOS puts it. The caller's stack segment, saved DS and return
; segment are moved by the difference, and the run's result is AX = 0 or the DOS error.
; A load of SS holds off interrupts until the next instruction has run, so the SP load
; behind it completes each change of stacks without CLI.
swap_stub:
    push si
    push di
    push bp
    push ds
    push cs
    pop ds
    mov [swap_area.saved_ss], ss
    mov [swap_area.saved_sp], sp
    push cs
    pop ss
    mov sp, STUB_STACK_TOP
    mov si, swap_area.move_block
    mov ah, 0Bh
    call far [swap_area.xms_entry]
    mov es, [MOVE_SOURCE_SEGMENT]
    ; The first run shrinks the block the shell was loaded into to its resident part; later
    ; runs free the image block of the previous reload.
    mov ah, 49h
    shr byte [swap_area.first_swap], 1
    jnc .release
    mov bx, [swap_area.resident_paras]
    mov ah, 4Ah
.release:
    int 21h
    push ds
    pop es
    mov dx, swap_area.program_path
    mov bx, swap_area.exec_environment
    mov ax, 4B00h
    int 21h
    jc .exec_done
    xor ax, ax
.exec_done:
    cld
    push cs
    pop ss
    mov sp, STUB_STACK_TOP
    sti
    push cs
    pop ds
    mov [swap_area.exec_status], ax
    ; A program that freed the resident block has left the shell nowhere to come back to:
    ; the block is no longer the shell's, and DOS may hand it out at any time.
    mov bp, no_memory_text
    mov bx, [swap_area.psp_segment]
    dec bx
    mov es, bx
    inc bx
    cmp [es:MCB_OWNER], bx
    jne .swap_in_failed
    mov bx, [swap_area.image_paras]
    mov ah, 48h
    int 21h
    jc .swap_in_failed
    mov bp, copy_failed_text
    mov bx, ax
    sub ax, [MOVE_SOURCE_SEGMENT]
    push ax
    mov [MOVE_SOURCE_SEGMENT], bx
    call exchange_move_ends
    mov si, swap_area.move_block
    mov ah, 0Bh
    call far [swap_area.xms_entry]
    push ax
    call exchange_move_ends
    pop ax
    cmp ax, 1
    jne .swap_in_failed
    ; What came back must be the shell: its copy of the stub's code and texts, which never
    ; change, equals the resident one.
    mov es, [MOVE_SOURCE_SEGMENT]
    mov si, exchange_move_ends
    mov di, si
    mov cx, pending_break - exchange_move_ends
    repe cmpsb
    jne .swap_in_failed
    pop dx
    mov ax, [swap_area.saved_ss]
    add ax, dx
    mov ss, ax
    mov sp, [swap_area.saved_sp]
    mov bp, sp
    add [bp + 0], dx                ; the caller's DS
    add [bp + 10], dx               ; the caller's return segment
    mov ax, [swap_area.exec_status]
    pop ds
    pop bp
    pop di
    pop si
    retf
.swap_in_failed:                    ; BP = the text that says what failed
    mov dx, swap_in_text
    mov ah, 09h
    int 21h
    mov dx, bp
    mov ah, 09h
    int 21h
    ; The shell cannot go on: it ends as when DOS terminates it, straight through the
    ; termination code (the process is still the shell's, so its handles still write).
    ; falls through

; Reached through the PSP terminate address when DOS ends the shell's process itself.
resident_terminate:
    push cs
    pop ss
    mov sp, STUB_STACK_TOP
    sti
    push cs
    pop ds
    dec byte [swap_area.may_exit]
    jz .secondary
    ; A permanent shell: its resident part keeps the halt text behind the XMS entry.
    mov dx, halt_text
    mov ah, 09h
    int 21h
.halt:
    cli
    hlt
    jmp .halt
.secondary:
    mov bx, [swap_area.psp_segment]
    mov ah, 50h
    int 21h
    mov es, bx
    cld
    mov si, swap_area.saved_terminate
    mov di, PSP_TERMINATE_VECTOR
    movsw
    movsw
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

swap_in_text:     db 13, 10, 10, "Zorvane: XMSSwap-In: $"
no_memory_text:   db "Memory allocation error$"
copy_failed_text: db "XMS copy error$"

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

%include "critical_error.inc"

; INT 24h while the shell looks at names on its own account (file-name completion): the
; call fails at once, without a question in the middle of the line being edited.
fail_handler:
    mov al, 3
    iret

; The XMS driver through the resident area: callers make a far call with AH = function.
xms_call:
    jmp far [cs:swap_area.xms_entry]

; The end of what every shell keeps while a program runs. A permanent shell keeps the text
; it shows when DOS ends it as well; an ordinary one never shows it.
resident_end:

halt_text:
    db 13, 10, 7, "Cannot terminate permanent Zorvane instance", 13, 10
    db "System halted ... reboot or power off now$"

permanent_resident_end:

; The resident directory: where the native shell finds the parts of the resident block.
; It is read once, at start-up, through DS:SI of the call into the shell, so it lies in the
; image behind the resident part.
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
    expect_offset resident_directory, DIR_ENTER_SWAP_STUB
    dw swap_stub                       ; entered in the resident block, never in the image's copy
    expect_offset resident_directory, DIR_XMS_CALL
    dw xms_call
    expect_offset resident_directory, DIR_SWAP_CALL
    dw swap_call
    expect_offset resident_directory, DIR_FAIL_HANDLER
    dw fail_handler
    expect_offset resident_directory, DIR_PERMANENT_RESIDENT_END
    dw permanent_resident_end

; The shell's way into the swapped run. It lies in the image, so that the return address
; that the stub moves with the image points here; BX = the entry of the swapped run in the
; resident block (DX its segment). It returns to the far caller.
swap_call:
    push cs
    mov ax, .back
    push ax
    push dx
    push bx
    retf
.back:
    retf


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
