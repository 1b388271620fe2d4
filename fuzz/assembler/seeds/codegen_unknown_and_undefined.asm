.zem
        Load x
        LOAD count
        Foo bar
        ADD 100
        SUB 0042
        bz -1
        STA 7x
        STOP junk
        Stop x
        .DC y
        LOADLOADLOADLOAD x
        B nowhere
        LOAD x
.DC x 7
.END
