; output: FCBFILE.COM
; The FCB file functions: create, sequential writes and reads, close and open, random
; reads and writes, file size, block reads and writes (a partial record padded, a block
; write of no records setting the size), the random record, find first/next with normal
; and extended FCBs, rename and delete with wildcards, a DTA that would wrap, names that
; are not names, and a read-only drive.
%include "dos.inc"
%include "files.inc"
org 100h

; fcb NUMBER, FCB, 'label' : calls the FCB function at FCB and shows AL.
%macro fcb 3
  mov dx, %2
  mov ah, %1
  int 21h
  print %3
  print ' '
  call print_hex8
  crlf
%endmacro

  mov ah, 1Ah
  mov dx, buffer
  int 21h

  fcb 16h, f1, 'create FCBTEST.DAT'
  print 'drive byte '
  mov al, [f1]
  call print_hex8
  print ', record size '
  mov ax, [f1 + 0Eh]
  print_hex16
  crlf
  mov word [f1 + 0Eh], 10
  mov byte [f1 + 20h], 0
  mov si, digits
  call to_dta
  fcb 15h, f1, 'write record 0'
  mov si, letters
  call to_dta
  fcb 15h, f1, 'write record 1'
  call show_position
  fcb 10h, f1, 'close'
  fcb 10h, f1, 'close again'

  fcb 0Fh, f1, 'open'
  call show_size
  mov word [f1 + 0Eh], 10
  mov byte [f1 + 20h], 0
  fcb 14h, f1, 'read record 0'
  call show_dta10
  fcb 14h, f1, 'read record 1'
  call show_dta10
  fcb 14h, f1, 'read at the end'

  mov dword [f1 + 21h], 1
  fcb 21h, f1, 'random read of record 1'
  call show_dta10
  call show_position
  mov si, crosses
  call to_dta
  mov dword [f1 + 21h], 3
  fcb 22h, f1, 'random write of record 3'
  call show_size
  mov word [f2 + 0Eh], 10
  fcb 23h, f2, 'file size in records of 10'
  print 'records '
  mov ax, [f2 + 21h]
  print_hex16
  crlf

  mov dword [f1 + 21h], 0
  mov cx, 4
  fcb 27h, f1, 'block read of 4 records'
  call show_count
  mov cx, 40
  call show_dta
  print 'random record after it '
  mov ax, [f1 + 21h]
  print_hex16
  crlf
  mov word [f1 + 0Eh], 16
  mov dword [f1 + 21h], 2
  mov cx, 2
  fcb 27h, f1, 'block read past the end'
  call show_count
  mov cx, 16
  call show_dta

  mov word [f1 + 0Eh], 10
  mov dword [f1 + 21h], 1
  xor cx, cx
  fcb 28h, f1, 'block write of no records at record 1'
  call show_count
  call show_size
  fcb 23h, f2, 'file size in records'
  print 'records '
  mov ax, [f2 + 21h]
  print_hex16
  crlf
  mov word [f1 + 0Ch], 1
  mov byte [f1 + 20h], 5
  fcb 24h, f1, 'set random record'
  print 'random record '
  mov ax, [f1 + 21h]
  print_hex16
  crlf

  mov ah, 1Ah
  mov dx, 0FFF0h
  int 21h
  mov dword [f1 + 21h], 0
  mov word [f1 + 0Eh], 128
  fcb 21h, f1, 'random read of 128 bytes into a DTA at FFF0h'
  mov ah, 1Ah
  mov dx, buffer
  int 21h
  fcb 10h, f1, 'close'

  fcb 16h, f3, 'create FCBTWO.DAT'
  fcb 10h, f3, 'close'
  fcb 11h, wild, 'find first FCB?????.DAT'
  call show_found
  fcb 12h, wild, 'find next'
  call show_found
  fcb 12h, wild, 'find next'
  fcb 17h, ren, 'rename FCB?????.DAT to ????????.OLD'
  fcb 11h, old, 'find first ????????.OLD'
  call show_found
  fcb 12h, old, 'find next'
  call show_found
  fcb 13h, old, 'delete ????????.OLD'
  fcb 11h, old, 'find first ????????.OLD'
  fcb 0Fh, f1, 'open the deleted FCBTEST.DAT'

  mov ah, 39h
  mov dx, subdir
  int 21h
  fcb 11h, sub_plain, 'find SUB with a normal FCB'
  fcb 11h, sub_ext, 'find SUB with attribute 10h'
  print 'extended result '
  mov al, [buffer]
  call print_hex8
  print ' attribute '
  mov al, [buffer + 6]
  call print_hex8
  print ' drive '
  mov al, [buffer + 7]
  call print_hex8
  print ' name '
  mov si, buffer + 8
  mov cx, 11
  call dump_bytes
  crlf

  fcb 16h, bad1, 'create a name holding ..\'
  fcb 16h, bad2, 'create a name holding /'
  fcb 16h, bad3, 'create with a blank inside the name'
  fcb 0Fh, bad4, 'open on drive 27'
  fcb 16h, ro, 'create on the read-only drive D:'
  fcb 13h, ro_all, 'delete ????????.??? on D:'
  fcb 0Fh, ro_file, 'open KEEP.TXT on D:'
  mov word [ro_file + 0Eh], 4
  mov byte [ro_file + 20h], 0
  fcb 14h, ro_file, 'read from it'
  mov cx, 4
  call show_dta
  fcb 15h, ro_file, 'write to it'
  exit 0

