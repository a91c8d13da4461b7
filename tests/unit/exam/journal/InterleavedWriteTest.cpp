// Another operator's write placed exactly between what a change was decided on and its update:
// the session's connection calls its statement listener with the update's text before the
// update reaches the database, and the other operator's connection writes at that moment. For
// a save, an undo, 采用本次 and the Yes to each one's question, on every backend: the other's
// score stands, the change answers Conflict with it, and the journal says the change was
// refused over exactly that score.
#include "JournalledSession.hpp"

#include <functional>

using namespace skorvin;
using namespace skorvin::test;
using Kind = exam::ScoreEntrySession::ChangeOutcome::Kind;
using Adjudication = exam::ScoreEntrySession::Adjudication;

namespace {

class InterleavedWrite : public JournalledSession {
protected:
    void store(const std::string& number, const std::string& score)
    {
        other_.execute("update t_omr set tttt = '" + score + "' where zkzh = '" + number + "'");
    }
    // The other operator stores score for number just before the session's next update runs.
    void storeBeforeTheNextUpdate(const std::string& number, const std::string& score)
    {
        pending_ = [this, number, score] { store(number, score); };
        connection_.setStatementListener([this](const std::string& sql) {
            if (pending_ && sql.starts_with("update t_omr")) {
                const auto write = std::move(pending_);
                pending_ = nullptr;
                write();
            }
        });
    }
    exam::ScoreEntrySession::ChangeOutcome save(const std::string& number, const std::string& score,
                                                const std::optional<std::string>& replacing = {})
    {
        EXPECT_TRUE(session_->locate(number)) << number;
        return session_->storeCurrent(score, replacing);
    }
    exam::ScoreEntrySession::VerifyOutcome differs(const std::string& number, const std::string& keyed)
    {
        EXPECT_TRUE(session_->locate(number)) << number;
        auto outcome = session_->verifyCurrent(keyed);
        EXPECT_EQ(outcome.kind, exam::ScoreEntrySession::VerifyOutcome::Kind::Differs);
        return outcome;
    }

    std::function<void()> pending_;
};

TEST_P(InterleavedWrite, TheOtherOperatorsScoreStandsAndIsNamed)
{
    const std::string a = unscored_[0];
    const struct {
        const char* what;
        const char* journaled;        // the action the refused entry names
        std::function<void()> before; // what happened earlier, unhindered
        std::function<exam::ScoreEntrySession::ChangeOutcome()> change;
    } cases[] = {
        {"a save", "save", [] {}, [&] { return save(a, "23"); }},
        {"Yes to a save's question", "save",
         [&] {
             EXPECT_EQ(save(a, "24").kind, Kind::Applied);
             store(a, "5");
         },
         [&] { return save(a, "25", "5"); }},
        {"an undo", "undo", [&] { EXPECT_EQ(save(a, "26").kind, Kind::Applied); },
         [&] { return session_->undoLastSave(); }},
        {"Yes to an undo's question", "undo",
         [&] {
             EXPECT_EQ(save(a, "27").kind, Kind::Applied);
             store(a, "7");
         },
         [&] { return session_->undoLastSave("7"); }},
        {"采用本次", "adopt", [&] { store(scored_, "12"); },
         [&] { return session_->adjudicate(differs(scored_, "21"), Adjudication::Adopt); }},
        {"Yes to 采用本次's question", "adopt", [] {},
         [&] {
             const auto compared = differs(scored_, "22");
             store(scored_, "9");
             return session_->adjudicate(compared, Adjudication::Adopt, "9");
         }},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string number = std::string(c.journaled) == "adopt" ? scored_ : a;
        c.before();
        const std::string others = "3" + std::to_string(round++);
        storeBeforeTheNextUpdate(number, others);
        const auto outcome = c.change();
        connection_.setStatementListener({});
        EXPECT_FALSE(pending_) << "the other operator never wrote";
        EXPECT_EQ(outcome.kind, Kind::Conflict);
        EXPECT_EQ(outcome.stored, others);
        EXPECT_EQ(stored(number), ado::FieldValue(others));
        const auto last = seen(entries()).back();
        EXPECT_EQ(last.action, c.journaled);
        EXPECT_EQ(last.outcome, "refused");
        EXPECT_EQ(last.before, ado::FieldValue(others));
        // The window's No: the list and the undo list take the stored score as it is.
        if (std::string(c.journaled) == "undo")
            session_->keepStoredOnUndo(outcome.stored);
        else
            session_->keepStoredScore(outcome.stored);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, InterleavedWrite, ::testing::ValuesIn(kBackends), backendName);

} // namespace
