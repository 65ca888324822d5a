/* The first instructions of MORVELIN.COM, at offset 100h with CS = DS = ES
   = SS. Until the processor is known to be a 386, only 8086 instructions. */

        .code16
        .section .startup, "ax"
        .globl _start
_start:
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
        mov     $__bss_end, %cx
        sub     %di, %cx
        xor     %al, %al
        rep stosb

        /* The compiled code addresses the stack through ESP and EBP. */
        movzwl  %sp, %esp
        xor     %ebp, %ebp
        calll   dos_start

        /* The compiled code, calls.cpp's too, needs the 386: the refusal
           makes its own two DOS calls (write the text, terminate). */
not_386:
        mov     $not_386_message, %dx
        mov     $0x09, %ah
        int     $0x21
        mov     $0x4C01, %ax
        int     $0x21

        /* With the data: the code is instructions alone, which a test
           disassembles. */
        .section .rodata
not_386_message:
        .ascii  "MORVELIN needs a 386 or later.\r\n$"

        .section .note.GNU-stack,"",@progbits
