; The stand-in emulator: a tiny DOS program (MZ .EXE) that plays the part of the DOS build of MAME
; for the tests and the demo folder.
;
;   STANDIN -LISTFULL      writes a small game listing to standard output (CR LF lines), the way
;                          the emulator's full listing looks: a header line, then one set a line.
;   STANDIN -LISTINFO      writes the game information of the five sets (standard output, CR LF),
;                          the way the DOS builds' "-listinfo" looks (no block names the emulator).
;   STANDIN -HELP          writes the banner that names the version on its first line
;                          ("M.A.M.E. v0.37 BETA 16 (...) - Multiple Arcade Machine Emulator"),
;                          then the usage, as the DOS builds do.
;   STANDIN <set> ...      plays one of the five listed sets: appends its whole command tail,
;                          exactly as DOS passed it, as one line (CR LF) to LASTRUN.TXT in the
;                          current folder, and ends with errorlevel 0. On the way, as the emulator
;                          does:
;                            galaga   prints "loading rom ..." lines first (INT 21h AH=09h);
;                            dkong    prints a warning and waits for a key (INT 21h AH=08h), after
;                                     copying the text screen to SCREEN.TXT, so that a test sees
;                                     what the player sees while the prompt waits;
;                            invaders prints a note on known problems ("... is not supported.")
;                                     and goes on as a game that runs;
;                          the other two say nothing.
;                          Then, as the emulator does before a game: without "-SOUNDCARD" in the
;                          tail it shows its "Select the audio device" menu (the numbers of 0.35
;                          and later, the AWE32 left out) and waits for a key, after copying the
;                          text screen to SCREEN.TXT; it opens the card chosen (0 Silence, 1 the
;                          Sound Blaster, found by DOSBox's BLASTER variable, 5 the Ultrasound, by
;                          ULTRASND) or ends with "audio initialization failed" and errorlevel 1;
;                          and when CFG\<set>.cfg is not there (the
;                          game's first run, or no CFG folder) it shows the disclaimer, then writes
;                          that file, which it can only where the CFG folder exists. (The real one
;                          waits for "OK" at the disclaimer; the stand-in goes on, so that a test
;                          sees it without a keyboard.)
;                          Each game that runs prints the rate it ran at as it ends, as the
;                          emulator does ("Average FPS: 60.000000"; FPS.TXT beside it chooses
;                          another, see print_fps).
;   STANDIN chatter        (not listed) prints 5000 numbered lines, then the emulator's error, and
;                          ends with errorlevel 1: an emulator that writes far more than the
;                          output mirror keeps.
;   STANDIN <other set>    prints the emulator's error for a set it does not know (standard
;                          output) and ends with errorlevel 1, writing nothing.
;   STANDIN                (no set) appends the empty tail as above.
;
; Two builds of it stand for two versions of the emulator, as players keep them side by side:
; each names its version on the first line of its "-help", and their information differs for
; two sets, so that the demo shows a set good in one build only:
;   0.37b16 (the default)  pacman good, galaga bad (as above);
;   0.60 (-DNEWER)         galaga good (the files of the demo's archive), pacman bad (another CRC
;                          for pacman.6e).
;
; Build: nasm -f bin -o STANDIN.EXE standin.asm
;        nasm -f bin -DNEWER -o STANDIN60.EXE standin.asm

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
        ; The options that answer with a text and end: anywhere in the tail, in any letter case.
        mov di, listinfo
        mov dx, listinfo_len
        call tail_has
        je write_info
        mov di, help_word
        mov dx, help_len
        call tail_has
        je write_help
        mov di, listfull
        mov dx, listfull_len
        call tail_has
        je write_listing
        jmp play_set

; ZF set when the word at DS:DI, DX letters in capitals, stands in the command tail, in any letter
; case.
tail_has:
        xor cx, cx
        mov cl, [es:TAIL_LENGTH]
        mov si, TAIL
.scan:
        cmp cx, dx
        jb .none
        push cx
        push si
        push di
        mov bx, dx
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
        pop di
        pop si
        pop cx
        cmp ax, ax                  ; found: ZF set
        ret
.next:
        pop di
        pop si
        pop cx
        inc si
        dec cx
        jmp .scan
.none:
        or dx, dx                   ; not found: ZF clear (DX is not 0)
        ret

write_help:
        mov dx, help_text
        mov cx, help_text_len
        jmp write_and_end

