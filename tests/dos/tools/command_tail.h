/* The tools' one argument, a file name, in the command tail at PSP:81h.
   END_WORD: with %al the word's first character and %si just past it,
   ends the word at the first blank or the tail's carriage return with a
   NUL; %si is then just past that NUL. */

        .macro  END_WORD
1:      cmp     $' ', %al
        je      2f
        cmp     $0x0D, %al
        je      2f
        lodsb
        jmp     1b
2:      movb    $0, -1(%si)
        .endm
