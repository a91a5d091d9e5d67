; The interactive critical-error handler as an image (appended to COMMAND.COM as resource
; id 1, version 3).
cpu 8086
org 0

%include "handler_image.inc"
%include "critical_error.inc"

%if (critical_error_handler - image_start) != 30
%error "the handler must begin at offset 30"
%endif
