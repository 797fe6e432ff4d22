#pragma once

// The line a serial port is set to, apart from the port (Linux termios2, from
// <asm/termbits.h>, which cannot stand beside <termios.h>).
#include <asm/termbits.h>

// `line` made raw at exactly 100000 baud both ways (BOTHER), 8 data bits, even
// parity, 2 stop bits, no flow control, the receiver on and modem lines
// ignored; reads return at once with what is there.
// Every other setting (CMSPAR, ADDRB and the like) is cleared.
void MakeSerialLine(termios2& line);

// The first line setting that MakeSerialLine asks for and `line` (as read
// back from a port) lacks, by its flag's name ("PARENB"); null when all are
// there. `wire` false: a pseudo-terminal, which has no parity to keep.
const char* MissingLineSetting(const termios2& line, bool wire);
