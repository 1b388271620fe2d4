.zem
        READ
        STOP
.DC v0 0
.DC v1 5
.DC v2 007
.DC v3 999
.DC v4 -1
.DC v5 -500
.DC v6 -0
.DC v7 -000
.DC v8 -12
.DC v9 499
.DC v10 -00
.END
