; A DJGPP-built program as it behaves where no DPMI host is found: its real-mode stub (an MZ .EXE
; that carries DJGPP's "go32stub" information block, naming CWSDPMI.EXE as the host it loads)
; prints the stub's load error and ends with errorlevel 1. The tests and the demo use it as an
; emulator that needs CWSDPMI.EXE.
;
; Build: nasm -f bin -o NODPMI.EXE nodpmi.asm

        bits 16
        cpu 8086

HEADER_SIZE     equ 32
STACK_SIZE      equ 256

section header start=0
        db 'MZ'
        dw (HEADER_SIZE + image_size) % 512
        dw (HEADER_SIZE + image_size + 511) / 512
        dw 0
        dw HEADER_SIZE / 16
        dw (STACK_SIZE + 15) / 16
        dw 0xFFFF
        dw 0
        dw image_size + STACK_SIZE
        dw 0
        dw entry
        dw 0
        dw 0x1C
        dw 0
        times HEADER_SIZE - ($ - $$) db 0

section code follows=header vstart=0
code_origin:

start:
        mov ax, cs
        mov ds, ax
        mov ah, 0x40                ; the stub writes its message to standard output
        mov bx, 1
        mov cx, message_len
        mov dx, message
        int 0x21
        mov ax, 0x4C01
        int 0x21

message:        db 'Load error: no DPMI - Get csdpmi*b.zip', 13, 10
message_len     equ $ - message

; The stub's information block, as DJGPP's stub lays it out: its magic, then (further on) the
; name of the DPMI host it loads.
stubinfo:       db 'go32stub, v 2.02T', 0
                times 44 - ($ - stubinfo) db 0
                db 'CWSDPMI.EXE', 0

        align 2, db 0
image_end:
image_size      equ image_end - code_origin
entry           equ start - code_origin
