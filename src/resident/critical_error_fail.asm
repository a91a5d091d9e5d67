; The smallest critical-error handler image (resource id 1, version 0): a handler that
; answers Fail at once.
cpu 8086
org 0

%include "handler_image.inc"
critical_error_handler:
    mov al, 3
    iret

%if (critical_error_handler - image_start) != 30
%error "the handler must begin at offset 30"
%endif
