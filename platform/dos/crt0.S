/* The first instructions of MORVELIN.COM, at offset 100h with CS = DS = ES
   = SS. Until the processor is known to be a 386, only 8086 instructions. */

#include "dos_functions.h"

        .code16
        .section .startup, "ax"
        .globl _start
_start:
        /* The program uses its whole segment, the stack from FFFEh down, so
           the block DOS gave it must hold 64K: DOS gives a .COM all the
           memory it has left, however little that is, and DOSBox sets SP to
           FFFEh whatever the block's size. Before the first push, then: the
           segment's end, CS + 1000h, must not lie past the block's, the
           word at PSP:02h. */
        mov     %cs, %ax
        add     $0x10, %ah
        cmp     0x02, %ax
        ja      not_enough_memory
        /* Give the rest back: ES is the program's segment at entry. DOS
           fails it only on a broken memory chain, errors 7 and 9, which
           the program's own table tells as "Not enough memory" too. */
        mov     $0x1000, %bx
        mov     $DOS_RESIZE_MEMORY, %ah
        int     $0x21
        jc      not_enough_memory

        /* An 8086 keeps flags bits 12 to 15 set, a 286 in real mode keeps
           bits 12 to 14 clear. */
        pushf
        pop     %ax
        mov     %ax, %cx
        and     $0x0FFF, %ax
        push    %ax
        popf
        pushf
        pop     %ax
        and     $0xF000, %ax
        cmp     $0xF000, %ax
        je      not_386
        mov     %cx, %ax
        or      $0x7000, %ax
        push    %ax
        popf
        pushf
        pop     %ax
        test    $0x7000, %ax
        jz      not_386
        push    %cx
        popf

        /* DOS does not clear the program's uninitialised data. */
        cld
        mov     $__bss_start, %di
        mov     $__bss_size, %cx
        xor     %al, %al
        rep stosb

        /* The compiled code addresses the stack through ESP and EBP. */
        movzwl  %sp, %esp
        xor     %ebp, %ebp
        jmp     dos_start               /* which does not return */

        /* The compiled code, calls.cpp's too, needs the 386: the refusal
           makes its own two DOS calls (write the text, terminate). */
not_386:
        mov     $not_386_message, %dx
        mov     $DOS_PRINT_STRING, %ah
        int     $0x21
failed:
        mov     $(DOS_TERMINATE << 8 | 1), %ax
        int     $0x21

        /* An error line as the program writes them, on standard error,
           with its name fixed as in the refusal above: reading the name
           from the environment is the compiled code's work. The stack
           from the message down: the code and constants below it are in
           the image, so in the block, and will not run again. */
not_enough_memory:
        mov     $memory_message, %sp
        mov     %sp, %dx
        mov     $memory_message_end - memory_message, %cx
        mov     $2, %bx                 /* standard error */
        mov     $DOS_WRITE, %ah
        int     $0x21
        jmp     failed

        /* With the data: the code is instructions alone, which a test
           disassembles. */
        .section .rodata
not_386_message:
        .ascii  "MORVELIN needs a 386 or later.\r\n$"
memory_message:
        .ascii  "MORVELIN: Not enough memory\r\n"
memory_message_end:

        .section .note.GNU-stack,"",@progbits
