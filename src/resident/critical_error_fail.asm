; The smallest critical-error handler image (resource id 1, version 0): the same header as
; the interactive one, and a handler that answers Fail at once.
cpu 8086
org 0

image_start:
    times 26 db 0
    dw critical_error_handler
ctrl_c_entry:
    stc
    retf
critical_error_handler:
    mov al, 3
    iret

%if (critical_error_handler - image_start) != 30
%error "the handler must begin at offset 30"
%endif