write_info:
        mov dx, gameinfo
        mov cx, gameinfo_len
        jmp write_and_end

write_listing:
        mov dx, listing
        mov cx, listing_len
; Writes CX bytes at DS:DX to standard output and ends with errorlevel 0.
write_and_end:
        mov ah, 0x40
        mov bx, 1
        int 0x21
        jc fail
        mov ax, 0x4C00
        int 0x21

; The set is the tail's first word, in small letters (at most SET_MAX of them kept).
play_set:
        xor bx, bx
        xor cx, cx
        mov cl, [es:TAIL_LENGTH]
        mov si, TAIL
.skip:
        jcxz .copied
        mov al, [es:si]
        cmp al, ' '
        je .blank
        cmp al, 9
        jne .word
.blank:
        inc si
        dec cx
        jmp .skip
.word:
        xor bx, bx
.copy:
        jcxz .copied
        mov al, [es:si]
        cmp al, ' '
        je .copied
        cmp al, 9
        je .copied
        cmp al, 13
        je .copied
        cmp al, 'A'
        jb .keep
        cmp al, 'Z'
        ja .keep
        add al, 'a' - 'A'
.keep:
        cmp bx, SET_MAX
        jae .counted
        mov [setname + bx], al
.counted:
        inc bx
        inc si
        dec cx
        jmp .copy
.copied:
        mov [setlen], bx
        cmp bx, 0
        je append_tail

        mov di, set_galaga
        call same_set
        je loading_road
        mov di, set_dkong
        call same_set
        je warning_road
        mov di, set_pacman
        call same_set
        je append_tail
        call end_code_roads         ; returns only for the sets it does not play
        mov di, set_mspacman
        call same_set
        je append_tail

        ; A set the emulator does not know.
        mov dx, unknown_before
        mov cx, unknown_before_len
        call print
        mov dx, setname
        mov cx, [setlen]
        cmp cx, SET_MAX
        jbe .short
        mov cx, SET_MAX
.short:
        call print
        mov dx, unknown_after
        mov cx, unknown_after_len
        call print
        mov ax, 0x4C01
        int 0x21

loading_road:
        mov ah, 0x09
        mov dx, loading
        int 0x21
        jmp append_tail

warning_road:
        mov dx, warning
        mov cx, warning_len
        call print
        call copy_screen
        mov ah, 0x08                ; wait for a key, without echo
        int 0x21
        jmp append_tail

; ---- The roads that show how the emulator ends: a note on known problems, then a normal end
; (errorlevel 0); and a flood of lines before an error (errorlevel 1). ---------------------------

end_code_roads:
        mov di, set_invaders
        call same_set
        je .known_problems
        mov di, set_chatter
        call same_set
        je .chatter
        ret
.known_problems:
        mov dx, known_problems
        mov cx, known_problems_len
        call print
        jmp append_tail
.chatter:
        mov bp, CHATTER_LINES
.line:
        ; The counter's four digits go up by one, from the last.
        mov si, chatter_digits + 3
.carry:
        inc byte [si]
        cmp byte [si], '9'
        jbe .counted
        mov byte [si], '0'
        dec si
        cmp si, chatter_digits
        jae .carry
.counted:
        mov dx, chatter_line
        mov cx, chatter_line_len
        call print
        dec bp
        jnz .line
        mov dx, chatter_end
        mov cx, chatter_end_len
        call print
        mov ax, 0x4C01
        int 0x21

CHATTER_LINES   equ 5000

set_chatter:    db 7, 'chatter'
known_problems: db 'There are known problems with this game: cocktail mode is not supported.', 13, 10
known_problems_len equ $ - known_problems
chatter_line:   db 'chatter line '
chatter_digits: db '0000', 13, 10
chatter_line_len equ $ - chatter_line
chatter_end:    db 'ERROR: chatter could not stop talking.', 13, 10
chatter_end_len equ $ - chatter_end

; ---- end of the end-code roads --------------------------------------------------------------------

; ZF set when the set name equals the counted name at DS:DI.
same_set:
        push cx
        push si
        xor cx, cx
        mov cl, [di]
        cmp cx, [setlen]
        jne .done
        inc di
        mov si, setname
.next:
        jcxz .equal
        mov al, [si]
        cmp al, [di]
        jne .done
        inc si
        inc di
        dec cx
        jmp .next
.equal:
        cmp cx, cx
.done:
        pop si
        pop cx
        ret

