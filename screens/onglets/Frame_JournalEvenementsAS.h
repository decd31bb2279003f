// The tab "Journal des opérations" of a data server: the event journal viewer over the server's
// journal service, with a box at the top that switches the server's automatic error reports to
// the maker. Only the category "HIST" is shown unless the tab is opened with exactly Shift and
// Ctrl held (then every category). The frame follows the entity's refreshes. GUI thread only.
#pragma once

#include "administration/entites/MoteurAffichageAS.h"
#include "foundation/properties/EnumerationsPartagees.h"
#include "screens/parametres/FrameJournalEvenements.h"

namespace orv {

class TGestionServeurAdministre;
class TKBCheckBox;
class TRelaisActualisation;

class TFrameJournalDesEvenementsAS : public TFrameJournalDesEvenements {
public:
  // AEntite outlives the frame; AGenre: the kind of the server application whose journal is read.
  TFrameJournalDesEvenementsAS(TComponent* AOwner, TGestionServeurAdministre& AEntite,
                               TypeGenreApplicationKerbel AGenre, TypeCategories ACategories,
                               TTableAffEvenement::THorloge AMaintenant = nullptr);
  ~TFrameJournalDesEvenementsAS() override;

  TKBCheckBox* cbRapportErreur = nullptr;

  // The base frame's reload, then the error-report box from the server (when it offers it).
  void Rafraichir() override;
  // Sends the box's state to the server; a failure says "Connexion interrompue".
  void cbRapportErreurClick();

  TypeGenreApplicationKerbel Genre() const { return FGenre; }

private:
  TGestionServeurAdministre& FEntite;
  TypeGenreApplicationKerbel FGenre;
  Ref<TRelaisActualisation> FRelais;
};

// Makes the tab's frame: every category under exactly Shift and Ctrl, else CategoriesParDefaut.
class TInstanciateurJournalDesEvenements : public TInstanciateurFrameAS {
  ORV_CLASSE(TInstanciateurJournalDesEvenements, TInstanciateurFrameAS)
public:
  using TModificateurs = std::function<TShiftState()>;
  // AModificateurs: the keys held (the keyboard's by default).
  TInstanciateurJournalDesEvenements(TGestionServeurAdministre& AEntite, TypeGenreApplicationKerbel AGenre,
                                     TModificateurs AModificateurs = nullptr);
  TControl* CreerFrame(TComponent* AOwner) override;
  // The one category "HIST".
  virtual TypeCategories CategoriesParDefaut();

private:
  TGestionServeurAdministre& FServeur;
  TypeGenreApplicationKerbel FGenre;
  TModificateurs FModificateurs;
};

}  // namespace orv
