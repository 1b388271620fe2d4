.Zem
        READ
        PRINT
        STOP
.END
