.zem
.DC w0 1000
        READ
        STOP
.DC w1 0012
.DC w2 12a
.DC w3 abc
.DC w4 +5
.DC w5 -5a
.DC w6 -501
.DC w7 -600
.DC w8 -999
.DC w9 -1000
.DC w10 -1001
.DC w11 -
.DC w12 -0001
.DC w13 -12-
.DC w14 1234567890x
.END
