; reverse: reads n (0 to 30), then n numbers, and prints those numbers in reverse
; order. They go into a table behind the data items, mailbox 29 on; free points
; to the first mailbox of the table that holds no number yet.
.zem
        READ
        STO left        ; numbers still to read
.read   LOAD left
        BZ back
        SUB one
        STO left
        LOAD free
        STA store       ; store becomes a STO to the free mailbox
        READ
.store  STO 0
        LOAD free
        ADD one
        STO free
        B read
.back   LOAD free
        SUB base
        BZ done         ; back at the start of the table
        LOAD free
        SUB one
        STO free
        STA fetch       ; fetch becomes a LOAD from the last number stored
.fetch  LOAD 0
        PRINT
        B back
.done   STOP
.DC left
.DC one 1
.DC free 29
.DC base 29
.END
