; reverse: reads numbers until a 0 and prints them in reverse order.
; The numbers go into a table behind the data items; STA builds the STO
; that stores each one and the LOAD that fetches it back, since an
; instruction names a fixed mailbox. The 22 instructions and 4 data items
; take mailboxes 00 to 25, so the table starts at 26.
.zem
.read   READ
        BZ back
        STO value
        LOAD free
        STA store       ; store becomes STO with the free mailbox
        LOAD value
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
        STA fetch       ; fetch becomes LOAD from the last filled mailbox
.fetch  LOAD 0
        PRINT
        B back
.done   STOP
.DC value
.DC one 1
.DC free 26
.DC base 26
.END
