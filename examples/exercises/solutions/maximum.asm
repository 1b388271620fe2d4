; maximum: reads a and b (-250 to 249) and prints the larger.
.zem
        READ
        STO a
        READ
        STO b
        SUB a           ; b - a is 0 or more when b is the larger
        BP second
        LOAD a
        B show
.second LOAD b
.show   PRINT
        STOP
.DC a
.DC b
.END