; Writes CX bytes at DS:DX to standard output.
print:
        mov ah, 0x40
        mov bx, 1
        int 0x21
        ret

; Copies the text screen (page 0, 80 x 25) to SCREEN.TXT: one line (CR LF) for each row.
copy_screen:
        push es
        mov ah, 0x3C
        xor cx, cx
        mov dx, screen_file
        int 0x21
        jc .out
        mov bx, ax
        mov ax, 0xB800
        mov es, ax
        xor si, si
        mov bp, 25
.row:
        mov di, screen_line
        mov cx, 80
.char:
        mov al, [es:si]
        mov [di], al
        add si, 2
        inc di
        loop .char
        mov word [di], 0x0A0D
        mov ah, 0x40
        mov cx, 82
        mov dx, screen_line
        int 0x21
        dec bp
        jnz .row
        mov ah, 0x3E
        int 0x21
.out:
        pop es
        ret

append_tail:
        call before_game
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
        cmp word [setlen], 0
        je .end                     ; no game, no frames
        call print_fps
.end:
        mov ax, 0x4C00
        int 0x21

; The rate the emulator prints as a game ends, back in text mode, when frames were shown:
; "Average FPS: <rate>" (CR LF). FPS.TXT in the current folder, when there, gives the rate: its
; first line, at most FPS_MAX bytes; an empty one, no line at all (a game that ended before its
; first frame). Without it the rate is 60.000000.
print_fps:
        mov ax, 0x3D00              ; open for reading
        mov dx, fps_file
        int 0x21
        jc .default
        mov bx, ax
        mov ah, 0x3F
        mov cx, FPS_MAX
        mov dx, fps_rate
        int 0x21
        pushf
        push ax
        mov ah, 0x3E                ; close
        int 0x21
        pop cx                      ; the bytes read
        popf
        jc .default
        xor bx, bx
.scan:
        cmp bx, cx
        jae .counted
        cmp byte [fps_rate + bx], 13
        je .counted
        cmp byte [fps_rate + bx], 10
        je .counted
        inc bx
        jmp .scan
.counted:
        or bx, bx
        jz .none
        mov dx, fps_rate
        mov cx, bx
        jmp .line
.default:
        mov dx, fps_default
        mov cx, fps_default_len
.line:
        push dx
        push cx
        mov dx, fps_word
        mov cx, fps_word_len
        call print
        pop cx
        pop dx
        call print
        mov dx, crlf
        mov cx, 2
        call print
.none:
        ret

fail:
        mov ax, 0x4C01
        int 0x21

; What the emulator asks before a game: the sound card when the tail names none, and the
; disclaimer at a game's first run (no CFG\<set>.cfg). Nothing without a set.
before_game:
        cmp word [setlen], 0
        je .done
        mov di, soundcard_word
        mov dx, soundcard_len
        call tail_has
        jne .ask
        add si, soundcard_len       ; the card's number, after the spaces
.space:
        mov al, [es:si]
        cmp al, ' '
        jne .chosen
        inc si
        jmp .space
.ask:
        mov dx, sound_menu
        mov cx, sound_menu_len
        call print
        call copy_screen
        mov ah, 0x08                ; wait for a key, without echo: the card's number
        int 0x21
.chosen:
        call open_card
.disclaimer:
        ; CFG\<set>.cfg, the set cut to eight letters.
        mov cx, [setlen]
        cmp cx, 8
        jbe .name
        mov cx, 8
.name:
        mov si, setname
        mov di, cfg_name
.copy:
        mov al, [si]
        mov [di], al
        inc si
        inc di
        loop .copy
        mov byte [di], '.'
        mov byte [di + 1], 'c'
        mov byte [di + 2], 'f'
        mov byte [di + 3], 'g'
        mov byte [di + 4], 0
        mov ax, 0x3D00              ; open for reading: the game ran before
        mov dx, cfg_path
        int 0x21
        jc .first_run
        mov bx, ax
        mov ah, 0x3E
        int 0x21
        ret
.first_run:
        mov dx, disclaimer_before
        mov cx, disclaimer_before_len
        call print
        mov dx, setname
        mov cx, [setlen]
        cmp cx, SET_MAX
        jbe .short
        mov cx, SET_MAX
