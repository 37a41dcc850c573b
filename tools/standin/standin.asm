; The stand-in emulator: a tiny DOS program (MZ .EXE) that plays the part of the DOS build of MAME
; for the tests and the demo folder.
;
;   STANDIN -LISTFULL      writes a small game listing to standard output (CR LF lines), the way
;                          the emulator's full listing looks: a header line, then one set a line.
;   STANDIN anything else  appends its whole command tail, exactly as DOS passed it, as one line
;                          (CR LF) to LASTRUN.TXT in the current folder.
;
; Build: nasm -f bin -o STANDIN.EXE standin.asm

        bits 16
        cpu 8086

HEADER_SIZE     equ 32
STACK_SIZE      equ 256
TAIL_LENGTH     equ 0x80            ; PSP: length of the command tail
TAIL            equ 0x81            ; PSP: the command tail, ended by CR

section header start=0
        db 'MZ'
        dw (HEADER_SIZE + image_size) % 512          ; bytes used in the last 512-byte page
        dw (HEADER_SIZE + image_size + 511) / 512    ; pages in the file
        dw 0                                        ; relocation entries
        dw HEADER_SIZE / 16                         ; header size in paragraphs
        dw (STACK_SIZE + 15) / 16                   ; extra paragraphs needed (the stack)
        dw 0xFFFF                                   ; extra paragraphs wanted
        dw 0                                        ; SS, relative to the load segment
        dw image_size + STACK_SIZE                  ; SP
        dw 0                                        ; checksum (unused)
        dw entry                                    ; IP
        dw 0                                        ; CS, relative to the load segment
        dw 0x1C                                     ; relocation table offset
        dw 0                                        ; overlay number
        times HEADER_SIZE - ($ - $$) db 0

section code follows=header vstart=0
code_origin:

; DOS starts us with DS = ES = the PSP.
start:
        mov ax, cs
        mov ds, ax                  ; DS: our strings; ES stays on the PSP

        ; Look for "-LISTFULL" anywhere in the tail, in any letter case.
        xor cx, cx
        mov cl, [es:TAIL_LENGTH]
        mov si, TAIL
.scan:
        cmp cx, listfull_len
        jb append_tail
        push cx
        push si
        mov di, listfull
        mov bx, listfull_len
.compare:
        mov al, [es:si]
        cmp al, 'a'
        jb .upper
        cmp al, 'z'
        ja .upper
        sub al, 'a' - 'A'
.upper:
        cmp al, [di]
        jne .next
        inc si
        inc di
        dec bx
        jnz .compare
        pop si
        pop cx
        jmp write_listing
.next:
        pop si
        pop cx
        inc si
        dec cx
        jmp .scan

write_listing:
        mov ah, 0x40                ; write to standard output
        mov bx, 1
        mov cx, listing_len
        mov dx, listing
        int 0x21
        jc fail
        mov ax, 0x4C00
        int 0x21

append_tail:
        mov dx, lastrun
        mov ax, 0x3D01              ; open for writing
        int 0x21
        jnc .opened
        mov ah, 0x3C                ; missing: create it
        xor cx, cx
        mov dx, lastrun
        int 0x21
        jc fail
.opened:
        mov bx, ax
        mov ax, 0x4202              ; to the end of the file
        xor cx, cx
        xor dx, dx
        int 0x21
        jc fail
        xor cx, cx
        mov cl, [es:TAIL_LENGTH]
        jcxz .line_end              ; writing 0 bytes would truncate the file
        push ds
        mov ax, es
        mov ds, ax
        mov dx, TAIL
        mov ah, 0x40
        int 0x21
        pop ds
        jc fail
.line_end:
        mov ah, 0x40
        mov cx, 2
        mov dx, crlf
        int 0x21
        jc fail
        mov ah, 0x3E                ; close
        int 0x21
        mov ax, 0x4C00
        int 0x21

fail:
        mov ax, 0x4C01
        int 0x21

listfull:       db '-LISTFULL'
listfull_len    equ $ - listfull
lastrun:        db 'LASTRUN.TXT', 0
crlf:           db 13, 10

listing:
        db 'Name:     Description:', 13, 10
        db 'pacman    "Pac-Man (Midway)"', 13, 10
        db 'galaga    "Galaga (Namco rev. B)"', 13, 10
        db 'dkong     "Donkey Kong (US set 1)"', 13, 10
        db 'invaders  "Space Invaders"', 13, 10
        db 'mspacman  "Ms. Pac-Man"', 13, 10
listing_len     equ $ - listing

        align 2, db 0
image_end:
image_size      equ image_end - code_origin
entry           equ start - code_origin
