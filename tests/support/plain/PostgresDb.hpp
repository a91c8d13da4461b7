#pragma once

#include <optional>
#include <string>

namespace skorvin::test {

class DemoDb;

// The throw-away PostgreSQL server that ./test starts: SKORVIN_PG_CONNECTION is an ODBC
// connection string (psqlODBC) to its administrative database, SKORVIN_PG_RESTART a
// command that restarts it. Without them the PostgreSQL cases are skipped.
std::optional<std::string> postgresServer();
inline constexpr const char* kNoPostgres =
    "no PostgreSQL server: SKORVIN_PG_CONNECTION is not set (./test starts one and sets it)";

// The ways the server goes away under its clients' feet; every connection open to it is lost.
enum class ServerLoss {
    FastRestart,   // a restart that tells the clients it is shutting down
    Crash,         // every server process stopped at once, then started again
    KilledBackend, // the connection's own server process killed (kill -9): the server recovers
};
// Restarts the server. Throws when it cannot.
void restartPostgres();
// Makes the server lose every connection as loss says; backendPid is the server process of
// the connection to kill for KilledBackend. Returns once the server accepts connections again.
// Throws when it cannot.
void losePostgresConnections(ServerLoss loss, long backendPid = 0);

// A new, empty database of its own on that server (UTF-8, byte order), dropped with the object.
// Only made when postgresServer() has a value.
class PostgresDb {
public:
    PostgresDb();
    ~PostgresDb();
    PostgresDb(const PostgresDb&) = delete;
    PostgresDb& operator=(const PostgresDb&) = delete;

    // The ODBC connection string to this database.
    const std::string& connectionString() const { return connectionString_; }
    // Runs statements (GBK text, several separated by ";") on a connection of their own.
    void run(const std::string& sql) const;
    // The demo schema, and every row of the demo database copied over.
    void load(const DemoDb& demo) const;

private:
    std::string server_;
    std::string name_;
    std::string connectionString_;
};

} // namespace skorvin::test
