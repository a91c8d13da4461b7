// Eight operators, each on a connection and a thread of their own, saving as fast as they can
// over the same candidates and over candidates of their own. A save reported as stored must
// stay in the database until a writer that had seen it replaces it: the applied saves of each
// candidate form one chain from the first score to the last, each over the score of the save
// before it.
#include "exam/ScoreSave.hpp"
#include "plain/PostgresDb.hpp"
#include "plain/TempDir.hpp"
#include "platform/connection/TADOConnection.hpp"
#include "platform/recordset/TCustomADODataSet.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace skorvin;

namespace {

enum class Backend { Sqlite, Postgres };

constexpr int kWriters = 8;
constexpr int kSavesEach = 60;
const std::vector<std::string> kShared = {"400100000001", "400100000002", "400100000003"};

std::string ownNumber(int writer)
{
    return "40020000000" + std::to_string(writer);
}

struct AppliedSave {
    std::string number;
    ado::FieldValue before;
    std::string after;
};

class ConcurrentSaves : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::Postgres) {
            if (!test::postgresServer())
                GTEST_SKIP() << test::kNoPostgres;
            postgres_ = std::make_unique<test::PostgresDb>();
            connectionString_ = postgres_->connectionString();
        } else {
            std::ofstream(dir_ / "exam.sqlite", std::ios::binary);
            // A writer waits its turn for the file: the lock is held for one statement at a time.
            connectionString_ =
                "Provider=SQLite;Data Source=" + (dir_ / "exam.sqlite").string() + ";Busy Timeout=30000";
        }
        ado::TADOConnection setup(connectionString_);
        setup.open();
        setup.execute("create table t_omr (zkzh text, tttt text, qk text)");
        for (const auto& number : kShared)
            setup.execute("insert into t_omr values ('" + number + "', null, null)");
        for (int w = 0; w < kWriters; ++w)
            setup.execute("insert into t_omr values ('" + ownNumber(w) + "', null, null)");
    }

    // One operator: saves a score of its own on every turn, each decided on the score it last
    // saw for that candidate (its own save, or what a conflict showed it).
    void writer(int id)
    {
        ado::TADOConnection connection(connectionString_);
        connection.open();
        ado::TADOQuery save{"Save_ADOQ"};
        save.setConnection(&connection);
        std::map<std::string, ado::FieldValue> seen;
        for (int i = 0; i < kSavesEach; ++i) {
            const std::string number = i % 4 == 3 ? ownNumber(id) : kShared[static_cast<std::size_t>(i) % 3];
            const std::string score = std::to_string(id) + "." + std::to_string(i);
            const auto applied = exam::applyScore(save, {number, seen[number], score});
            const std::lock_guard lock(mutex_);
            if (applied.kind == exam::ScoreApplied::Kind::Applied) {
                saves_.push_back({number, applied.stored, score});
                seen[number] = score;
            } else if (applied.kind == exam::ScoreApplied::Kind::Conflict) {
                ++conflicts_;
                seen[number] = applied.stored;
            } else {
                ++gone_;
            }
        }
    }

    test::TempDir dir_;
    std::unique_ptr<test::PostgresDb> postgres_;
    std::string connectionString_;
    std::mutex mutex_;
    std::vector<AppliedSave> saves_;
    int conflicts_ = 0;
    int gone_ = 0;
};

TEST_P(ConcurrentSaves, EveryStoredScoreIsReplacedOnlyByAWriterThatSawIt)
{
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([this, w] {
            try {
                writer(w);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "writer " << w << ": " << e.what();
            }
        });
    for (auto& t : writers)
        t.join();

    EXPECT_EQ(gone_, 0);
    ado::TADOConnection check(connectionString_);
    check.open();
    std::vector<std::string> numbers = kShared;
    for (int w = 0; w < kWriters; ++w)
        numbers.push_back(ownNumber(w));
    int own = 0;
    for (const auto& number : numbers) {
        SCOPED_TRACE(number);
        // Scores are unique, so each score is replaced by at most one applied save.
        std::map<ado::FieldValue, std::string> replacedBy;
        for (const auto& save : saves_) {
            if (save.number != number)
                continue;
            EXPECT_TRUE(replacedBy.emplace(save.before, save.after).second)
                << "two saves reported as stored over " << save.before.value_or("NULL");
        }
        ado::FieldValue at;
        std::size_t walked = 0;
        for (auto next = replacedBy.find(at); next != replacedBy.end(); next = replacedBy.find(at), ++walked)
            at = next->second;
        EXPECT_EQ(walked, replacedBy.size()) << "a save reported as stored was replaced by a writer that never saw it";
        EXPECT_EQ(exam::readStoredValue(check, number), std::optional<ado::FieldValue>(at));
        if (number.starts_with("4002"))
            own += static_cast<int>(walked);
    }
    // Nobody else writes an operator's own candidates: every one of those saves is stored.
    EXPECT_EQ(own, kWriters * (kSavesEach / 4));
    std::cout << saves_.size() << " saves stored, " << conflicts_ << " refused as conflicts, of "
              << kWriters * kSavesEach << "\n";
}

INSTANTIATE_TEST_SUITE_P(Backends, ConcurrentSaves, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& param) {
                             return param.param == Backend::Sqlite ? "SqliteFile" : "Postgres";
                         });

} // namespace
