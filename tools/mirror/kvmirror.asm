; KVMIRROR.COM: the output mirror Kivrel runs in DOSBox before a launch script. It stays resident
; and copies everything DOS programs write to the screen through DOS into a log file as well, and
; records how the last program ended, so that Kivrel can tell why a game did not start, while the
; player still sees every line and every prompt exactly as before.
;
;   KVMIRROR <log file>    makes the log file anew and stays resident
;
; It hooks INT 21h. Writes to the screen (AH=02h, AH=06h with a character, AH=09h, AH=40h on
; handle 1 or 2) first go to DOS's own handler unchanged; once that has returned, the same bytes
; are added to the log file, opened and closed for each write, under the mirror's own PSP so that
; the program's file handles are never touched. The end of a program the command interpreter ran
; itself (AH=4Ch with its code in AL, or AH=00h, code 0), such as the emulator a batch file
; starts, is recorded in the log before DOS's handler ends it; the ends of the programs those
; start in turn (a DPMI host, a tool) are not. A flag keeps the
; mirror's own calls from being mirrored. Programs under a DPMI host (DJGPP's CWSDPMI) reach the
; same real-mode vector: the host reflects their output and their end to it.
;
; The log (platform/mirrorlog.h reads it):
;   bytes 0-7     "KVMIRROR"
;   byte 8        1 once a program has ended (the last one's end is kept), else 0
;   byte 9        that program's exit code
;   byte 10       1 once the output has filled the ring below and wrapped, else 0
;   byte 11       0
;   bytes 12-13   where the next output byte goes in the ring (little-endian, below RING)
;   bytes 14-15   CR LF
;   from byte 16  the ring: RING bytes at most. Until it wraps, the output is its first (12-13)
;                 bytes; once it has wrapped, the output's last RING bytes are the ring from that
;                 place to its end followed by its start up to that place.
; So a program that prints without end never makes the log longer than HEADER + RING bytes.
;
; Build: nasm -f bin -o KVMIRROR.COM kvmirror.asm

        bits 16
        cpu 8086
        org 0x100

TAIL_LENGTH     equ 0x80
TAIL            equ 0x81
NAME_MAX        equ 127
HEADER          equ 16
STATE_AT        equ 8               ; where the state below starts in the log
STATE_SIZE      equ 6
RING            equ 0x8000

start:
        jmp install

old21:          dd 0
ownpsp:         dw 0
shellpsp:       dw 0                ; the command interpreter's, which ran the mirror
callerpsp:      dw 0
endcode:        db 0
busy:           db 0
onechar:        db 0
; The log's bytes 8-13, as they are in the file.
state:
ended:          db 0
exitcode:       db 0
wrapped:        db 0
                db 0
ringpos:        dw 0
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
        cmp ah, 0x4C
        je .ending
        cmp ah, 0x00
        je .ending_zero
.chain:
        jmp far [cs:old21]

.ending_zero:                       ; AH=00h ends a program with code 0
        mov byte [cs:endcode], 0
        jmp .ended
.ending:                            ; AL the exit code
        mov [cs:endcode], al
.ended:
        call record_end
        jmp far [cs:old21]          ; DOS ends the program; nothing comes back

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

; Adds CX bytes at DS:DX to the log's ring; every register and the caller's PSP stay as they were.
mirror:
        jcxz .out
        push ax
        push bx
        push cx
        push dx
        push si
        push di
        mov si, dx                  ; the bytes stay at DS:SI while the name is used
        mov di, cx                  ; DI: the bytes still to write
        call open_log
        jc .out_pop
        cmp di, RING
        jb .piece
        add si, di                  ; more than the ring holds: only its last RING bytes
        sub si, RING
        mov di, RING
.piece:                             ; at most two pieces: up to the ring's end, then from its start
        mov cx, RING
        sub cx, [cs:ringpos]
        cmp di, cx
        jae .write
        mov cx, di
.write:
        call write_ring
        jc .close
        sub di, cx
        jnz .piece
        call write_state
.close:
        call close_log
.out_pop:
        pop di
        pop si
        pop dx
        pop cx
        pop bx
        pop ax
.out:
        ret

; Records the end of the current program with the code in endcode, when the command interpreter
; ran it: its PSP names the interpreter's as its parent. Every register stays as it was.
record_end:
        push ax
        push bx
        push cx
        push dx
        push ds
        mov byte [cs:busy], 1
        mov ah, 0x51                ; the ending program's PSP
        int 0x21
        mov ds, bx
        mov ax, [0x16]              ; its parent's
        mov byte [cs:busy], 0
        cmp ax, [cs:shellpsp]
        jne .out
        mov al, [cs:endcode]
        mov [cs:exitcode], al
        mov byte [cs:ended], 1
        call open_log
        jc .out
        call write_state
        call close_log
.out:
        pop ds
        pop dx
        pop cx
        pop bx
        pop ax
        ret

; Sets the busy flag, makes the mirror's own PSP the current one and opens the log for writing:
; BX its handle, or CF set (and everything undone) when it cannot be opened. Changes AX, BX, DX.
open_log:
        mov byte [cs:busy], 1
        mov ah, 0x51                ; the program's PSP
        int 0x21
        mov [cs:callerpsp], bx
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
        jc .failed
        mov bx, ax
        ret
.failed:
        call restore_psp
        stc
        ret

; Closes the log (handle BX) and undoes what open_log did. Changes AX, BX.
close_log:
        mov ah, 0x3E
        int 0x21
restore_psp:
        mov ah, 0x50
        mov bx, [cs:callerpsp]
        int 0x21
        mov byte [cs:busy], 0
        ret

; Writes CX bytes at DS:SI into the ring at its current place (CX never goes past its end), then
; moves SI and the place on, wrapping at the end. CF set when DOS refused. Changes AX, DX.
write_ring:
        push cx
        mov dx, [cs:ringpos]
        add dx, HEADER
        xor cx, cx
        mov ax, 0x4200              ; to that place
        int 0x21
        pop cx
        jc .out
        mov dx, si
        mov ah, 0x40
        int 0x21
        jc .out
        add si, cx
        mov ax, [cs:ringpos]
        add ax, cx
        cmp ax, RING
        jb .keep
        xor ax, ax
        mov byte [cs:wrapped], 1
.keep:
        mov [cs:ringpos], ax
        clc
.out:
        ret

; Writes the state into the log's header (handle BX). Changes AX, CX, DX.
write_state:
        xor cx, cx
        mov dx, STATE_AT
        mov ax, 0x4200
        int 0x21
        jc .out
        push ds
        push cs
        pop ds
        mov dx, state
        mov cx, STATE_SIZE
        mov ah, 0x40
        int 0x21
        pop ds
.out:
        ret

resident_end:

; ---- installing -----------------------------------------------------------------------------------

install:
        ; DOS starts a .COM with CS = DS = ES = its PSP.
        mov [ownpsp], cs
        mov ax, [0x16]              ; the PSP of the interpreter that runs the mirror
        mov [shellpsp], ax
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

        mov ah, 0x3C                ; a new log for this run: its header, no output, no end
        xor cx, cx
        mov dx, logname
        int 0x21
        jc cannot
        mov bx, ax
        mov ah, 0x40
        mov cx, HEADER
        mov dx, header
        int 0x21
        jc cannot
        cmp ax, HEADER
        jne cannot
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

header:         db 'KVMIRROR', 0, 0, 0, 0, 0, 0, 13, 10
usage_text:     db 'KVMIRROR <log file>', 13, 10, '$'
cannot_text:    db 'KVMIRROR: the log file cannot be made.', 13, 10, '$'
