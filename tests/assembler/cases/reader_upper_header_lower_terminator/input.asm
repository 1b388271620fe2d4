.ZEM
        READ
        print
        PRINT
        stop
.end
        ADD
