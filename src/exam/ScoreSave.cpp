#include "exam/ScoreSave.hpp"

#include "platform/Exception.hpp"
#include "platform/Text.hpp"
#include "platform/connection/ProviderError.hpp"
#include "platform/connection/RowSink.hpp"
#include "platform/connection/TADOConnection.hpp"
#include "platform/recordset/TCustomADODataSet.hpp"

namespace skorvin::exam {

namespace {

// The first row's one field, taken as it passes: a recordset of one row would cost a save
// more than the statement itself.
class FirstField final : public ado::RowSink {
public:
    void columns(const std::vector<std::string>&) override {}
    void row(std::span<const std::optional<std::string_view>> fields) override
    {
        if (!value && !fields.empty())
            value = fields.front() ? ado::FieldValue(std::string(*fields.front())) : ado::FieldValue();
    }
    std::optional<ado::FieldValue> value; // nothing until a row came
};

bool notEntered(const ado::FieldValue& score)
{
    return !score || score->empty();
}

// NULL and the empty text are one state for a decision; any other score only itself.
bool sameDecision(const ado::FieldValue& a, const ado::FieldValue& b)
{
    return notEntered(a) ? notEntered(b) : a == b;
}

} // namespace

std::optional<ado::FieldValue> readStoredValue(ado::TADOConnection& connection, const std::string& zkzh)
{
    FirstField first;
    connection.query("select tttt from t_omr where zkzh=" + text::quoted(zkzh), {}, first);
    return first.value;
}

std::string scoreUpdateSql(const ado::FieldValue& score, const std::string& zkzh)
{
    // An undo gives back a score that was never keyed in: the column's NULL.
    return "update t_omr set tttt=" + (score ? text::quoted(*score) : std::string("NULL")) +
           " where zkzh=" + text::quoted(zkzh);
}

std::string guardedScoreUpdateSql(const ado::FieldValue& score, const std::string& zkzh, const ado::FieldValue& over)
{
    return scoreUpdateSql(score, zkzh) + " and " + (over ? "tttt=" + text::quoted(*over) : std::string("tttt is null"));
}

ScoreApplied applyScore(ado::TADOQuery& query, const ScoreChange& change)
{
    using Kind = ScoreApplied::Kind;
    ado::TADOConnection* connection = query.connection();
    if (!connection)
        throw EDatabaseError(query.name() + ": Missing Connection or ConnectionString");
    ado::FieldValue over = change.expected;
    bool otherSpellingTried = false;
    bool lostOnce = false;
    for (;;) {
        query.clearSql();
        query.setSql(guardedScoreUpdateSql(change.score, change.zkzh, over));
        bool lostNow = false;
        try {
            if (query.execSql() > 0)
                return {Kind::Applied, over};
        } catch (const ado::EConnectionLost&) {
            // The update may or may not have run: what it did is read back below, on the
            // connection opened again (a read that meets the loss runs once more there).
            if (lostOnce)
                throw;
            lostOnce = lostNow = true;
        }
        const auto now = readStoredValue(*connection, change.zkzh);
        if (!now)
            return {Kind::Gone, std::nullopt};
        // Uncounted: the row holds the new score (if another operator stored the very same
        // score meanwhile, the database holds what this operator wanted either way).
        if (*now == change.score)
            return {Kind::Applied, over};
        // The update never ran before the connection went: it runs again, still guarded.
        if (lostNow && *now == over)
            continue;
        // The row holds the other spelling of "no score yet": the update runs over that one.
        if (!otherSpellingTried && *now != over && sameDecision(*now, over)) {
            otherSpellingTried = true;
            over = *now;
            continue;
        }
        // The row still holds over, yet the condition did not match it: a score whose text
        // lost characters on its way from the database can never be compared, and asking the
        // operator again would only ask forever.
        if (*now == over)
            throw EDatabaseError("The stored score of " + change.zkzh + " cannot be compared exactly");
        return {Kind::Conflict, *now};
    }
}

} // namespace skorvin::exam
