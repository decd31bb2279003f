// XPath selection in the trees of TDocumentXml (DocumentXml.h), for the
// selectNode(s) of the document model.
#pragma once

#include <utility>
#include <vector>

#include "platform/rtl/NoeudXml.h"
#include "platform/rtl/String.h"

namespace orv {

// The nodes that the expression selects from AContexte, in document order;
// an expression that selects no nodes (a number, a string) gives none. The
// prefixes usable are those declared in scope of the context node and those
// of AEspaces (prefix, URI). False for a malformed expression.
bool SelectionnerXPath(TNoeudXml AContexte, StringView AXPath,
                       const std::vector<std::pair<String, String>>& AEspaces, std::vector<TNoeudXml>& ANoeuds);

}  // namespace orv
