; output: ENVSHOW.COM
; Prints its environment strings, then the count word and the program path behind them.
%include "dos.inc"
org 100h
  mov es, [PSP_ENVIRONMENT]
  xor di, di
.string:
  cmp byte [es:di], 0
  je .end
  print '<'
.char:
  mov dl, [es:di]
  inc di
  test dl, dl
  jz .next
  mov ah, 02h
  int 21h
  jmp .char
.next:
  println '>'
  jmp .string
.end:
  inc di
  print 'count '
  mov ax, [es:di]
  print_dec16
  print ' path '
  add di, 2
.path:
  mov dl, [es:di]
  inc di
  test dl, dl
  jz .done
  mov ah, 02h
  int 21h
  jmp .path
.done:
  println ''
  exit 0
  dos_helpers
