// The score-entry workflow without a window, on the demo database: start-up, listing a
// node, finding a candidate, the checks before a save and the save with its outcomes.
#include "exam/ScoreEntrySession.hpp"
#include "plain/DemoDb.hpp"
#include "plain/TempDir.hpp"
#include "platform/Exception.hpp"
#include "platform/Gbk.hpp"
#include "platform/connection/TADOConnection.hpp"
#include "platform/recordset/DataSetObserver.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

using namespace skorvin;
using namespace skorvin::exam;
using Kind = ScoreEntrySession::ChangeOutcome::Kind;
using Check = ScoreEntrySession::Check;

namespace {

class Session : public ::testing::Test {
protected:
    Session()
        : connection_(demo_.connectionString()), session_(state_, HostFiles::in(gbk::fromUtf8((dir_ / "").string())))
    {
        // The connection is opened and handed to the state before bind and start, which fail with
        // EDatabaseError without one (see the last test); the settings file is written first so
        // the session finds a maximum of 40.
        connection_.open();
        state_.HostConnection = &connection_;
        writeSettings("1", "40");
        session_.bind();
        node_ = session_.start(tree_);
    }

    void writeSettings(const std::string& xs, const std::string& up) const
    {
        // Each call replaces the whole file with CRLF lines, written in binary mode so the endings
        // stay exactly as given; tests call it mid-test to change the maximum Up.
        std::ofstream(dir_ / "kavrint.ini", std::ios::binary) << "[ScoreSet]\r\nXs=" << xs << "\r\nUp=" << up << "\r\n";
    }
    std::optional<std::string> stored(const std::string& number)
    {
        // A NULL score comes back as an empty string, so nullopt means only that no row has this
        // number.
        ado::TADOQuery read;
        read.setConnection(&connection_);
        read.setSql("select tttt from t_omr where zkzh = '" + number + "'");
        read.open();
        if (read.isEmpty())
            return std::nullopt;
        return read.fieldText("tttt");
    }
    // Lists the installation's node with a display choice (0 not entered, 2 all).
    ado::TADODataSet& list(int choice)
    {
        // The same Main_AdoSet is returned every time, so a reference taken earlier in a test
        // follows later listings and saves.
        session_.selectNode(tree_.selection(node_), choice);
        return session_.Main_AdoSet;
    }

    test::TempDir dir_;
    test::DemoDb demo_;
    ado::TADOConnection connection_;
    ModuleState state_;
    ScoreEntrySession session_;
    OrgTree tree_;
    // Stays -1 until start returns the installation's node; the first test asserts it was found.
    int node_ = -1;
};

TEST_F(Session, StartsOnTheInstallationsNode)
{
    ASSERT_GE(node_, 0);
    EXPECT_EQ(state_.SchemaGeneration, 2);
    EXPECT_EQ(state_.SiteCodeLen, 6);
    EXPECT_EQ(tree_.node(node_).text.substr(0, 3), "11-");
    auto& shown = list(0);
    EXPECT_EQ(shown.recordCount(), demo_.summary().counts(1, "11").unscored());
    // Changing the choice refilters the already listed node without selecting it again.
    session_.applyDisplayChoice(2);
    EXPECT_EQ(shown.recordCount(), demo_.summary().counts(1, "11").listed);
}

// Counts the views a list shows its controls while it is open: each is one pass over its rows
// to filter them and one to check their scores against the maximum.
class ViewsShown final : public ado::DataSetObserver {
public:
    // Registers on construction and unregisters on destruction; copying is deleted so one
    // registration pairs with exactly one removal.
    explicit ViewsShown(ado::TCustomADODataSet& list) : list_(list) { list_.addObserver(this); }
    ~ViewsShown() override { list_.removeObserver(this); }
    ViewsShown(const ViewsShown&) = delete;
    ViewsShown& operator=(const ViewsShown&) = delete;

    int count = 0;

private:
    void dataSetChanged() override
    {
        // Notifications while the list is closed are not counted, so only views shown to controls
        // add one.
        if (list_.active())
            ++count;
    }
    void recordLeaving(int) override {}
    void recordLeft() override {}
    void recordChanged(int) override {}
    void scrolled() override {}

