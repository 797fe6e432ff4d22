/* Control interface of the simulated governor (govsim). Tests link the library
 * and call these; the program itself reaches the library only through its
 * D2XX entry points. The demo sets the same things through GOVSIM_* variables. */
#ifndef GOVSIM_H
#define GOVSIM_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* On Windows only what is marked is exported: exactly the D2XX entry points
 * and this interface. */
#if defined(_WIN32)
#if defined(GOVSIM_BUILDING)
#define GOVSIM_EXPORT __declspec(dllexport)
#else
#define GOVSIM_EXPORT __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define GOVSIM_EXPORT __attribute__((visibility("default")))
#else
#define GOVSIM_EXPORT
#endif

enum govsim_time_mode {
    GOVSIM_INSTANT = 0,  /* a read returns at once, as if its time-out had passed */
    GOVSIM_REALTIME = 1  /* bytes take 120 us each on the line; a read waits */
};

/* Faults; `arg` 0 switches one off. */
enum govsim_fault {
    GOVSIM_FAULT_NO_DEVICE = 0,        /* no FTDI device: listing and opening fail */
    GOVSIM_FAULT_OPEN_STEP = 1,        /* arg: step that fails, 1 FT_ListDevices, 2 FT_Open,
                                          3 FT_SetBaudRate, 4 FT_SetTimeouts,
                                          5 FT_SetDataCharacteristics */
    GOVSIM_FAULT_READ_FAILS = 2,       /* arg N: FT_Read fails from its Nth call on */
    GOVSIM_FAULT_WRITE_FAILS = 3,      /* arg N: FT_Write fails from its Nth call on */
    GOVSIM_FAULT_PURGE_FAILS = 4,      /* FT_Purge fails */
    GOVSIM_FAULT_GOVERNOR_ABSENT = 5,  /* only the echo comes back */
    GOVSIM_FAULT_MODEL_CODE = 6,       /* arg: the model code the answers carry */
    GOVSIM_FAULT_BROKEN_CHECKSUM = 7,  /* answers break the word-sum rule */
    GOVSIM_FAULT_WRONG_MARKER = 8,     /* arg: the marker the answers carry */
    GOVSIM_FAULT_GARBAGE_ECHO = 9,     /* the echo before an answer is noise */
    GOVSIM_FAULT_PARTIAL_ANSWER = 10,  /* arg N: only the first N answer bytes come */
    GOVSIM_FAULT_TRICKLE = 11,         /* arg: ms between answer bytes */
    GOVSIM_FAULT_IGNORE_PAGES = 12,    /* the closing frame stores nothing */
    GOVSIM_FAULT_ALTER_BYTE = 13,      /* arg 6..84: the closing frame stores that byte
                                          with its lowest bit flipped */
    GOVSIM_FAULT_COUNT = 14
};

enum govsim_log_kind {
    GOVSIM_LOG_CALL = 0,     /* a D2XX call: name, detail, status */
    GOVSIM_LOG_TX = 1,       /* bytes the host wrote onto the line */
    GOVSIM_LOG_RX = 2,       /* bytes a read handed to the host */
    GOVSIM_LOG_GOVERNOR = 3  /* what the governor did: name, detail */
};

struct govsim_record {
    long long time_us; /* simulated time in instant mode, monotonic time otherwise */
    int kind;
    char name[32];
    char detail[64];
    unsigned status;
    size_t length; /* bytes of a TX or RX entry */
};

enum { GOVSIM_IMAGE_SIZE = 85 };

/* A fresh adapter and governor: factory memory with ID 0x1234, no faults,
 * instant mode, closed, empty log. */
