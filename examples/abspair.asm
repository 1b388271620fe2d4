; abspair: reads two numbers and prints the absolute value of each. Both go
; through one subroutine, abs. A call stores the mailbox to come back to into
; the subroutine's last instruction, the B at return, then jumps to abs.
; The PRINT after the first call is in mailbox 05, the one after the second
; in mailbox 11 (the listing's first column shows them).
.zem
        READ
        STO arg         ; abs works on arg
        LOAD back1
        STA return      ; abs's last B now goes to mailbox 05
        B abs
        PRINT
        READ
        STO arg
        LOAD back2
        STA return      ; and now to mailbox 11
        B abs
        PRINT
        STOP
.abs    LOAD arg        ; abs: the calculator takes the absolute value of arg
        BP return       ; 0 or more: arg is its own absolute value
        SUB arg         ; 0
        SUB arg         ; -arg
.return B 0             ; the caller's STA makes this B go back to it
.DC arg
.DC back1 5
.DC back2 11
.END
