; output: UNMARKED.EXE
; The packed program of PACKED.EXE with its loader's signature changed, so that nothing
; knows it for a packed-file loader: loaded where it falls, in the first 64 KiB, it shows
; the loader's dependence on wrap-around at 1 MiB.
%define UNMARKED
%include "packed_exe.asm"
