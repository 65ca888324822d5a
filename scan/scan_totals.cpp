#include "scan_totals.h"

ScanTotals scan_totals;