; Copies the 10 bytes at SI to the DTA.
to_dta:
  mov di, buffer
  mov cx, 10
  rep movsb
  ret

show_position:
  print 'current block '
  mov ax, [f1 + 0Ch]
  print_hex16
  print ', record '
  mov al, [f1 + 20h]
  call print_hex8
  crlf
  ret

show_size:
  print 'file size '
  mov ax, [f1 + 10h]
  mov dx, [f1 + 12h]
  call print_dec32
  crlf
  ret

show_count:
  print 'records '
  mov ax, cx
  print_hex16
  crlf
  ret

show_dta10:
  mov cx, 10
; Shows CX bytes of the DTA, a dot for each byte that is not printable.
show_dta:
  mov si, buffer
  print '['
  call dump_bytes
  println ']'
  ret

dump_bytes:
  push ax
  push dx
.next:
  jcxz .done
  lodsb
  cmp al, ' '
  jb .dot
  cmp al, 7Eh
  jbe .put
.dot:
  mov al, '.'
.put:
  mov dl, al
  mov ah, 02h
  int 21h
  dec cx
  jmp .next
.done:
  pop dx
  pop ax
  ret

; The unopened FCB a search left in the DTA: drive, name, size.
show_found:
  cmp al, 0
  jne .none
  print 'found drive '
  mov al, [buffer]
  call print_hex8
  print ' name '
  mov si, buffer + 1
  mov cx, 11
  call dump_bytes
  print ' size '
  mov ax, [buffer + 1 + 1Ch]
  mov dx, [buffer + 1 + 1Eh]
  call print_dec32
  crlf
.none:
  ret

file_helpers
dos_helpers

digits db '0123456789'
letters db 'ABCDEFGHIJ'
crosses db 'xxxxxxxxxx'
subdir db 'SUB', 0
; FCBs: drive, 8 + 3 name, the rest zero.
f1 db 0, 'FCBTEST DAT'
  times 25 db 0
f2 db 0, 'FCBTEST DAT'
  times 25 db 0
f3 db 3, 'FCBTWO  DAT'
  times 25 db 0
wild db 0, 'FCB?????DAT'
  times 25 db 0
ren db 0, 'FCB?????DAT', 0, 0, 0, 0, 0, '????????OLD'
  times 9 db 0
old db 0, '????????OLD'
  times 25 db 0
sub_plain db 0, 'SUB        '
  times 25 db 0
sub_ext db 0FFh, 0, 0, 0, 0, 0, 10h
  db 0, 'SUB        '
  times 25 db 0
bad1 db 0, '..\OUT  TXT'
  times 25 db 0
bad2 db 0, 'A/B     TXT'
  times 25 db 0
bad3 db 0, 'A B     TXT'
  times 25 db 0
bad4 db 27, 'FCBTEST DAT'
  times 25 db 0
ro db 4, 'NEW     TXT'
  times 25 db 0
ro_all db 4, '???????????'
  times 25 db 0
ro_file db 4, 'KEEP    TXT'
  times 25 db 0
buffer times 128 db 0
