.zem
        STOP
        .END
.End
 .end