/* A host's connection written in C over the library's C header, for the boundary test. */
#ifndef C_HEADER_CONNECTION_H
#define C_HEADER_CONNECTION_H

#include "library/SkorvinDLL.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct CHeaderConnection {
    SkorvinConnection base; /* first, as the header asks */
    char lastSql[256];
    const char* lastParam;
} CHeaderConnection;

void initCHeaderConnection(CHeaderConnection* connection);

#ifdef __cplusplus
}
#endif

#endif
