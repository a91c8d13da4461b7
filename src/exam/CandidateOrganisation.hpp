#pragma once

#include "exam/OrgTree.hpp"

#include <string>

namespace skorvin::exam {

// The node of the deepest organisation of tree whose code the admission number carries: its exam
// site, else its province, else the national root, which lists everyone; -1 when the tree has
// none of them.
int candidateOrganisation(const OrgTree& tree, int siteCodeLen, const std::string& number);

} // namespace skorvin::exam