.short:
        call print
        mov dx, disclaimer_after
        mov cx, disclaimer_after_len
        call print
        mov ah, 0x3C                ; the answer remembered, where the CFG folder is there
        xor cx, cx
        mov dx, cfg_path
        int 0x21
        jc .done
        mov bx, ax
        mov ah, 0x3E
        int 0x21
.done:
        ret

; Opens the sound card numbered by the character in AL as the emulator's sound library numbers them
; (0 Silence, 1 Sound Blaster, 5 Ultrasound), finding it the way its drivers do: the Sound Blaster by
; the BLASTER variable DOSBox sets for its Sound Blaster, the Ultrasound by ULTRASND. A card that is
; not there, or that DOSBox never emulates, ends the start as the emulator does (errorlevel 1).
open_card:
        cmp al, '0'
        je .opened
        mov di, blaster_var
        mov dx, blaster_len
        cmp al, '1'
        je .look
        mov di, ultrasnd_var
        mov dx, ultrasnd_len
        cmp al, '5'
        jne .failed
.look:
        call env_has
        je .opened
.failed:
        mov dx, audio_failed
        mov cx, audio_failed_len
        call print
        mov ax, 0x4C01
        int 0x21
.opened:
        ret

; ZF set when the environment holds a variable whose "NAME=" is the DX bytes at DS:DI.
env_has:
        push es
        mov es, [es:0x2C]           ; the environment's segment, from the PSP
        xor si, si
.variable:
        cmp byte [es:si], 0
        je .none
        push si
        push di
        mov cx, dx
.compare:
        mov al, [es:si]
        cmp al, [di]
        jne .other
        inc si
        inc di
        loop .compare
        pop di
        pop si
        pop es
        cmp ax, ax                  ; found: ZF set
        ret
.other:
        pop di
        pop si
.skip:
        cmp byte [es:si], 0
        je .next
        inc si
        jmp .skip
.next:
        inc si
        jmp .variable
.none:
        pop es
        or dx, dx                   ; not found: ZF clear (DX is not 0)
        ret

blaster_var:    db 'BLASTER='
blaster_len     equ $ - blaster_var
ultrasnd_var:   db 'ULTRASND='
ultrasnd_len    equ $ - ultrasnd_var
audio_failed:   db 'audio initialization failed', 13, 10
                db 'Unable to initialize system', 13, 10
audio_failed_len equ $ - audio_failed
soundcard_word: db '-SOUNDCARD'
soundcard_len   equ $ - soundcard_word
sound_menu:     db 13, 10, 'Select the audio device:', 13, 10
                db '   0. Silence', 13, 10
                db '   1. Sound Blaster', 13, 10
                db '   3. Pro Audio Spectrum', 13, 10
                db '   4. Gravis Ultrasound Max', 13, 10
                db '   5. Gravis Ultrasound', 13, 10
                db '   6. Windows Sound System', 13, 10
                db '   7. Ensoniq Soundscape', 13, 10
                db 13, 10
sound_menu_len  equ $ - sound_menu
disclaimer_before:
                db 'Usage of emulators in conjunction with ROMs you don', 39, 't own is forbidden by copyright law.', 13, 10
                db 13, 10
                db 'IF YOU ARE NOT LEGALLY ENTITLED TO PLAY "'
disclaimer_before_len equ $ - disclaimer_before
disclaimer_after:
                db '" ON THIS EMULATOR, PRESS ESC.', 13, 10
                db 13, 10
                db 'Otherwise, type OK to continue', 13, 10
disclaimer_after_len equ $ - disclaimer_after
cfg_path:       db 'CFG\'
cfg_name:       times 13 db 0

SET_MAX         equ 12

listfull:       db '-LISTFULL'
listfull_len    equ $ - listfull
lastrun:        db 'LASTRUN.TXT', 0
crlf:           db 13, 10

FPS_MAX         equ 40
fps_file:       db 'FPS.TXT', 0
fps_word:       db 'Average FPS: '
fps_word_len    equ $ - fps_word
fps_default:    db '60.000000'
fps_default_len equ $ - fps_default
fps_rate:       times FPS_MAX db 0

set_pacman:     db 6, 'pacman'
set_galaga:     db 6, 'galaga'
set_dkong:      db 5, 'dkong'
set_invaders:   db 8, 'invaders'
set_mspacman:   db 8, 'mspacman'

unknown_before: db 'game "'
unknown_before_len equ $ - unknown_before
unknown_after:  db '" not supported', 13, 10
                db 'ERROR: the game cannot be run.', 13, 10
