# The BIOS video services write to video memory, keep the cursor in the BIOS data area, and a direct write to B800h is part of the screen; the stream shows the text of teletype and of writes at the cursor (09h, 0Ah, 13h), each placed on another row on a line of its own, but not the direct write.
$ zorvane --console=headless --screen-dump - --drive C=@GUEST@ --shell 'C:\VIDEO.COM'
Z

     AAA
Hi

          str





S








cell=1E41 cursor=0302 mode=5003 columns=0050 rows-1=0018 shape=0007
$ zorvane --console=headless --screen 100x30 --screen-dump @TMP@/dump.txt --drive C=@GUEST@ --shell 'C:\VIDEO.COM' && tail -n 1 @TMP@/dump.txt
cell=1E41 cursor=0302 mode=6403 columns=0064 rows-1=001D shape=0007
$ zorvane --drive C=@GUEST@ --shell 'C:\VIDEO.COM' </dev/null
AAA
Hi
str
S
cell=1E41 cursor=0302 mode=5003 columns=0050 rows-1=0018 shape=0007
# Pages: a program writes on page 1 while page 0 is shown, scrolls part of it (INT 10h 06h) and shows it (05h); the screen is the active page.
$ zorvane --console=headless --screen-dump - --drive C=@GUEST@ --shell 'C:\PAGE.COM'
P
X
page=0001 data area=0001
