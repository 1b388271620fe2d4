.zem
        READ
        STO first
        PRINT
        STOP
.DC first
.END
