.zem
.DC a 1
        LOAD a
.DC b -2
        ADD b
        PRINT
        STOP
.DC c
.END
