#pragma once

#include "platform/connection/FieldValue.hpp"

#include <optional>
#include <string>

namespace skorvin::ado {
class TADOConnection;
class TADOQuery;
} // namespace skorvin::ado

// Changing one score in the examination database as a compare-and-set: the change goes ahead
// only while the database still holds the score it was decided on, and the comparison is the
// update's own condition, so no other operator's write can fall between the two. Save, undo,
// 采用本次 and every Yes to a question go through applyScore.
namespace skorvin::exam {

// The score the database holds for a candidate, NULL kept apart from the empty text; nullopt
// when t_omr has no such candidate. The number is a quoted literal.
std::optional<ado::FieldValue> readStoredValue(ado::TADOConnection& connection, const std::string& zkzh);

// The statement that stores one score: both values as quoted literals, a NULL score as NULL.
std::string scoreUpdateSql(const ado::FieldValue& score, const std::string& zkzh);
// The same statement, changing the row only while it holds over (a NULL matched by "is null").
std::string guardedScoreUpdateSql(const ado::FieldValue& score, const std::string& zkzh, const ado::FieldValue& over);

// One score to change: the candidate, the score the change was decided on, the score to write.
struct ScoreChange {
    std::string zkzh;
    // What the list or a question showed the operator. NULL and the empty text both mean "no
    // score yet" and stand for each other.
    ado::FieldValue expected;
    ado::FieldValue score; // NULL writes the column's NULL
};

struct ScoreApplied {
    enum class Kind {
        Applied,  // the database holds change.score
        Conflict, // the database holds another score than expected; nothing was written
        Gone,     // the candidate is not in the database
    };
    Kind kind = Kind::Applied;
    // Applied: the score replaced, exactly as it was stored; Conflict: the one kept; Gone: NULL.
    ado::FieldValue stored;
};

// Runs the guarded update through query (its previous statement cleared first). Only when the
// driver counts no changed row is the candidate's row read back, to tell a conflict from a
// candidate who is gone, and from a driver that counts no rows at all (SQL Server under
// SET NOCOUNT ON): a row that holds change.score then is the change applied. Database errors
// propagate with the provider's text.
ScoreApplied applyScore(ado::TADOQuery& query, const ScoreChange& change);

} // namespace skorvin::exam
