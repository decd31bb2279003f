// The recovery of the users of an earlier version of the product: the provider behind the users
// list's panel "Récupérer les utilisateurs d'une version précédente" (its combo box of versions and
// its validation button). No entity of the console gives one, so the panel stays hidden; the hook
// is kept for the screens that will.
#pragma once

#include <cstdint>

#include "foundation/serialisation/Version.h"
#include "platform/rtl/String.h"

namespace orv {

class TCustomComboBox;

class TFournisseurVersionsUtilisateurs {
public:
  virtual ~TFournisseurVersionsUtilisateurs() = default;

  // The current version, and the display text of a major version number.
  virtual TypeVersion VersionCourante() = 0;
  virtual String TexteVersion(int32_t AVersionMajeure) = 0;
  // Recovers the users of the chosen version.
  virtual void Recuperer() = 0;
  // Whether the panel's combo box and button may be used.
  virtual bool RecuperationPossible() = 0;

  // The chosen version's text and major number.
  String FVersionChoisie;
  int32_t FVersionMajeure = 0;
};

// The texts of the current major version and of the three before it, the second (the previous
// version) selected.
void RemplirComboVersions(TFournisseurVersionsUtilisateurs& AFournisseur, TCustomComboBox& ACombo);
// Keeps ATexte as the chosen text; the chosen number becomes the first version, from the current
// one down to 10 (16 to 2016 skipped), whose text it is; unchanged when none is.
void ChoisirVersion(TFournisseurVersionsUtilisateurs& AFournisseur, StringView ATexte);

}  // namespace orv
