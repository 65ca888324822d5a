/* X87 MARK: leaves the x87 as no program's start-up would, with a control
   word of its own and all eight registers full of known values.
   X87 CHECK: exit status 0 if the x87 is still as X87 MARK left it, 1 if a
   program run in between used it: an x87 instruction that sets it up,
   loads, stores and pops, or computes changes the control word, the status
   word, the tags or a register. A test-only tool: DOSBox cannot switch its
   x87 off, so this shows that a program does without one. */

        .code16
        .text
        .globl _start
_start:
        cld
        /* The command tail: a blank, then the word. */
        cmpb    $'C', 0x82
        je      check
        call    mark
        mov     $0x4C00, %ax
        int     $0x21

check:  fnsave  found
        call    mark
        fnsave  expected
        /* The 16-bit image: control, status and tag words, the last
           instruction's and operand's addresses (not compared: they are
           this tool's), then the eight registers of ten bytes. */
        mov     $found, %si
        mov     $expected, %di
        mov     $3, %cx
        repe cmpsw
        jne     changed
        mov     $found + 14, %si
        mov     $expected + 14, %di
        mov     $40, %cx
        repe cmpsw
        jne     changed
        mov     $0x4C00, %ax
        int     $0x21
changed:
        mov     $0x4C01, %ax
        int     $0x21

mark:   fninit
        fldcw   control
        mov     $values, %bx
        mov     $8, %cx
load:   filds   (%bx)
        add     $2, %bx
        loop    load
        ret

control: .word  0x0E7F          /* exceptions masked, 53-bit significand, round toward zero */
values: .word   11, 22, 33, 44, 55, 66, 77, 88
found:  .fill   94
expected: .fill 94

        .section .note.GNU-stack,"",@progbits
