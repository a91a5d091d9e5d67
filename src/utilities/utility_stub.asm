; The start stub of a DOS utility on the system drive: it hands its process to the native
; utility its header names, and ends the process with the exit code that comes back. The
; build assembles it once per utility, with UTILITY_NAME defined.
cpu 8086
org 100h

%include "utility_layout.inc"

%ifndef UTILITY_NAME
%error "UTILITY_NAME names the utility, e.g. -DUTILITY_NAME='CHOICE'"
%endif

STACK_SIZE equ 2048

entry:
    jmp short start

header:
    dw UTILITY_MAGIC
    dw UTILITY_VERSION
    dw image_end
.name:
    db UTILITY_NAME
    times UTILITY_NAME_SIZE - ($ - .name) db 0
%if ($ - header) != UTILITY_HEADER_SIZE
%error "the stub's header no longer matches utility_layout.hpp"
%endif

start:
    cli
    mov ax, cs
    mov ss, ax
    mov sp, stack_top
    sti
    mov ds, ax
    mov ah, 52h
    int 21h
    mov ax, [es:UTILITY_ENTRY]
    or ax, [es:UTILITY_ENTRY + 2]
    jz .no_entry
    mov si, header
    call far [es:UTILITY_ENTRY]
    mov ah, 4Ch
    int 21h
.no_entry:
    push cs
    pop ds
    mov dx, no_entry_text
    mov ah, 09h
    int 21h
    mov ax, 4CFFh
    int 21h

no_entry_text:
    db "This program runs only in the Zorvane virtual PC", 13, 10, "$"

align 16
code_end:
; The stack lies behind the file, in the program's own block; the native entry keeps the
; block up to image_end and its buffers behind it.
stack_top equ code_end + STACK_SIZE
image_end equ stack_top
