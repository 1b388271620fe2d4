; difference: reads a and b and prints a - b.
.zem
        READ
        STO a
        READ
        STO b
        LOAD a
        SUB b
        PRINT
        STOP
.DC a
.DC b
.END
