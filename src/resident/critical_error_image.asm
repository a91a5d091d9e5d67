; The interactive critical-error handler as an image to load at offset 0 of a segment of
; its own (appended to COMMAND.COM as resource id 1, version 3): 26 zero bytes, the offset
; of the critical-error entry, a Ctrl-C entry that returns with the carry set, the handler.
cpu 8086
org 0

image_start:
    times 26 db 0
    dw critical_error_handler
ctrl_c_entry:
    stc
    retf
%include "critical_error.inc"

%if (critical_error_handler - image_start) != 30
%error "the handler must begin at offset 30"
%endif
