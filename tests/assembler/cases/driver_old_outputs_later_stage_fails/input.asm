.zem
        Load x
        STOP
.DC x 5
.END