unknown_after_len equ $ - unknown_after

loading:        db 'loading rom 0: gg1_1b.3p', 13, 10
                db 'loading rom 1: gg1_2b.3m', 13, 10
                db 'loading rom 2: gg1_4b.2l', 13, 10, '$'

warning:        db 'WARNING: This game has protection which is not fully emulated.', 13, 10
                db 'Type any key to continue', 13, 10
warning_len     equ $ - warning

screen_file:    db 'SCREEN.TXT', 0

listing:
        db 'Name:     Description:', 13, 10
        db 'pacman    "Pac-Man (Midway)"', 13, 10
        db 'galaga    "Galaga (Namco rev. B)"', 13, 10
        db 'dkong     "Donkey Kong (US set 1)"', 13, 10
        db 'invaders  "Space Invaders"', 13, 10
        db 'mspacman  "Ms. Pac-Man"', 13, 10
listing_len     equ $ - listing

; The game information ("-LISTINFO" anywhere in the tail, any letter case): the emulator's
; "-listinfo" blocks for the five sets (with their controls, screens and, for pacman, a history
; text, as builds write them when HISTORY.DAT lies beside them), written to standard output, then
; errorlevel 0. The CRCs and sizes are those of the demo folder's ROM files (see demofiles.cpp): pacman and dkong are whole,
; galaga's archive has one file with a wrong CRC and lacks another, invaders has no archive, and
; the clone mspacman has all its files in its parent's archive.
listinfo:       db '-LISTINFO'
listinfo_len    equ $ - listinfo

help_word:      db '-HELP'
help_len        equ $ - help_word

; "-help": the banner that names the version on its first line, the one place the DOS builds
; print it, then the usage.
help_text:
%ifdef NEWER
        db 'M.A.M.E. v0.60 (May 24 2002) - Multiple Arcade Machine Emulator', 13, 10
        db 'Copyright (C) 1997-2002 by Nicola Salmoria and the MAME Team', 13, 10
%else
        db 'M.A.M.E. v0.37 BETA 16 (Jan  3 2027) - Multiple Arcade Machine Emulator', 13, 10
        db 'Copyright (C) 1997-2001 by Nicola Salmoria and the MAME Team', 13, 10
%endif
        db 13, 10
        db 'Usage:  MAME gamename [options]', 13, 10
        db 13, 10
        db '        MAME -list      for a brief list of supported games', 13, 10
        db '        MAME -listfull  for a full list of supported games', 13, 10
        db 13, 10
        db 'See readme.txt for a complete list of options.', 13, 10
help_text_len   equ $ - help_text

; As the DOS builds write it: no block naming the emulator, the sets from the first line.
gameinfo:
        db 'game (', 13, 10
        db 9, 'name pacman', 13, 10
        db 9, 'description "Pac-Man (Midway)"', 13, 10
        db 9, 'year 1980', 13, 10
        db 9, 'manufacturer "Namco (Midway license)"', 13, 10
%ifdef NEWER
        db 9, 'rom ( name pacman.6e size 4096 crc c1e6ab10 )', 13, 10
%else
        db 9, 'rom ( name pacman.6e size 4096 crc f9369829 )', 13, 10
%endif
        db 9, 'rom ( name pacman.6f size 4096 crc 970602ea )', 13, 10
        db 9, 'rom ( name pacman.6h size 4096 crc c697cc82 )', 13, 10
        db 9, 'rom ( name pacman.6j size 4096 crc d27d271e )', 13, 10
        db 9, 'rom ( name 82s123.7f size 32 crc 223682fd )', 13, 10
        db 9, 'driver ( status good color good sound good )', 13, 10
        db 9, 'input ( players 2 control joy4way buttons 0 coins 2 service )', 13, 10
        db 9, 'video ( screen raster orientation vertical x 224 y 288 colors 16 freq 60.606060 )', 13, 10
        db 9, 'history "Pac-Man (c) 1980 Namco.\n\nEat every dot of the maze while four ghosts give chase.\nAn energizer turns the ghosts blue for a while."', 13, 10
        db ')', 13, 10
        db 13, 10
        db 'game (', 13, 10
        db 9, 'name galaga', 13, 10
        db 9, 'description "Galaga (Namco rev. B)"', 13, 10
        db 9, 'year 1981', 13, 10
        db 9, 'manufacturer "Namco"', 13, 10
        db 9, 'rom ( name gg1_1b.3p size 4096 crc 70441b74 )', 13, 10
