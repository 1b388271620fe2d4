; reads a number and prints it back
.zem
        READ
        STO first
        PRINT
        STOP
.DC first
.END
