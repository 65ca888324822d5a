/* MORVELIN.COM: one flat 64K segment loaded at offset 100h; code, data and
   uninitialised data from there up, the stack down from the top. Linked as
   ELF, so that --gc-sections can drop what nothing calls (ld collects no
   garbage for a binary output), and then copied out as the flat binary. */
OUTPUT_ARCH(i386)
ENTRY(_start)

STACK_SIZE = 0x2000;

SECTIONS
{
  . = 0x100;
  .text : {
    *(.startup)
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .init_array : {
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
  }
  .data : { *(.data .data.*) }
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    __bss_end = .;
  }
  __bss_size = __bss_end - __bss_start;
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.fini_array*) *(.dtors*) }
}

ASSERT(__bss_end + STACK_SIZE <= 0x10000, "code, data and uninitialised data leave no room for the stack")