%ifdef NEWER
        db 9, 'rom ( name gg1_2b.3m size 4096 crc 87b0b896 )', 13, 10
%else
        db 9, 'rom ( name gg1_2b.3m size 4096 crc 72f80fc6 )', 13, 10
        db 9, 'rom ( name gg1_4b.2l size 4096 crc 72f80fc6 )', 13, 10
%endif
        db 9, 'driver ( status good color good sound good )', 13, 10
        db 9, 'input ( players 2 control joy2way buttons 1 coins 2 )', 13, 10
        db 9, 'video ( screen raster orientation vertical x 224 y 288 colors 576 freq 60.606060 )', 13, 10
        db ')', 13, 10
        db 13, 10
        db 'game (', 13, 10
        db 9, 'name dkong', 13, 10
        db 9, 'description "Donkey Kong (US set 1)"', 13, 10
        db 9, 'year 1981', 13, 10
        db 9, 'manufacturer "Nintendo of America"', 13, 10
        db 9, 'rom ( name c_5et_g.bin size 4096 crc 19e52a53 )', 13, 10
        db 9, 'rom ( name c_5ct_g.bin size 4096 crc 146988d7 )', 13, 10
        db 9, 'rom ( name c_5bt_g.bin size 4096 crc 48200d6b )', 13, 10
        db 9, 'rom ( name c_5at_g.bin size 4096 crc 1fa219f9 )', 13, 10
        db 9, 'driver ( status imperfect color good sound good )', 13, 10
        db 9, 'input ( players 2 control joy4way buttons 1 coins 1 )', 13, 10
        db 9, 'video ( screen raster orientation vertical x 224 y 256 colors 256 freq 60.000000 )', 13, 10
        db ')', 13, 10
        db 13, 10
        db 'game (', 13, 10
        db 9, 'name invaders', 13, 10
        db 9, 'description "Space Invaders"', 13, 10
        db 9, 'year 1978', 13, 10
        db 9, 'manufacturer "Taito"', 13, 10
        db 9, 'rom ( name invaders.h size 2048 crc 8fb1ecf1 )', 13, 10
        db 9, 'rom ( name invaders.g size 2048 crc aae87804 )', 13, 10
        db 9, 'rom ( name invaders.f size 2048 crc eb28524a )', 13, 10
        db 9, 'rom ( name invaders.e size 2048 crc 58b1dd78 )', 13, 10
        db 9, 'driver ( status good color good sound good )', 13, 10
        db 9, 'input ( players 1 control joy2way buttons 1 coins 1 tilt )', 13, 10
        db 9, 'video ( screen raster orientation horizontal x 256 y 224 colors 2 freq 60.000000 )', 13, 10
        db ')', 13, 10
        db 13, 10
        db 'game (', 13, 10
        db 9, 'name mspacman', 13, 10
        db 9, 'description "Ms. Pac-Man"', 13, 10
        db 9, 'year 1981', 13, 10
        db 9, 'manufacturer "Midway / General Computer Corporation"', 13, 10
        db 9, 'cloneof pacman', 13, 10
        db 9, 'romof pacman', 13, 10
        db 9, 'rom ( name pacman.6e merge pacman.6e size 4096 crc f9369829 )', 13, 10
        db 9, 'rom ( name pacman.6f merge pacman.6f size 4096 crc 970602ea )', 13, 10
        db 9, 'rom ( name pacman.6h merge pacman.6h size 4096 crc c697cc82 )', 13, 10
        db 9, 'rom ( name pacman.6j merge pacman.6j size 4096 crc d27d271e )', 13, 10
        db 9, 'rom ( name 82s123.7f merge 82s123.7f size 32 crc 223682fd )', 13, 10
        db 9, 'driver ( status good color good sound good )', 13, 10
        db 9, 'input ( players 2 control joy4way buttons 0 coins 2 )', 13, 10
        db 9, 'video ( screen raster orientation vertical x 224 y 288 colors 16 freq 60.606060 )', 13, 10
        db ')', 13, 10
        db 13, 10
gameinfo_len    equ $ - gameinfo

        align 2, db 0
setlen:         dw 0
setname:        times SET_MAX db 0
screen_line:    times 82 db 0
        align 2, db 0
image_end:
image_size      equ image_end - code_origin
entry           equ start - code_origin
