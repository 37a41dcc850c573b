; KVMIRROR.COM: the output mirror Kivrel runs in DOSBox before a launch script. It stays resident
; and copies everything DOS programs write to the screen through DOS into a log file as well, so
; that Kivrel can tell why a game did not start, while the player still sees every line and every
; prompt exactly as before.
;
;   KVMIRROR <log file>    empties (or makes) the log file and stays resident
;
; It hooks INT 21h. Writes to the screen (AH=02h, AH=06h with a character, AH=09h, AH=40h on
; handle 1 or 2) first go to DOS's own handler unchanged; once that has returned, the same bytes
; are appended to the log file, opened and closed for each write, under the mirror's own PSP so
; that the program's file handles are never touched. A flag keeps the mirror's own calls from
; being mirrored. Programs under a DPMI host (DJGPP's CWSDPMI) reach the same real-mode vector.
;
; Build: nasm -f bin -o KVMIRROR.COM kvmirror.asm

        bits 16
        cpu 8086
        org 0x100

TAIL_LENGTH     equ 0x80
TAIL            equ 0x81
NAME_MAX        equ 127

start:
        jmp install

old21:          dd 0
ownpsp:         dw 0
busy:           db 0
onechar:        db 0
logname:        times NAME_MAX + 1 db 0

; ---- the resident part ----------------------------------------------------------------------------

hook21:
        cmp byte [cs:busy], 0
        jne .chain
        cmp ah, 0x40
        je .write
        cmp ah, 0x09
        je .string
        cmp ah, 0x02
        je .char
        cmp ah, 0x06
        je .direct
.chain:
        jmp far [cs:old21]

.write:                             ; BX handle, CX count, DS:DX bytes
        cmp bx, 1
        je .write_screen
        cmp bx, 2
        jne .chain
.write_screen:
        pushf
        call far [cs:old21]
        pushf
        jc .done                    ; nothing was written
        push cx
        mov cx, ax                  ; what DOS wrote
        call mirror
        pop cx
        jmp .done

.string:                            ; DS:DX, ended by '$'
        pushf
        call far [cs:old21]
        pushf
        push cx
        push di
        push es
        push ax
        push ds
        pop es
        mov di, dx
        mov cx, 0xFFFF
        mov al, '$'
        cld
        repne scasb
        mov cx, di
        sub cx, dx
        dec cx                      ; the length before the '$'
        pop ax
        pop es
        pop di
        call mirror
        pop cx
        jmp .done

.direct:                            ; DL = 0FFh reads a key instead
        cmp dl, 0xFF
        je .chain
.char:                              ; DL the character
        pushf
        call far [cs:old21]
        pushf
        mov [cs:onechar], dl
        push cx
        push dx
        push ds
        push cs
        pop ds
        mov dx, onechar
        mov cx, 1
        call mirror
        pop ds
        pop dx
        pop cx

.done:
        popf                        ; the flags DOS returned
        retf 2                      ; and not the caller's

; Appends CX bytes at DS:DX to the log file; every register and the caller's PSP stay as they were.
mirror:
        jcxz .out
        mov byte [cs:busy], 1
        push ax
        push bx
        push cx
        push dx
        push si
        push di
        push ds
        push es
        push bp
        mov si, dx                  ; the bytes stay at DS:SI while the name is used
        mov di, cx
        mov ah, 0x51                ; the program's PSP
        int 0x21
        mov bp, bx
        mov ah, 0x50                ; the mirror's own
        mov bx, [cs:ownpsp]
        int 0x21
        push ds
        push cs
        pop ds
        mov dx, logname
        mov ax, 0x3D01              ; open for writing
        int 0x21
        pop ds
        jc .restore
        mov bx, ax
        mov ax, 0x4202              ; to its end
        xor cx, cx
        xor dx, dx
        int 0x21
        jc .close
        mov ah, 0x40
        mov cx, di
        mov dx, si
        int 0x21
.close:
        mov ah, 0x3E
        int 0x21
.restore:
        mov ah, 0x50
        mov bx, bp
        int 0x21
        pop bp
        pop es
        pop ds
        pop di
        pop si
        pop dx
        pop cx
        pop bx
        pop ax
        mov byte [cs:busy], 0
.out:
        ret

resident_end:

; ---- installing -----------------------------------------------------------------------------------

install:
        ; DOS starts a .COM with CS = DS = ES = its PSP.
        mov [ownpsp], cs
        xor cx, cx
        mov cl, [TAIL_LENGTH]
        mov si, TAIL
.skip:
        jcxz usage
        cmp byte [si], ' '
        jne .name
        inc si
        dec cx
        jmp .skip
.name:
        mov di, logname
        xor bx, bx
.copy:
        jcxz .named
        mov al, [si]
        cmp al, ' '
        je .named
        cmp al, 13
        je .named
        cmp bx, NAME_MAX
        jae usage
        mov [di + bx], al
        inc bx
        inc si
        dec cx
        jmp .copy
.named:
        mov byte [di + bx], 0

        mov ah, 0x3C                ; an empty log for this run
        xor cx, cx
        mov dx, logname
        int 0x21
        jc cannot
        mov bx, ax
        mov ah, 0x3E
        int 0x21

        mov ax, 0x3521
        int 0x21
        mov [old21], bx
        mov [old21 + 2], es
        mov ax, 0x2521
        mov dx, hook21
        int 0x21

        mov es, [0x2C]              ; the environment is not needed any more
        mov ah, 0x49
        int 0x21

        mov dx, (resident_end - start + 0x100 + 15) / 16
        mov ax, 0x3100
        int 0x21

usage:
        mov dx, usage_text
        jmp fail
cannot:
        mov dx, cannot_text
fail:
        mov ah, 0x09
        int 0x21
        mov ax, 0x4C01
        int 0x21

usage_text:     db 'KVMIRROR <log file>', 13, 10, '$'
cannot_text:    db 'KVMIRROR: the log file cannot be made.', 13, 10, '$'
