// The journal behind the score window through every backend: an entry for each save, refusal,
// failure and undo, undo back through several saves (a NULL restored as NULL, a score another
// operator changed in between never silently undone), and scoring with the journal off.
#include "JournalledSession.hpp"
#include "platform/Gbk.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

using namespace skorvin;
using namespace skorvin::exam;
using namespace skorvin::test;
using Kind = ScoreEntrySession::ChangeOutcome::Kind;

namespace {

// Covers one save with each outcome in turn, Applied, Conflict, Applied on a given replacing
// value, and Gone, then checks that the journal lists them oldest first with its stamp and origin
// fields filled in.
TEST_P(JournalledSession, EverySaveIsJournaledWithItsOutcome)
{
    const std::string& a = unscored_[0];
    const std::string& b = unscored_[1];
    // Saved as "23." but journaled as "23", as the first expected entry shows.
    EXPECT_EQ(save(a, "23."), Kind::Applied);
    otherOperatorStores(scored_, "5");
    // The stored 5 came from other_, so the save is refused and its entry records 5 as the score
    // before it.
    EXPECT_EQ(save(scored_, "30"), Kind::Conflict);
    // Passing the 5 the operator agreed to replace lets the same save through.
    EXPECT_EQ(save(scored_, "30", "5"), Kind::Applied);
    other_.execute("delete from t_omr where zkzh = '" + b + "'");
    // The row was deleted through other_; the journal calls that outcome "failed", with nothing
    // before and 12 after.
    EXPECT_EQ(save(b, "12"), Kind::Gone);

    const auto records = entries();
    EXPECT_EQ(seen(records), (std::vector<Seen>{
                                 {"save", "saved", a, std::nullopt, "23"},
                                 {"save", "refused", scored_, "5", "30"},
                                 {"save", "saved", scored_, "5", "30"},
                                 {"save", "failed", b, std::nullopt, "12"},
                             }));
    // A stamp is a date, a time and a signed four-digit zone offset, such as "2024-01-31 09:05:00
    // +0800".
    const std::regex stamp(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d [+-]\d{4})");
    for (const auto& record : records) {
        EXPECT_TRUE(std::regex_match(record.time, stamp)) << record.time;
        // Every entry names the node that SetUp listed.
        EXPECT_EQ(record.organisation, tree_.node(node_).text);
        EXPECT_FALSE(record.host.empty());
        EXPECT_FALSE(record.user.empty());
    }
}

TEST_P(JournalledSession, AProviderFailureIsJournaledWithItsText)
{
    ASSERT_TRUE(session_->locate(unscored_[0]));
    // Renamed through other_, so the session's update meets a missing table and throws from the
    // provider.
    other_.execute("alter table t_omr rename to t_omr_away");
    std::string message;
    try {
        session_->storeCurrent("23");
        ADD_FAILURE() << "the save did not fail";
    } catch (const std::exception& e) {
        message = e.what();
    }
    const auto records = entries();
    // Only this failed save is journaled, and its detail holds the exception's text word for word.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].outcome, "failed");
    EXPECT_EQ(records[0].detail, message);
    EXPECT_FALSE(message.empty());
}

// Three saves are undone newest first, each step checked in the database and in the list row.
TEST_P(JournalledSession, UndoWalksBackThroughThisWindowsSaves)
{
    const std::string& a = unscored_[0];
    const ado::FieldValue scoredBefore = stored(scored_);
    EXPECT_EQ(save(a, "23"), Kind::Applied);
    EXPECT_EQ(save(scored_, "31"), Kind::Applied);
    EXPECT_EQ(save(a, "30"), Kind::Applied);

    // Undo order: a goes from 30 back to 23, scored_ back to what it held before the test, then a
    // from 23 back to NULL, not to an empty string.
    const std::pair<std::string, ado::FieldValue> expected[] = {{a, "23"}, {scored_, scoredBefore}, {a, std::nullopt}};
    for (const auto& [number, restored] : expected) {
        ASSERT_NE(session_->journal().lastSave(), nullptr);
        EXPECT_EQ(session_->journal().lastSave()->number, number);
        EXPECT_EQ(session_->undoLastSave().kind, Kind::Applied);
        EXPECT_EQ(stored(number), restored) << number;
        // The list row follows, and the undone candidate is the current row.
        EXPECT_EQ(session_->Main_AdoSet.fieldText("zkzh"), number);
        EXPECT_EQ(session_->Main_AdoSet.fieldValue("tttt"), restored);
    }
    // After three undos no save remains to undo.
    EXPECT_EQ(session_->journal().lastSave(), nullptr);
    const auto records = seen(entries());
    // Three saves then three undos, oldest first, so index 3 is the first undo and index 5 the
    // last.
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[3], (Seen{"undo", "saved", a, "30", "23"}));
    EXPECT_EQ(records[5], (Seen{"undo", "saved", a, "23", std::nullopt}));
}

