# /E sizes below 17 or above 32766 are ignored, others resize the environment; either way COMSPEC is set and the command runs.
$ zorvane /E:16 /C echo small
small
$ zorvane /E:2000 /C echo sized
sized
$ zorvane /E:40000 /C echo ignored
ignored
