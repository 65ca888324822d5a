/* HOLE PARAGRAPHS PROGRAM [ARGUMENTS]: runs PROGRAM (its full path, a .COM
   or an MZ program) in a memory block of exactly PARAGRAPHS, four hex
   digits, with all the memory above that block, its control block
   included, held by this tool and filled with a pattern. Exit status:
   PROGRAM's when that memory is as it was, 255 when something wrote into
   it, 254 when PROGRAM could not be run.
   A test-only tool: it shows that a program given too little memory writes
   nothing outside the block DOS gave it. */

        .code16
        .text
        .globl _start
_start:
        cld
        mov     $0x81, %si
        call    skip_blanks
        xor     %dx, %dx
        mov     $4, %cx
digit:  lodsb
        sub     $'0', %al
        cmp     $9, %al
        jbe     1f
        sub     $'A' - '0' - 10, %al
1:      shl     $4, %dx
        or      %al, %dl
        loop    digit
        mov     %dx, hole_size
        call    skip_blanks
        mov     %si, program
name:   lodsb
        cmp     $' ', %al
        je      named
        cmp     $0x0D, %al
        jne     name
named:  dec     %si
        mov     %si, %bx
        /* PROGRAM's command tail: what follows its name, up to the CR. */
        mov     $tail + 1, %di
copy:   lodsb
        stosb
        cmp     $0x0D, %al
        jne     copy
        mov     %di, %ax
        sub     $tail + 2, %ax
        mov     %al, tail
        movb    $0, (%bx)

        /* An MZ program or a .COM: DOS tells them by the first two bytes. */
        mov     program, %dx
        mov     $0x3D00, %ax
        int     $0x21
        jc      not_run
        mov     %ax, %bx
        mov     $signature, %dx
        mov     $2, %cx
        mov     $0x3F, %ah
        int     $0x21
        mov     $0x3E, %ah
        int     $0x21

        /* The tool keeps its own 64K, stack included. Above it, first fit:
           a room for PROGRAM's environment, which DOS allocates before the
           program's block; a block as large, which the hole cannot merge
           with and which no gap lower down can take; the hole; and the rest
           of memory, which the tool fills. Freed, the hole is the largest
           free block, which DOS gives a .COM. */
        mov     $0x1000, %bx
        mov     $0x4A, %ah
        int     $0x21
        jc      not_run
        mov     $ROOM, %bx
        call    allocate
        mov     %ax, environment_room
        mov     $ROOM, %bx
        call    allocate
        mov     hole_size, %bx
        call    allocate
        mov     %ax, hole
        mov     %ax, loader_entry + 2
        mov     $0xFFFF, %bx            /* fails, and tells what is left */
        mov     $0x48, %ah
        int     $0x21
        call    allocate
        mov     %ax, guard
        mov     %bx, guard_size

        mov     guard_size, %dx
        mov     guard, %bx
fill:   mov     %bx, %es
        xor     %di, %di
        mov     $PATTERN, %ax
        mov     $8, %cx
        rep stosw
        inc     %bx
        dec     %dx
        jnz     fill

        /* The guard's control block, and the six bytes at FFFAh of the
           hole's segment, as they are before the run. */
        mov     guard, %ax
        dec     %ax
        mov     %ax, %ds
        xor     %si, %si
        push    %cs
        pop     %es
        mov     $control_block, %di
        mov     $8, %cx
        rep movsw
        mov     %cs:hole, %ds
        mov     $0xFFFA, %si
        mov     $loader_words, %di
        mov     $3, %cx
        rep movsw
        push    %cs
        pop     %ds
        /* The zero word at FFFEh is a .COM's alone: an MZ program's
           stays as it was. */
        cmpw    $0x5A4D, signature
        jne     1f
        mov     loader_words + 4, %ax
        mov     %ax, loader_entry + 4
1:
        mov     hole, %es
        mov     $0x49, %ah
        int     $0x21
        mov     environment_room, %es
        mov     $0x49, %ah
        int     $0x21

        push    %ds
        pop     %es
        mov     %cs, tail_segment
        mov     %cs, fcb1_segment
        mov     %cs, fcb2_segment
        mov     %sp, saved_sp
        mov     program, %dx
        mov     $parameters, %bx
        mov     $0x4B00, %ax
        int     $0x21
        /* DOS 2 loses SS:SP in the call. */
        cli
        mov     %cs, %ax
        mov     %ax, %ss
        mov     %cs:saved_sp, %sp
        sti
        mov     %ax, %ds
        mov     %ax, %es
        jc      not_run
        mov     $0x4D, %ah
        int     $0x21
        mov     %al, status

        /* DOSBox's loader writes a .COM's entry address (0100h, its
           segment) and the zero word at FFFAh to FFFFh of its segment
           whatever the size of its block, before the program runs (an MZ
           program's entry address alone, through its stack at FFFEh):
           those six bytes must hold just that, and then what was there
           before. */
        cmpw    $0x1000, hole_size
        jae     above
        mov     hole, %es
        mov     $0xFFFA, %di
        mov     $loader_entry, %si
        mov     $3, %cx
        repe cmpsw
        jne     changed
        mov     $0xFFFA, %di
        mov     $loader_words, %si
        mov     $3, %cx
        rep movsw
above:  mov     guard, %ax
        dec     %ax
        mov     %ax, %es
        xor     %di, %di
        mov     $control_block, %si
        mov     $8, %cx
        repe cmpsw
        jne     changed

        mov     guard_size, %dx
        mov     guard, %bx
check:  mov     %bx, %es
        xor     %di, %di
        mov     $PATTERN, %ax
        mov     $8, %cx
        repe scasw
        jne     changed
        inc     %bx
        dec     %dx
        jnz     check
        mov     status, %al
        mov     $0x4C, %ah
        int     $0x21
        /* Put the control block back, so that DOS can still free this
           tool's memory. */
changed:
        mov     guard, %ax
        dec     %ax
        mov     %ax, %es
        xor     %di, %di
        mov     $control_block, %si
        mov     $8, %cx
        rep movsw
        mov     $0x4CFF, %ax
        int     $0x21
not_run:
        mov     $0x4CFE, %ax
        int     $0x21

/* INT 21h 48h for BX paragraphs: the segment in AX, or the tool ends. */
allocate:
        mov     $0x48, %ah
        int     $0x21
        jc      not_run
        ret

skip_blanks:
        lodsb
        cmp     $' ', %al
        je      skip_blanks
        dec     %si
        ret

        PATTERN = 0xA55A
        ROOM = 0x100                    /* 4K, more than an environment */

hole_size:      .word 0
hole:           .word 0
guard:          .word 0
guard_size:     .word 0
environment_room: .word 0
program:        .word 0
saved_sp:       .word 0
status:         .byte 0
signature:      .word 0
loader_entry:   .word 0x0100, 0, 0
loader_words:   .fill 6
control_block:  .fill 16
parameters:     .word 0                 /* PROGRAM gets this tool's environment */
                .word tail
tail_segment:   .word 0
                .word 0x5C
fcb1_segment:   .word 0
                .word 0x6C
fcb2_segment:   .word 0
tail:           .fill 130

        .section .note.GNU-stack,"",@progbits
