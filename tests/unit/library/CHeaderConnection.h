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
    char lastParam[64]; /* the first value, copied: the library's own lives only during the call */
} CHeaderConnection;

void initCHeaderConnection(CHeaderConnection* connection);

#ifdef __cplusplus
}
#endif

#endif
