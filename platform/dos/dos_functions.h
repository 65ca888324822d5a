/* INT 21h functions, by the number DOS takes in AH: plain numbers, so that
   the assembly start-up, which calls DOS before the compiled code can run,
   names them as the compiled code does. */
#ifndef MORVELIN_PLATFORM_DOS_DOS_FUNCTIONS_H
#define MORVELIN_PLATFORM_DOS_DOS_FUNCTIONS_H

#define DOS_PRINT_STRING 0x09 /* up to a "$" */
#define DOS_SELECT_DISK 0x0E
#define DOS_GET_CURRENT_DISK 0x19
#define DOS_SET_TRANSFER_ADDRESS 0x1A
#define DOS_GET_TRANSFER_ADDRESS 0x2F
#define DOS_GET_DISK_FREE_SPACE 0x36
#define DOS_GET_COUNTRY_INFO 0x38
#define DOS_WRITE 0x40
#define DOS_IOCTL 0x44
#define DOS_RESIZE_MEMORY 0x4A
#define DOS_TERMINATE 0x4C
#define DOS_FIND_FIRST 0x4E
#define DOS_FIND_NEXT 0x4F

#endif
