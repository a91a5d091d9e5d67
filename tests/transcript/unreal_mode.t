# Unreal mode: a program loads FS and GS with a 4 GiB segment in protected mode, returns to real mode, and then reads and writes an XMS block above 1 MiB with 32-bit offsets; the XMS driver sees the same bytes. Before the switch a 32-bit offset beyond FFFFh raises exception 13 as on a 386; unicorn keeps no segment limits in real mode, so there it raises none.
$ zorvane --cpu own --drive C=@GUEST@ --shell 'C:\UNREAL.COM'
XMS block locked at 00110000
real mode, 32-bit offset beyond FFFFh: exception 13
back in real mode: CR0 PE=0000
unreal mode, 4096 bytes written through FS and read through GS: 0 differ
  the dword at offset 4: 9E3779B1
XMS move of the block, first 16 bytes: 0 dwords differ
$ zorvane --cpu unicorn --drive C=@GUEST@ --shell 'C:\UNREAL.COM'
XMS block locked at 00110000
real mode, 32-bit offset beyond FFFFh: no exception
back in real mode: CR0 PE=0000
unreal mode, 4096 bytes written through FS and read through GS: 0 differ
  the dword at offset 4: 9E3779B1
XMS move of the block, first 16 bytes: 0 dwords differ
