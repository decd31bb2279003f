// The window "Journal des événements" that shows a journal on its own, modally, with a "Fermer"
// button: the update service's journal. GUI thread only.
#pragma once

#include <vector>

#include "screens/parametres/FrameJournalEvenements.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBButton;
class TKBSkinPanel;

class TFicheModaleJournalEvenements : public TKBSkinForm {
public:
  // AMaintenant: as the journal frame takes it.
  explicit TFicheModaleJournalEvenements(TComponent* AOwner, TTableAffEvenement::THorloge AMaintenant = nullptr);

  TKBSkinPanel* Panel1 = nullptr;
  TKBButton* BtnFermer = nullptr;
  TFrameJournalDesEvenements* Frame = nullptr;

  // Loads the journal as the frame does, widens the window to the list's columns and shows it
  // modally; answers the modal result.
  TModalResult Initialiser(Ref<ISourceJournalEvenements> ASource, TypeCategories ACategories,
                           std::vector<String> ADescripteurs, TEntiteAdministrable* AEntite = nullptr);
  // The same without showing the window (what Initialiser does before it).
  void Charger(Ref<ISourceJournalEvenements> ASource, TypeCategories ACategories, std::vector<String> ADescripteurs,
               TEntiteAdministrable* AEntite = nullptr);
};

}  // namespace orv
