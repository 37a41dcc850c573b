; An empty ZIP archive (only the end-of-central-directory record): the placeholder ROM sets of the
; demo folder.
;
; Build: nasm -f bin -o EMPTY.ZIP emptyzip.asm

        db 'PK', 5, 6       ; end of central directory signature
        times 18 db 0       ; no disks, no entries, no directory, no comment
