Lines before the header are never read: READ ; not a comment
.Zem is no header, nor is an indented one:
 .zem
.zemfile starts the program; the rest of this line is ignored
        READ            ; a comment behind a mnemonic
        read
        STO first
.loop   LOAD first;no space before the comment
        b loop
.stop   STOP
        Load first
loop    ADD first
        ADD first extra
.back   SUB first extra more
        LOAD 42
        LOAD -7
; a comment line
	BZ	back	; tabs
.DC first
.dc second 12
.DC third -500
.DC fourth 007 999
.DC bad1 1000
.DC bad2 -0
.DC bad3 12a
.DC;
 .DC indented 5
.Dc READ
.DCx PRINT
        .END
.ENDING ends the program
        READ this is never read