    ado::TCustomADODataSet& list_;
};

TEST_F(Session, OpeningANodeFiltersItsListOnce)
{
    const auto& counts = demo_.summary().counts(1, "11");
    const std::int64_t shownFor[] = {counts.unscored(), counts.scored, counts.listed};
    // All nine pairs of previous and new choice; shownFor is indexed by choice: 0 unscored, 1
    // scored, 2 all.
    for (int before : {0, 1, 2}) {
        for (int choice : {0, 1, 2}) {
            list(before);
            // Created after the first listing, so only the switch to the new choice is counted.
            const ViewsShown views(session_.Main_AdoSet);
            const auto& shown = list(choice);
            EXPECT_EQ(views.count, 1) << before << " -> " << choice;
            EXPECT_EQ(shown.recordCount(), shownFor[choice]) << before << " -> " << choice;
        }
    }
}

TEST_F(Session, LocatesEveryListedCandidateButNotOthers)
{
    const auto& samples = demo_.summary().samples;
    auto& shown = list(2);
    // Spaces around the number are trimmed before the search.
    EXPECT_TRUE(session_.locate(" " + samples.scoredHalf.zkzh + " "));
    EXPECT_EQ(shown.fieldText("zkzh"), samples.scoredHalf.zkzh);
    const int before = shown.recNo();
    for (const std::string& missing :
         {std::string("499999999999"), samples.absentUpper.zkzh, samples.otherLevel.zkzh, std::string()})
        EXPECT_FALSE(session_.locate(missing)) << missing;
    // A failed search leaves the list on the row it was on.
    EXPECT_EQ(shown.recNo(), before);
    // A scored candidate is hidden by 未登分: the list cannot show the row, so it is not found.
    list(0);
    EXPECT_FALSE(session_.locate(samples.scoredHalf.zkzh));
    EXPECT_TRUE(session_.locate(samples.unscored.zkzh));
}

TEST_F(Session, ChecksBeforeASaveInTheirOrder)
{
    const struct {
        const char* number;
        const char* score;
        const char* up;
        Check expected;
    } cases[] = {
        {"", "", "40", Check::NumberMissing},
        {" ", "20", "40", Check::NumberMissing},
        {"4", "", "40", Check::ScoreMissing},
        {"4", "-5", "40", Check::ScoreMalformed},
        {"4", "12.34", "40", Check::ScoreMalformed},
        {"4", "40.5", "40", Check::AboveMaximum},
        {"4", "40", "40", Check::Ok},
        {"4", "12.", "40", Check::Ok},
    };
    // The table fixes the order of checks: a missing number wins over any score, a missing score
    // over a malformed one, and a malformed one over the maximum. For example "-5" is malformed
    // rather than low, "40" equals the maximum and passes, "40.5" exceeds it, and "12." passes
    // while "12.34" does not.
    for (const auto& c : cases) {
        // validate reads the maximum from the file at each call, with no reread needed; a maximum
        // of "x" then makes it throw EConvertError.
        writeSettings("1", c.up);
        EXPECT_EQ(session_.validate(c.number, c.score), c.expected) << c.number << " / " << c.score;
    }
    writeSettings("1", "x");
    EXPECT_THROW(session_.validate("4", "12"), EConvertError);
}

TEST_F(Session, SavesTheScoreForTheCurrentRowAndTheListFollows)
{
    auto& shown = list(0);
    const int rows = shown.recordCount();
    const std::string number = shown.fieldText("zkzh");
    ASSERT_TRUE(session_.locate(number));
    // Storing "12." writes the normalised "12".
    const auto outcome = session_.storeCurrent("12.");
    EXPECT_EQ(outcome.kind, Kind::Applied);
    EXPECT_EQ(outcome.number, number);
    EXPECT_EQ(stored(number), std::optional<std::string>("12"));
    // The scored candidate leaves the 未登分 list; the next one is current.
    EXPECT_EQ(shown.recordCount(), rows - 1);
    // The row that becomes current has a greater number than the one just scored.
    EXPECT_GT(shown.fieldText("zkzh"), number);
}

TEST_F(Session, AnotherOperatorsScoreIsNotOverwrittenUnasked)
{
    auto& shown = list(2);
    const std::string number = demo_.summary().samples.unscored.zkzh;
    // The database changes behind the list, so the list still shows this candidate as unscored.
    connection_.execute("update t_omr set tttt = '30' where zkzh = '" + number + "'");
    ASSERT_TRUE(session_.locate(number));
    // The save is refused and reports what the database holds, leaving it untouched.
    const auto conflict = session_.storeCurrent("20");
    EXPECT_EQ(conflict.kind, Kind::Conflict);
    EXPECT_EQ(conflict.stored, "30");
    EXPECT_EQ(stored(number), std::optional<std::string>("30"));

    // Copies the database's score into the list row, so a later save compares against "30".
    session_.keepStoredScore(conflict.stored);
    EXPECT_EQ(shown.fieldText("tttt"), "30");
    EXPECT_EQ(stored(number), std::optional<std::string>("30"));

    // The list now agrees with the database: the next save goes through, and so does a replace.
    EXPECT_EQ(session_.storeCurrent("25").kind, Kind::Applied);
    connection_.execute("update t_omr set tttt = '31' where zkzh = '" + number + "'");
    const auto again = session_.storeCurrent("26");
    EXPECT_EQ(again.kind, Kind::Conflict);
    // Passing the conflicting stored value confirms the replacement, and the save overwrites "31"
    // in the database and in the list.
    EXPECT_EQ(session_.storeCurrent("26", again.stored).kind, Kind::Applied);
    EXPECT_EQ(stored(number), std::optional<std::string>("26"));
    EXPECT_EQ(shown.fieldText("tttt"), "26");
}

TEST_F(Session, ACandidateWhoLeftTheDatabaseIsReportedAndTheListKept)
{
    auto& shown = list(0);
    const std::string number = shown.fieldText("zkzh");
    const int rows = shown.recordCount();
    connection_.execute("delete from t_omr where zkzh = '" + number + "'");
    ASSERT_TRUE(session_.locate(number));
    // Gone leaves the list as it was: same row count, same current row, still empty score.
    EXPECT_EQ(session_.storeCurrent("30").kind, Kind::Gone);
    EXPECT_EQ(shown.recordCount(), rows);
    EXPECT_EQ(shown.fieldText("zkzh"), number);
    EXPECT_EQ(shown.fieldText("tttt"), "");
}

TEST_F(Session, ANumberThatLostCharactersIsNeverUpdated)
{
    const std::string base = demo_.summary().samples.unscored.zkzh;
    // char(128512) is an emoji, which has no GBK form; the absent candidate "...?" would be hit.
    connection_.execute("insert into t_omr (zkzh, tttt, qk) values ('" + base + "' || char(128512), null, null)");
    // The second row's real number is the base followed by "?", so it shows the same text as the
    // emoji row.
    connection_.execute("insert into t_omr (zkzh, tttt, qk) values ('" + base + "?', null, 'Q')");
    auto& shown = list(2);
    // Moves to the first row displayed as the base followed by "?".
    for (shown.first(); !shown.eof() && shown.fieldText("zkzh") != base + "?"; shown.next()) {
    }
    ASSERT_FALSE(shown.eof());
    const auto outcome = session_.storeCurrent("30");
    // The save is refused with InexactNumber and the displayed number, and the row really numbered
    // with "?" keeps its NULL score, read back as "".
    EXPECT_EQ(outcome.kind, Kind::InexactNumber);
    EXPECT_EQ(outcome.number, base + "?");
    EXPECT_EQ(stored(base + "?"), std::optional<std::string>(""));
}

TEST_F(Session, TheCurrentCandidateAndThePrintedSheetsFeed)
{
    const auto& scored = demo_.summary().samples.scoredHalf;
    list(2);
    EXPECT_EQ(session_.organisation(), tree_.node(node_).text);
    ASSERT_TRUE(session_.locate(scored.zkzh));
    const auto current = session_.current();
    ASSERT_TRUE(current.has_value());
    EXPECT_EQ(current->number, scored.zkzh);
    EXPECT_EQ(current->score, "27.5");

    // The feed is taken once and reads the list live: later rereads of the maximum and moves of
    // the list show through it.
    const SheetFeed feed = session_.sheetFeed();
    EXPECT_EQ(feed.heading, ScoreEntrySession::reportHeading(tree_.node(node_).text));
    EXPECT_FALSE(feed.title.empty());
    EXPECT_EQ(feed.rowCount, demo_.summary().counts(1, "11").listed);
    // The feed reads the row the list is on: the located candidate, then the first one.
    EXPECT_EQ(feed.value("ZKZH"), scored.zkzh);
    EXPECT_EQ(feed.value("FS"), std::optional<std::string>("27.5"));
    EXPECT_EQ(feed.value("FSFLAG"), std::optional<std::string>(""));
    // Under a maximum of 20 the same score is marked beside it.
    writeSettings("1", "20");
    session_.rereadMaximum();
    EXPECT_EQ(feed.value("FSFLAG"), gbk::fromUtf8("超满分"));
    // Field names are matched in capitals only; unknown or lower-case names give nullopt.
    EXPECT_EQ(feed.value("fs"), std::nullopt);
    EXPECT_EQ(feed.value("PAGE#"), std::nullopt);
    // Moves the list itself to its first row, as the next check against Main_AdoSet shows.
    feed.first();
    EXPECT_EQ(feed.value("ZKZH"), session_.Main_AdoSet.fieldText("zkzh"));
    // The heading keeps the text after the first "-" and appends a fixed suffix.
    EXPECT_EQ(ScoreEntrySession::reportHeading(gbk::fromUtf8("00-Zuvo")), gbk::fromUtf8("Zuvo四级主观题登分表"));
    EXPECT_EQ(ScoreEntrySession::reportHeading(gbk::fromUtf8("11-北京市")), gbk::fromUtf8("北京市四级主观题登分表"));

    // An empty view has no current candidate, though the organisation is listed.
    connection_.execute("update t_omr set tttt = '1'");
    list(0);
    EXPECT_TRUE(session_.listed());
    EXPECT_FALSE(session_.current().has_value());
}

TEST(SessionWithoutConnection, FailsAtBindAndStart)
{
    ModuleState state;
    ScoreEntrySession session(state, HostFiles::in(""));
    OrgTree tree;
    // With no host connection set, bind and start throw, while locate just returns false.
    EXPECT_THROW(session.bind(), EDatabaseError);
    EXPECT_THROW(session.start(tree), EDatabaseError);
    EXPECT_FALSE(session.locate("4"));
}

} // namespace