GOVSIM_EXPORT void govsim_reset(void);
GOVSIM_EXPORT void govsim_set_time_mode(int mode);
/* Unplugs (0) or plugs in (1) the adapter. Unplugged: no device is listed,
 * FT_Open fails with FT_DEVICE_NOT_FOUND, and a handle opened before fails
 * every call with FT_IO_ERROR until FT_Close; plugged in again, a new FT_Open
 * works. A program that runs the library (the demo) does the same through the
 * file named by GOVSIM_CONTROL: "absent" or "present" (and "devices=N"), read
 * again at every call whenever its content changed. */
GOVSIM_EXPORT void govsim_set_present(int present);
/* How many adapters are listed (descriptions "ZDA-4", serial numbers
 * "GS000001", "GS000002", ...), all reaching the same governor; 1 at reset. */
GOVSIM_EXPORT void govsim_set_devices(int count);
/* Other FTDI devices listed before the adapters (descriptions "FT232R USB
 * UART", serial numbers "FX000001", ...), which another program holds: opening
 * one fails with FT_DEVICE_NOT_OPENED, and the attempt is logged. 0 at reset. */
GOVSIM_EXPORT void govsim_set_foreign_devices(int count);
GOVSIM_EXPORT void govsim_set_fault(int fault, int arg);

/* The governor's memory, 85 bytes as a settings image. Set takes it as it is. */
GOVSIM_EXPORT void govsim_get_memory(unsigned char* out85);
GOVSIM_EXPORT void govsim_set_memory(const unsigned char* in85);
GOVSIM_EXPORT int govsim_limit_mode(void);
/* Last throttle value received while limit mode was on; -1 before any. */
GOVSIM_EXPORT int govsim_servo_position(void);
GOVSIM_EXPORT int govsim_is_open(void);

GOVSIM_EXPORT size_t govsim_log_count(void);
/* Copies entry `index` and up to `capacity` of its bytes; 0 if there is none. */
GOVSIM_EXPORT int govsim_log_entry(size_t index, struct govsim_record* out,
                                   unsigned char* data, size_t capacity);
GOVSIM_EXPORT void govsim_clear_log(void);
/* What the log holds, in bytes (entries and their data); it is kept bounded,
 * the oldest entries going first. */
GOVSIM_EXPORT size_t govsim_log_bytes(void);

#if !defined(_WIN32)
/* The same adapter's line served on a pseudo-terminal, for a host that opens
 * a serial port: what is written on the slave goes onto the line, and what the
 * line gives back (the echo, the governor's answers) is read from it. The line
 * settings are the slave's, so traffic is understood only at 100000 baud, 8E2.
 * Writes the slave's path ("/dev/pts/3") into `path`; 0 when served, -1 when
 * no pseudo-terminal could be made. A second open serves a new one. */
GOVSIM_EXPORT int govsim_pty_open(char* path, size_t capacity);
/* Stops serving; a host still holding the slave sees it hang up. */
GOVSIM_EXPORT void govsim_pty_close(void);
/* Keeps `link` a symbolic link to the slave being served, as udev keeps a
 * /dev/serial/by-id link to the adapter's node; null or "" stops. Made at
 * once when a pseudo-terminal is served. 0, or -1 when it cannot be made. */
GOVSIM_EXPORT int govsim_pty_set_link(const char* link);
/* The adapter unplugged: the host holding the slave sees it hang up, and the
 * link is removed. */
GOVSIM_EXPORT void govsim_pty_unplug(void);
/* Waits until what the host wrote on the slave before the call has been taken
 * onto the line and all the line gave back has been handed to the terminal;
 * for tests, whose waits are not spent. 0; -2 at once when the adapter cannot
 * be opened (absent, or every device held), as nothing would reach the line;
 * -1 when nothing is served or `timeout_ms` passed first. */
GOVSIM_EXPORT int govsim_pty_settle(int timeout_ms);
/* Plugged in again: a new pseudo-terminal is served (its path into `path`)
 * and the link points at it. As govsim_pty_open. */
GOVSIM_EXPORT int govsim_pty_replug(char* path, size_t capacity);
#endif

#ifdef __cplusplus
}
#endif

#endif
