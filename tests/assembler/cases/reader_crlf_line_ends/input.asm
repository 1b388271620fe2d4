.zem
        READ
        STO n
        PRINT
        STOP
.DC n
.END
