; Another assembler's source that shares the extension: no header line.
section .text
global _start
_start: mov eax, 1
        ret
