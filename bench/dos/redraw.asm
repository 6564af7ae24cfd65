; A mode-13h full-screen redraw at every vertical retrace: a yardstick for what an emulator
; spends to show a 320x200 picture that changes at every frame. Each frame fills a 64000-byte
; back buffer with one-pixel bands whose colours move by one each frame (so every line of the
; screen changes), waits for the start of a retrace on port 3DAh, then copies the buffer whole
; to A000:0000 with rep movsd.
; Usage: REDRAW [SECONDS]   runs that long (none or 0: until a key), then restores text mode
; and writes "frames F ticks T" (frames drawn, BIOS ticks of 1/18.2 s run) to standard output
; and to FRAMES.TXT in the current folder. Build: nasm -f bin -o redraw.com redraw.asm

        cpu 386
        org 100h

start:  cld
        ; The back buffer is the 64 KB segment just past this program's own; DOS gives a .COM
        ; program all free memory, whose end (a segment) is at offset 2 of the PSP.
        mov ax, cs
        add ax, 1000h
        mov [back], ax
        add ax, 1000h
        cmp ax, [2]
        jbe parse
        mov dx, no_memory
        mov ah, 9
        int 21h
        mov ax, 4C01h
        int 21h

parse:  ; The seconds on the command line (length at 80h, text from 81h), as BIOS ticks:
        ; seconds x 1193182 / 65536, the timer's rate.
        mov si, 81h
        movzx cx, byte [80h]
        xor eax, eax
.next:  jcxz .done
        dec cx
        movzx ebx, byte [si]
        inc si
        sub bl, '0'
        jb .next                ; spaces and other characters are skipped
        cmp bl, 9
        ja .next
        imul eax, eax, 10
        add eax, ebx
        cmp eax, 3600           ; an hour at most keeps the product below in 32 bits
        jbe .next
        mov eax, 3600
        jmp .next
.done:  imul eax, eax, 1193182
        shr eax, 16
        mov [limit], eax

        mov ax, 13h             ; 320x200, 256 colours
        int 10h
        ; The palette: entry i is red i/4, green 63 - i/4, blue (i * 4) mod 64.
        mov dx, 3C8h
        xor al, al
        out dx, al
        inc dx
        xor bx, bx
.pal:   mov al, bl
        shr al, 2
        out dx, al
        mov al, 63
        sub al, bl
        shr al, 2
        out dx, al
        mov al, bl
        shl al, 2
        and al, 63
        out dx, al
        inc bl
        jnz .pal

        call ticks_now
        mov [t0], eax

frame:  ; Draw: row y gets colour (frame + y) mod 256 in all its 320 bytes.
        mov es, [back]
        xor di, di
        mov bl, [frames]
        mov si, 200
.row:   mov al, bl
        mov ah, al
        mov dx, ax
        shl eax, 16
        mov ax, dx
        mov cx, 80
        rep stosd
        inc bl
        dec si
        jnz .row

        ; Wait for a retrace to begin: let the current one (if any) end, then poll for the next.
        mov dx, 3DAh
.busy:  in al, dx
        test al, 8
        jnz .busy
.wait:  in al, dx
        test al, 8
        jz .wait

        ; Show: the whole buffer to the screen.
        push ds
        mov ax, 0A000h
        mov es, ax
        mov ds, [back]
        xor si, si
        xor di, di
        mov cx, 16000
        rep movsd
        pop ds
        inc dword [frames]

        mov ah, 1               ; a key waiting ends the run (and is taken)
        int 16h
        jz .nokey
        xor ah, ah
        int 16h
        jmp finish
.nokey: cmp dword [limit], 0
        je frame
        call ticks_now
        sub eax, [t0]
        cmp eax, [limit]
        jb frame

finish: call ticks_now
        sub eax, [t0]
        mov [elapsed], eax
        mov ax, 3               ; back to 80x25 text
        int 10h

        ; The report line, to standard output and to FRAMES.TXT.
        push ds
        pop es
        mov di, line
        mov si, s_frames
        call put_str
        mov eax, [frames]
        call put_dec
        mov si, s_ticks
        call put_str
        mov eax, [elapsed]
        call put_dec
        mov ax, 0A0Dh
        stosw
        sub di, line
        mov [line_len], di

        mov bx, 1
        call write_line
        mov ah, 3Ch             ; create (or truncate) FRAMES.TXT
        xor cx, cx
        mov dx, report_name
        int 21h
        jc .fail
        mov bx, ax
        call write_line
        jc .fail
        mov ah, 3Eh
        int 21h
        mov ax, 4C00h
        int 21h
.fail:  mov dx, no_report
        mov ah, 9
        int 21h
        mov ax, 4C02h
        int 21h

; EAX = the BIOS tick count (0040:006C), counted on past midnight's reset to 0.
ticks_now:
        push es
        mov ax, 40h
        mov es, ax
        mov eax, [es:6Ch]
        pop es
        cmp eax, [t0]
        jae .ok
        add eax, 1800B0h        ; ticks in a day
.ok:    ret

; Writes the report line to the file handle in BX; CF set when not all of it was written.
write_line:
        mov ah, 40h
        mov cx, [line_len]
        mov dx, line
        int 21h
        jc .out
        cmp ax, [line_len]      ; a short write is a failure too
        jae .out
        stc
.out:   ret

; Copies the string at SI (ending in 0) to ES:DI.
put_str:
        lodsb
        test al, al
        jz .end
        stosb
        jmp put_str
.end:   ret

; Writes EAX in decimal to ES:DI.
put_dec:
        mov ebx, 10
        xor cx, cx
.div:   xor edx, edx
        div ebx
        push dx
        inc cx
        test eax, eax
        jnz .div
.put:   pop ax
        add al, '0'
        stosb
        loop .put
        ret

no_memory   db "Not enough memory for the back buffer.", 13, 10, "$"
no_report   db "Cannot write FRAMES.TXT.", 13, 10, "$"
report_name db "FRAMES.TXT", 0
s_frames    db "frames ", 0
s_ticks     db " ticks ", 0
back        dw 0
frames      dd 0
limit       dd 0
t0          dd 0
elapsed     dd 0
line_len    dw 0
line        times 40 db 0
