// The name patterns of the base file search: the items its pattern list offers for the extensions
// of the base files, backups and archives, and whether a file name matches the text of that list.
// Only patterns made of "*" and an extension are understood; the backup and archive zip files also
// match "*.zip". Case never matters.
#pragma once

#include <vector>

#include "platform/rtl/String.h"

namespace orv {

struct TypeMotifsRecherche {
  std::vector<String> Items;
  // The item to select: the one equal to the last text searched, else the first (-1: no item).
  int Selection = -1;
};

// One "*"-prefixed item per extension, in order, then (for two or more) all of them joined with
// ";", leaving out an extension whose last part is already there.
TypeMotifsRecherche MotifsRecherche(const std::vector<String>& AExtensions, StringView ADernierTexte);
// Whether the file name AFichier matches the pattern text ATexte.
bool NomCorrespondAuxMotifs(StringView AFichier, StringView ATexte);

}  // namespace orv
