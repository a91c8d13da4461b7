// A score's compare-and-set against what it costs the database: one guarded update on the wall
// clock, the statements of the save as it was before (the stored score read, then an update
// without a condition), and a bare update, the floor, all on the same connection and row. On
// SQLite (the demo database's file, its commits synced) and, when SKORVIN_PG_CONNECTION names a
// server, on PostgreSQL through psqlODBC.
#include "exam/ScoreSave.hpp"
#include "platform/connection/TADOConnection.hpp"
#include "platform/recordset/TCustomADODataSet.hpp"
#include "support/CpuTime.hpp"
#include "support/NationalDb.hpp"
#include "support/RunBenchmarks.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace skorvin;

namespace {

enum class Backend { Sqlite, Postgres };
enum class Way { GuardedUpdate, ReadThenUpdate, BareUpdate };

const char* const kNumber = "400100000001";

// A connection to a table of one candidate, made for the run.
std::string connectionString(Backend backend)
{
    if (backend == Backend::Postgres) {
        const char* server = std::getenv("SKORVIN_PG_CONNECTION");
        return server ? server : "";
    }
    const auto file = std::filesystem::temp_directory_path() / "skorvin-scoresave-bench.sqlite";
    std::filesystem::remove(file);
    std::ofstream(file, std::ios::binary); // an empty file is an empty database
    return bench::sqliteConnectionString(file);
}

void save(benchmark::State& state, Backend backend, Way way)
{
    const std::string target = connectionString(backend);
    if (target.empty()) {
        state.SkipWithError("no PostgreSQL server: SKORVIN_PG_CONNECTION is not set");
        return;
    }
    ado::TADOConnection connection(target);
    connection.open();
    connection.execute("drop table if exists t_omr");
    connection.execute("create table t_omr (zkzh varchar(20) primary key, tttt varchar(10), qk varchar(2))");
    connection.execute(std::string("insert into t_omr values ('") + kNumber + "', null, null)");
    ado::TADOQuery query{"Save_ADOQ"};
    query.setConnection(&connection);
    ado::FieldValue stored;
    int score = 0;
    for (auto _ : state) {
        const std::string text = std::to_string(score++ % 40 + 100);
        const double start = bench::wallSeconds();
        switch (way) {
        case Way::GuardedUpdate:
            if (exam::applyScore(query, {kNumber, stored, text}).kind != exam::ScoreApplied::Kind::Applied)
                state.SkipWithError("the score was not saved");
            break;
        case Way::ReadThenUpdate:
            benchmark::DoNotOptimize(exam::readStoredValue(connection, kNumber));
            [[fallthrough]];
        case Way::BareUpdate:
            connection.execute(exam::scoreUpdateSql(text, kNumber));
            break;
        }
        state.SetIterationTime(bench::wallSeconds() - start);
        stored = text;
    }
}

} // namespace

BENCHMARK_CAPTURE(save, sg, Backend::Sqlite, Way::GuardedUpdate)->Name("SQLite: save")->UseManualTime();
BENCHMARK_CAPTURE(save, sr, Backend::Sqlite, Way::ReadThenUpdate)->Name("SQLite: read, then update")->UseManualTime();
BENCHMARK_CAPTURE(save, sb, Backend::Sqlite, Way::BareUpdate)->Name("SQLite: one update")->UseManualTime();
BENCHMARK_CAPTURE(save, pg, Backend::Postgres, Way::GuardedUpdate)->Name("PostgreSQL: save")->UseManualTime();
BENCHMARK_CAPTURE(save, pr, Backend::Postgres, Way::ReadThenUpdate)
    ->Name("PostgreSQL: read, then update")
    ->UseManualTime();
BENCHMARK_CAPTURE(save, pb, Backend::Postgres, Way::BareUpdate)->Name("PostgreSQL: one update")->UseManualTime();

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv, [](const bench::RatioReporter& reporter) {
        for (const std::string backend : {"SQLite", "PostgreSQL"}) {
            reporter.printRatio(backend + ": save", backend + ": one update");
            reporter.printRatio(backend + ": read, then update", backend + ": one update");
        }
    });
}
