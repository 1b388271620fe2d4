; sum: reads numbers until a 0 and prints their sum.
.zem
.next   READ
        BZ done
        ADD total
        STO total
        B next
.done   LOAD total
        PRINT
        STOP
.DC total 0
.END
