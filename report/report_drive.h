// The whole report for one drive: validate, walk, summarise, tabulate.
#ifndef MORVELIN_REPORT_REPORT_DRIVE_H
#define MORVELIN_REPORT_REPORT_DRIVE_H

#include <stdint.h>

// Returns 1 after a complete report, 0 when the drive is not valid or its
// root cannot be read (a message on standard error tells which). With
// `as_document`, where the platform writes documents, the report is one
// document for scripts instead of its text.
int16_t report_drive(uint8_t letter, bool as_document);

#endif
