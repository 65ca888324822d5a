/* SCRDUMP FILE: writes the 80x25 text screen (B800:0000, 4000 bytes of
   character and attribute) and then the BIOS cursor (column, row) to FILE.
   A test-only tool: it shows what MORVELIN left on the screen. */

#include "command_tail.h"

        .code16
        .text
        .globl _start
_start:
        cld
        /* The file name: the command tail, blanks skipped, cut at the end. */
        mov     $0x81, %si
skip:   lodsb
        cmp     $' ', %al
        je      skip
        lea     -1(%si), %dx
        END_WORD

        mov     $0x3C00, %ax            /* create */
        xor     %cx, %cx
        int     $0x21
        jc      failed
        mov     %ax, %bx

        push    %ds
        mov     $0xB800, %ax
        mov     %ax, %ds
        xor     %dx, %dx
        mov     $4000, %cx
        mov     $0x40, %ah              /* write the screen */
        int     $0x21
        pop     %ds

        push    %bx
        mov     $0x03, %ah              /* the cursor */
        xor     %bh, %bh
        int     $0x10
        pop     %bx
        mov     %dx, cursor
        mov     $cursor, %dx
        mov     $2, %cx
        mov     $0x40, %ah
        int     $0x21

        mov     $0x3E, %ah              /* close */
        int     $0x21
        mov     $0x4C00, %ax
        int     $0x21
failed: mov     $0x4C01, %ax
        int     $0x21

cursor: .word   0

        .section .note.GNU-stack,"",@progbits
