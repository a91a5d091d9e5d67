; output: ENVPOKE.COM
; Writes its parent's environment block in place, as a program may: the first letter of
; the value of POKE= becomes Z, and the entry OLD=... is renamed NEW=... (same length).
%include "dos.inc"
org 100h
  mov es, [PSP_PARENT]
  mov es, [es:PSP_ENVIRONMENT]
  xor di, di
.entry:
  cmp byte [es:di], 0
  je .done
  cmp word [es:di], 'PO'
  jne .not_poke
  cmp word [es:di + 2], 'KE'
  jne .not_poke
  cmp byte [es:di + 4], '='
  jne .not_poke
  mov byte [es:di + 5], 'Z'
  println 'value changed'
.not_poke:
  cmp word [es:di], 'OL'
  jne .skip
  cmp word [es:di + 2], 'D='
  jne .skip
  mov word [es:di], 'NE'
  mov byte [es:di + 2], 'W'
  println 'name changed'
.skip:
  cmp byte [es:di], 0
  je .next
  inc di
  jmp .skip
.next:
  inc di
  jmp .entry
.done:
  exit 0
  dos_helpers
