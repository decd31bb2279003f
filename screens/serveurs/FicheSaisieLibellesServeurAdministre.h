// The small modal form in which the administrator changes the two labels of an administered server,
// its name and its description; the server bar's "Modifier les libellés ..." opens it through
// ISaisieLibellesServeurAdministre, which the server screens register. The labels live in the two
// edits and are given back as typed. GUI thread only.
#pragma once

#include "administration/entites/FenetresServeurAdministre.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBButton;
class TKBEdit;
class TKBLabel;

class TFicheSaisieLibellesServeurAdministre : public TKBSkinForm {
public:
  explicit TFicheSaisieLibellesServeurAdministre(TComponent* AOwner);

  TKBLabel* LabelNom = nullptr;
  TKBLabel* LabelDescription = nullptr;
  TKBEdit* EditNom = nullptr;
  TKBEdit* EditDescription = nullptr;
  TKBButton* BtnAnnuler = nullptr;
  TKBButton* BtnValider = nullptr;

  // Fills the two edits; Valider follows the name.
  void Initialiser(StringView ANom, StringView ADescription);
  // Valider is enabled exactly when the name is not empty (blanks count).
  void EditNomChange();
  String GetNom() const;
  String GetDescriptif() const;

  void KBSkinFormArrondieCreate();
};

// The model registered for the entities: the form, modal, freed once read.
class TSaisieLibellesServeurAdministre : public TObjetInterfacable, public ISaisieLibellesServeurAdministre {
  ORV_CLASSE(TSaisieLibellesServeurAdministre, TObjetInterfacable, ISaisieLibellesServeurAdministre)
public:
  TSaisieLibellesServeurAdministre() : TObjetInterfacable(true) {}
  // ATitre is the entity's; the form keeps its own caption. ANom and ADescriptif change only on
  // Valider.
  bool Saisir(StringView ATitre, String& ANom, String& ADescriptif) override;
};

}  // namespace orv
