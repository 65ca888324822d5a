/* GRAPHIC: switches to video mode 0Eh, 640x200 in 16 colours, where the
   screen holds 80x25 characters as pixels and a program can write text only
   through the video BIOS.
   GRAPHIC FILE: reads the 80x25 characters back through the video BIOS,
   which finds each cell's pixels in its font, and writes them to FILE as
   SCRDUMP does for a text screen: character and attribute (always 07h) of
   each cell, a blank for a cell that it finds empty, then the BIOS cursor.
   A test-only tool: it shows what MORVELIN left on a graphics screen. */

#include "command_tail.h"

        .code16
        .text
        .globl _start
_start:
        cld
        mov     $0x81, %si
skip:   lodsb
        cmp     $' ', %al
        je      skip
        cmp     $0x0D, %al
        jne     dump
        mov     $0x000E, %ax            /* set the mode */
        int     $0x10
        mov     $0x4C00, %ax
        int     $0x21

        /* The file name: the command tail, blanks skipped, cut at the end. */
dump:   lea     -1(%si), %bp
        END_WORD

        mov     $0x03, %ah              /* the cursor, put back after the reading */
        xor     %bh, %bh
        int     $0x10
        mov     %dx, cursor

        mov     $cells, %di
        xor     %dh, %dh
row:    xor     %dl, %dl
column: mov     $0x02, %ah              /* to the cell */
        xor     %bh, %bh
        push    %dx
        int     $0x10
        mov     $0x08, %ah              /* its character */
        xor     %bh, %bh
        int     $0x10
        pop     %dx
        test    %al, %al
        jnz     found
        mov     $' ', %al
found:  mov     $0x07, %ah
        stosw
        inc     %dl
        cmp     $80, %dl
        jb      column
        inc     %dh
        cmp     $25, %dh
        jb      row

        mov     $0x02, %ah
        xor     %bh, %bh
        mov     cursor, %dx
        int     $0x10

        mov     %bp, %dx
        mov     $0x3C00, %ax            /* create */
        xor     %cx, %cx
        int     $0x21
        jc      failed
        mov     %ax, %bx
        mov     $cells, %dx
        mov     $4002, %cx              /* the cells and the cursor after them */
        mov     $0x40, %ah
        int     $0x21
        mov     $0x3E, %ah              /* close */
        int     $0x21
        mov     $0x4C00, %ax
        int     $0x21
failed: mov     $0x4C01, %ax
        int     $0x21

        .bss
cells:  .skip   4000
cursor: .skip   2

        .section .note.GNU-stack,"",@progbits
