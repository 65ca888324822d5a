/* COUNTRY: stays resident and makes the country query (INT 21h AX=3800h)
   answer "." as the thousands separator and "," as the decimal separator,
   as a German DOS does. A test-only tool: DOSBox answers only the US record. */

        .code16
        .text
        .globl _start
_start:
        jmp     install

old_handler:
        .word   0, 0

handler:
        cmp     $0x3800, %ax
        je      country
        ljmp    *%cs:old_handler
country:
        push    %si
        mov     %dx, %si
        pushf
        lcall   *%cs:old_handler
        jc      done
        movb    $'.', 7(%si)
        movb    $',', 9(%si)
done:   pop     %si
        lret    $2                      /* keep the flags of the call */
resident_end:

install:
        mov     $0x3521, %ax            /* the handler now in place */
        int     $0x21
        mov     %bx, old_handler
        mov     %es, old_handler+2
        push    %ds
        pop     %es
        mov     $handler, %dx
        mov     $0x2521, %ax
        int     $0x21
        mov     $resident_end + 15, %dx  /* paragraphs to keep, PSP included */
        mov     $4, %cl
        shr     %cl, %dx
        mov     $0x3100, %ax            /* terminate and stay resident */
        int     $0x21

        .section .note.GNU-stack,"",@progbits
