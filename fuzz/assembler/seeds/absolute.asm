; absolute: reads numbers until a 0 and prints the absolute value of each
; (-500 has none that fits).
.zem
.next   READ
        BZ done
        BP show         ; 0 or more: already its own absolute value
        STO value
        SUB value       ; 0
        SUB value       ; -value
.show   PRINT
        B next
.done   STOP
.DC value
.END
