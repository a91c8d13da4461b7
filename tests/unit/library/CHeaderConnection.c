/* A host's connection written in C over SkorvinDLL.h: a fixed answer of one column and two rows
 * to every query, and the statements it was given kept for the test to read. */
#include "CHeaderConnection.h"

#include <stdio.h>
#include <string.h>

static int SKORVIN_CALL execute(SkorvinConnection* base, const char* sql, int paramCount, const char* const* params)
{
    CHeaderConnection* self = (CHeaderConnection*)base;
    snprintf(self->lastSql, sizeof self->lastSql, "%s", sql);
    snprintf(self->lastParam, sizeof self->lastParam, "%s", paramCount > 0 && params[0] ? params[0] : "(NULL)");
    if (strstr(sql, "lost"))
        return SKORVIN_CONNECTION_LOST;
    if (strstr(sql, "fail"))
        return SKORVIN_FAILED;
    return 7;
}

static int SKORVIN_CALL query(SkorvinConnection* base, const char* sql, int paramCount, const char* const* params,
                              SkorvinRowSink* sink)
{
    static const char* const names[] = {"tttt"};
    static const char* const first[] = {"27.5"};
    static const char* const second[] = {NULL};
    static const int lengths[] = {4};
    (void)paramCount;
    (void)params;
    snprintf(((CHeaderConnection*)base)->lastSql, sizeof((CHeaderConnection*)base)->lastSql, "%s", sql);
    sink->table->columns(sink, 1, names);
    sink->table->row(sink, 1, first, lengths);
    sink->table->row(sink, 1, second, lengths);
    return 0;
}

static const char* SKORVIN_CALL errorText(SkorvinConnection* base)
{
    (void)base;
    return "the C host's own failure.";
}

static const SkorvinConnectionTable kTable = {execute, query, errorText};

void initCHeaderConnection(CHeaderConnection* connection)
{
    memset(connection, 0, sizeof *connection);
    connection->base.table = &kTable;
}
