// The 252 character entities of HTML 4.01 (Latin-1, symbols and special
// characters) and the process-wide table the HTML writers and readers share.
#pragma once

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/text/EntiteSgml.h"

namespace orv {

class TEntitesHtml : public TEntitesSgml {
public:
  TEntitesHtml();
};

class TEntitesHtmlParDefaut : public TClasseFinalisable {
public:
  // Built on first use, safely when first reached from several threads;
  // immutable afterwards, freed by the late finalisation.
  static const TEntitesHtml& GetEntites();
  static void Finaliser();
};

}  // namespace orv
