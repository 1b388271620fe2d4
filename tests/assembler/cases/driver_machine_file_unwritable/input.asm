.zem
.top    LOAD x
        ADD x
        load x
        BZ done
        LOAD 42
        LOAD 7
        LOAD 042
        B 03
        STO 000
        sub 99
        LOAD 9       ; a data name that looks like a number
.43     B 43         ; a label that looks like a number
        LOAD loop    ; both a data name and a label: the data item
.loop   PRINT x
        READ junk
.done   STOP
        B top
        bp loop
.DC x 250
.DC 9 -3
.DC loop 1
.END
