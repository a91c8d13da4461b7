/* SkorvinDLL.h: the score-entry library SkorvinDLL for host programs written in C.
 *
 * The library exports two functions by name, "GetVersion" and "ShowForm" (stdcall on 32-bit
 * Windows, undecorated in the export table). Load the DLL by file name and look them up:
 *
 *   HMODULE library = LoadLibraryA("SkorvinDLL.dll");
 *   SkorvinShowFormProc showForm = (SkorvinShowFormProc)GetProcAddress(library, "ShowForm");
 *   showForm((uintptr_t)hostWindow, 0, 0, 0, 0, 0, 0, &myConnection.base);
 *
 * ShowForm shows the score window modally over the host's window and returns when the operator
 * closes it; the host window is disabled meanwhile. The connection is the host's open
 * connection to the examination database, borrowed for the call: a table of stdcall functions,
 * laid out as a COM interface is (the table pointer first). Texts are NUL-terminated GBK
 * (code page 936) bytes; statements use "?" placeholders, bound in order as text, and a null
 * value pointer is NULL. Never let a C++ exception or a longjmp leave these functions. */
#ifndef SKORVIN_DLL_H
#define SKORVIN_DLL_H

#include <stdint.h>

#ifdef _WIN32
#define SKORVIN_CALL __stdcall
#else
#define SKORVIN_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The library's rows go to a sink it passes to query(). */
typedef struct SkorvinRowSink SkorvinRowSink;
typedef struct SkorvinRowSinkTable {
    /* The column names, once, before the rows. */
    void(SKORVIN_CALL* columns)(SkorvinRowSink* self, int count, const char* const* names);
    /* One row: values[i] (lengths[i] bytes, not NUL-terminated) or a null pointer for NULL. */
    void(SKORVIN_CALL* row)(SkorvinRowSink* self, int count, const char* const* values, const int* lengths);
    /* The same for a row some of whose texts lost characters on their way to GBK (a "?" in
     * place of a character GBK lacks): lossy[i] is nonzero for each such text. */
    void(SKORVIN_CALL* lossyRow)(SkorvinRowSink* self, int count, const char* const* values, const int* lengths,
                                 const unsigned char* lossy);
} SkorvinRowSinkTable;
struct SkorvinRowSink {
    const SkorvinRowSinkTable* table;
};

/* What execute() returns when the statement failed: errorText() says why. */
#define SKORVIN_FAILED (-2)
/* What execute() may return when the server connection was lost during the call, so that the
 * statement may or may not have run, and the connection will be open again for the next call:
 * the library then reads back what happened before it runs anything again. */
#define SKORVIN_CONNECTION_LOST (-3)

/* The host's connection. Put a SkorvinConnection first in a structure of the host's own and
 * cast self back to it in the functions. */
typedef struct SkorvinConnection SkorvinConnection;
typedef struct SkorvinConnectionTable {
    /* Runs a statement that returns no rows: the number of rows it changed, -1 when the driver
     * does not say, SKORVIN_FAILED or SKORVIN_CONNECTION_LOST. */
    int(SKORVIN_CALL* execute)(SkorvinConnection* self, const char* sql, int paramCount, const char* const* params);
    /* Runs a query and hands its columns and rows to sink: 0, or SKORVIN_FAILED. */
    int(SKORVIN_CALL* query)(SkorvinConnection* self, const char* sql, int paramCount, const char* const* params,
                             SkorvinRowSink* sink);
    /* The provider's description of the last failure, valid until the next call. */
    const char*(SKORVIN_CALL* errorText)(SkorvinConnection* self);
} SkorvinConnectionTable;
struct SkorvinConnection {
    const SkorvinConnectionTable* table;
};

/* "GetVersion": the address of the static text "3.00". */
typedef const char*(SKORVIN_CALL* SkorvinGetVersionProc)(void);
/* "ShowForm": the host's native window (0 for none), six reserved values (ignored), the
 * connection (a null pointer: the window opens and reports its first query as failed). */
typedef void(SKORVIN_CALL* SkorvinShowFormProc)(uintptr_t hostWindow, uintptr_t reserved2, uintptr_t reserved3,
                                                uintptr_t reserved4, uintptr_t reserved5, uintptr_t reserved6,
                                                uintptr_t reserved7, SkorvinConnection* connection);

#ifdef __cplusplus
}
#endif

#endif
