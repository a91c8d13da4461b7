// The demo host started on the national database (a million level-4 candidates) until the list
// its score window opens with has been painted once (its --screenshot option takes the picture
// at that paint and ends the program), against the sqlite3 shell running the same list
// statement to /dev/null. Each process is measured alone: its own processor time (user and
// system), and the wall clock from its start to its end as a second figure.
// Prints one line per figure: "<figure>: <ratio>x <reference>".
#include "exam/CandidateList.hpp"
#include "exam/KDTree.hpp"
#include "exam/StandardInfo.hpp"
#include "platform/Gbk.hpp"
#include "platform/connection/TADOConnection.hpp"
#include "support/ChildProcess.hpp"
#include "support/NationalDb.hpp"
#include "support/Offscreen.hpp"
#include "support/RatioReporter.hpp"
#include "support/RunBenchmarks.hpp"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace skorvin;

namespace {

// The statement the score window lists its first node with: the installation's organisation.
std::string startListStatement()
{
    ado::TADOConnection connection(bench::sqliteConnectionString(bench::nationalDatabase()));
    connection.open();
    exam::OrgTree tree;
    exam::BuildOrgTree(tree, connection);
    const exam::TSysSetting settings(connection);
    exam::ModuleState state;
    state.HostConnection = &connection;
    state.SchemaGeneration = exam::CheckDbVersion(connection);
    state.SiteCodeLen = exam::SiteCodeLength(state.SchemaGeneration);
    const int node = exam::SelectOrgNode(tree, settings.jb, settings.dm);
    return gbk::toUtf8(exam::BuildCandidateSql(state, tree.selection(node)));
}

void measure(benchmark::State& state, const std::vector<std::string>& command)
{
    double wallTotal = 0;
    for (auto _ : state) {
        const bench::ChildRun run = bench::runChild(command, "/dev/null");
        if (!run.succeeded) {
            state.SkipWithError((command.front() + " failed").c_str());
            break;
        }
        state.SetIterationTime(run.processorSeconds);
        wallTotal += run.wallSeconds;
    }
    state.counters["wall"] = benchmark::Counter(wallTotal, benchmark::Counter::kAvgIterations);
}

void hostStart(benchmark::State& state)
{
    const std::string picture =
        (std::filesystem::temp_directory_path() / ("host-start-" + std::to_string(getpid()) + ".png")).string();
    measure(state, {SKORVIN_HOST, "--connection", bench::sqliteConnectionString(bench::nationalDatabase()),
                    "--screenshot", picture});
    std::filesystem::remove(picture);
}

void sqliteShell(benchmark::State& state)
{
    measure(state, {"/usr/bin/sqlite3", bench::nationalDatabase().string(), startListStatement()});
}

constexpr int kRuns = 8;

} // namespace

BENCHMARK(hostStart)
    ->Name("host start to list painted")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kRuns);
BENCHMARK(sqliteShell)->Name("sqlite3 CLI")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);

int main(int argc, char** argv)
{
    bench::paintOffscreen();
    // Made here, not in the first timed run.
    bench::nationalDatabase();
    return bench::runBenchmarks(argc, argv, [](const bench::RatioReporter& reporter) {
        reporter.printRatio("host start to list painted", "sqlite3 CLI");
        reporter.printRatio("host start to list painted (wall)", "sqlite3 CLI (wall)");
    });
}
