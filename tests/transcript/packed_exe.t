# A program packed by an EXE packer of EXEPACK's kind runs wherever it would load: its packed-file loader unpacks with segment arithmetic that wraps round at 1 MiB when the program lies in the first 64 KiB, so EXEC knows the loader by its signature and loads the program above 64 KiB. With the shell in upper memory, programs load from 0050h on.
$ zorvane --drive C=@GUEST@ /C PACKED
unpacked program runs
filled part of 24576 bytes intact
$ zorvane --drive C=@GUEST@ --shell 'C:\RUN.COM PACKED.EXE'
unpacked program runs
filled part of 24576 bytes intact
ended type 0 code 0
# The same program with the signature changed is loaded where it falls, low, and its loader finds the high memory area where it expects low memory: the dependence the loading above 64 KiB avoids.
$ zorvane --drive C=@GUEST@ /C UNMARKED
Packed file is corrupt
? exit 255