TEST_P(JournalledSession, AScoreChangedSinceTheSaveIsNeverSilentlyUndone)
{
    const std::string& a = unscored_[0];
    const std::string& b = unscored_[1];
    EXPECT_EQ(save(a, "23"), Kind::Applied);
    EXPECT_EQ(save(b, "24"), Kind::Applied);

    // b now differs from the 24 this session saved, so the undo is refused, reports 11 and writes
    // nothing.
    otherOperatorStores(b, "11");
    auto outcome = session_->undoLastSave();
    EXPECT_EQ(outcome.kind, Kind::Conflict);
    EXPECT_EQ(outcome.stored, "11");
    EXPECT_EQ(stored(b), ado::FieldValue("11"));
    // The operator keeps the other's score: that save leaves the undo list, the row shows "11".
    session_->keepStoredOnUndo(outcome.stored);
    EXPECT_EQ(session_->Main_AdoSet.fieldText("tttt"), "11");
    // keepStoredOnUndo dropped b's save from the undo list, so a's save is next.
    ASSERT_NE(session_->journal().lastSave(), nullptr);
    EXPECT_EQ(session_->journal().lastSave()->number, a);

    otherOperatorStores(a, "12");
    // a changed too, so a plain undo is refused again.
    EXPECT_EQ(session_->undoLastSave().kind, Kind::Conflict);
    // The operator replaces it after all.
    EXPECT_EQ(session_->undoLastSave("12").kind, Kind::Applied);
    EXPECT_EQ(stored(a), std::nullopt);

    const auto records = seen(entries());
    // Five entries: two saves, b's refused undo, a's refused undo, then a's undo from 12 back to
    // NULL.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[2], (Seen{"undo", "refused", b, "11", std::nullopt}));
    EXPECT_EQ(records[4], (Seen{"undo", "saved", a, "12", std::nullopt}));
}

// The operator moved on to another organisation: the undo reaches the database, and the list
// of the other organisation stays on its row.
TEST_P(JournalledSession, UndoOfACandidateNotListedLeavesTheListAlone)
{
    const std::string& a = unscored_[0];
    EXPECT_EQ(save(a, "23"), Kind::Applied);
    int other = -1;
    // Looks for a level-1 node whose text differs from the listed node's in its first three bytes.
    for (int node = 0; node < tree_.size() && other < 0; ++node)
        if (node != node_ && tree_.node(node).text.substr(0, 3) != tree_.node(node_).text.substr(0, 3) &&
            tree_.selection(node).level == 1)
            other = node;
    ASSERT_GE(other, 0);
    session_->selectNode(tree_.selection(other), 0);
    auto& list = session_->Main_AdoSet;
    // More than two rows, so moveBy(2) lands on a row other than the first.
    ASSERT_GT(list.recordCount(), 2);
    list.moveBy(2);
    const std::string current = list.fieldText("zkzh");

    EXPECT_EQ(session_->undoLastSave().kind, Kind::Applied);
    EXPECT_EQ(stored(a), std::nullopt);
    // The undo of a, which is not in this list, leaves the current row where it was.
    EXPECT_EQ(list.fieldText("zkzh"), current);
}

TEST_P(JournalledSession, AJournalThatCannotBeOpenedNeverStopsScoring)
{
    // A folder where the journal file should be: nothing can open it.
    session_.reset();
    const std::filesystem::path file = dir_ / std::filesystem::path(u8"登分日志.sqlite");
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(std::filesystem::path(file) += suffix);
    std::filesystem::create_directory(file);
    // A new session over the same state and folder; start is not called again, so tree_ and node_
    // from SetUp are reused.
    session_ = std::make_unique<ScoreEntrySession>(state_, HostFiles::in(gbk::fromUtf8((dir_ / "").string())));
    session_->bind();
    session_->selectNode(tree_.selection(node_), 2);

    EXPECT_FALSE(session_->journal().on());
    EXPECT_FALSE(session_->journal().offReason().empty());
    // The off notice is taken once: true here, false on the next call at the end of the saves.
    EXPECT_TRUE(session_->journal().takeOffNotice());
    EXPECT_EQ(save(unscored_[0], "23"), Kind::Applied);
    EXPECT_EQ(save(unscored_[1], "24"), Kind::Applied);
    EXPECT_FALSE(session_->journal().takeOffNotice());
    EXPECT_EQ(stored(unscored_[1]), ado::FieldValue("24"));
    // Undo does not depend on the journal.
    EXPECT_EQ(session_->undoLastSave().kind, Kind::Applied);
    EXPECT_EQ(stored(unscored_[1]), std::nullopt);
}

// Runs every JournalledSession test once per backend, named by backendName.
INSTANTIATE_TEST_SUITE_P(Backends, JournalledSession, ::testing::ValuesIn(kBackends), backendName);

} // namespace
