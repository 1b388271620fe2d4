; sortthree: reads three numbers (-250 to 249) and prints them from the smallest
; to the largest, swapping neighbours that are out of order: a and b, b and c,
; then a and b again.
.zem
        READ
        STO a
        READ
        STO b
        READ
        STO c
        LOAD b
        SUB a
        BP second       ; a <= b already
        LOAD a
        STO t
        LOAD b
        STO a
        LOAD t
        STO b
.second LOAD c
        SUB b
        BP third        ; b <= c already
        LOAD b
        STO t
        LOAD c
        STO b
        LOAD t
        STO c
.third  LOAD b
        SUB a
        BP show
        LOAD a
        STO t
        LOAD b
        STO a
        LOAD t
        STO b
.show   LOAD a
        PRINT
        LOAD b
        PRINT
        LOAD c
        PRINT
        STOP
.DC a
.DC b
.DC c
.DC t
.END
