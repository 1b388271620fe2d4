; slips of case and of a letter or two, each with the name it was probably meant to be
.zem
.loop   READ
        BZ Done                 ; case
        LAOD one                ; two letters swapped
        ADD onee                ; a letter too many
        STO totl                ; a letter too few
        B lop                   ; as close to the label as to the data item: the label is first
        SUB nothing             ; nothing near
.done   STOP
.DC one 1
.DC total
.DC lip
.END
