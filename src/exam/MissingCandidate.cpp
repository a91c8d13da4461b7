#include "exam/MissingCandidate.hpp"

#include "exam/CandidateList.hpp"
#include "exam/CandidateOrganisation.hpp"

#include "platform/Text.hpp"
#include "platform/recordset/TCustomADODataSet.hpp"

namespace skorvin::exam {

std::string missingCandidateSql(const std::string& number)
{
    // The list statement's level; its absence condition is told apart below, so that an absent
    // candidate is named as such rather than as nobody.
    return "select tttt,qk from t_omr where zkzh=" + text::quoted(number) + " and zkzh like '4%'";
}

MissingCandidate explainMissingCandidate(ado::TADOConnection& connection, const ado::TCustomADODataSet& list,
                                         const OrgTree& tree, int siteCodeLen, const std::string& number)
{
    const std::string wanted = text::trim(number);
    ado::TADOQuery read;
    read.setConnection(&connection);
    read.setSql(missingCandidateSql(wanted));
    read.open();
    MissingCandidate missing;
    if (read.isEmpty())
        return missing;
    // Absent as the list statement reads it: UPPER(qk)='Q'.
    const ado::FieldValue qk = read.fieldValue("qk");
    if (qk && text::upperAscii(*qk) == "Q") {
        missing.organisation = candidateOrganisation(tree, siteCodeLen, wanted);
        missing.kind = MissingCandidate::Kind::Absent;
        return missing;
    }
    if (list.active()) {
        // The copy sees every row of the snapshot, also those the display choice hides.
        auto copy = list.cloneReadOnly();
        if (copy->findEqual("zkzh", wanted)) {
            missing.kind = MissingCandidate::Kind::Hidden;
            missing.stored = read.fieldText("tttt");
            missing.scored = !copy->fieldText("tttt").empty();
            return missing;
        }
    }
    missing.organisation = candidateOrganisation(tree, siteCodeLen, wanted);
    missing.kind = missing.organisation >= 0 ? MissingCandidate::Kind::Elsewhere : MissingCandidate::Kind::Nowhere;
    return missing;
}

} // namespace skorvin::exam
