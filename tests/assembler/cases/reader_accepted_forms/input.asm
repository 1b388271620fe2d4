; lines before the header are ignored, even a faulty one:
        ADD
.zemfile: whatever follows the header

   ; only a comment
.start  READ
        sto first;comment right behind the operand
.again  stop
        LOAD first ; comment
	PRINT		; tab separated
.DC first
.dc café 7
        B start
        ADD café
.ENDING also counts as the terminator
        ADD   ; after the terminator
