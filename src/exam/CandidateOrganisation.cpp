/*
 * Maps an admission number to an organisation-tree node by the codes it carries, trying the site
 * level, then the province level, then the root.
 */
#include "exam/CandidateOrganisation.hpp"

#include "exam/KDTree.hpp"

#include "platform/Text.hpp"

namespace skorvin::exam {

int candidateOrganisation(const OrgTree& tree, int siteCodeLen, const std::string& number)
{
    const std::string site = text::mid(number, 5, siteCodeLen);
    // A number too short for the whole site code skips the site lookup rather than matching a
    // shorter code; siteCodeLen 0 skips it too.
    if (siteCodeLen > 0 && static_cast<int>(site.size()) == siteCodeLen) {
        if (const int node = SelectOrgNode(tree, 3, site); node >= 0)
            return node;
    }
    const std::string province = text::mid(number, 5, 2);
    if (province.size() == 2) {
        if (const int node = SelectOrgNode(tree, 1, province); node >= 0)
            return node;
    }
    return SelectOrgNode(tree, 0, {});
}

} // namespace skorvin::exam
