#include "exam/MissingCandidate.hpp"

#include "exam/CandidateList.hpp"
#include "exam/CandidateOrganisation.hpp"

#include "platform/Text.hpp"
#include "platform/recordset/TCustomADODataSet.hpp"

namespace skorvin::exam {

std::string missingCandidateSql(const std::string& number)
{
    // The list statement's own conditions, so that a number it can never list is not "hidden".
    return "select tttt from t_omr where zkzh=" + text::quoted(number) + " and " + kListedCandidates;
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
