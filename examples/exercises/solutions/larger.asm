; larger: reads four numbers (-250 to 249) and prints the larger of the first
; two, then the larger of the last two, with one subroutine that both calls use.
; A call stores its return mailbox (07 and 15) into the subroutine's last B.
.zem
        READ
        STO x
        READ
        STO y
        LOAD back1
        STA return
        B max
        PRINT
        READ
        STO x
        READ
        STO y
        LOAD back2
        STA return
        B max
        PRINT
        STOP
.max    LOAD y          ; max: the calculator takes the larger of x and y
        SUB x
        BP takey
        LOAD x
        B return
.takey  LOAD y
.return B 0
.DC x
.DC y
.DC back1 7
.DC back2 15
.END
