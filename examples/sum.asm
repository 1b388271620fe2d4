; sum: reads two numbers and prints their sum.
.zem
        READ
        STO first
        READ
        ADD first
        PRINT
        STOP
.DC first
.END
