// What the remote-servers list shows and does: one row per server saved in the application's
// remote-servers list service, by name (case ignored, the user's locale), its four columns entered
// in place, a new server typed in the list's "new" row, the removal of a server after a question
// and the switch of the console to the server of a row. The list service is the only store: every
// change goes through it, and the rows are read again from it after each change it makes (a new
// address or port gives the server a new identifier once the current input is over). GUI thread
// only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "administration/serveurs/ListeServeursAdministresADistance.h"
#include "lists/affichages/TableAffServeurADistance.h"
#include "lists/selection/ContenuSelecAff.h"

namespace orv {

class TEntiteAdministrable;

class TContenuServeursADistance : public TContenuSelecAff<TypeAffServeurADistance> {
public:
  // AEntite (its action requests) is borrowed and outlives the content.
  TContenuServeursADistance(std::unique_ptr<TTableAffServeurADistance> ATable, TEntiteAdministrable& AEntite,
                            Ref<IListeServeursAdministresADistance> AListe, uint16_t APortDefaut);

  TTableAffServeurADistance& TableServeurs() const;
  uint16_t PortDefaut() const { return FPortDefaut; }
  // "Nom", "Nom domaine", "Port", "Description" for columns 1 to 4; else empty.
  static String TitreColonne(int32_t AColonne);

  // Asks the main window, through the entity's action requests, for the server of the first
  // selected row; nothing without one.
  void Administrer(TListeSelec& AListe);
  // After the user's yes, the server of the first selected row leaves the list service, the rows
  // are read again and the list refreshed. Always false: the list has nothing left to do.
  bool SupprimerServeur(TListeSelec& AListe);
  // The rows read again from the list service, the list refreshed; not while this content is
  // changing the service itself (it does so afterwards).
  void Recharger(TListeSelec& AListe);
  // The row being typed in the "new" row.
  const TypeAffServeurADistance& Nouveau() const { return FNouveau; }

  // --- The list's operations.
  String GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) override { return TitreColonne(AColonne); }
  // The "new" row shows what is typed in it once entered.
  String GetTexteCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) override;
  void SurCreation(TListeSelec& AListe, TypeEtatValidation AEtat) override;
  bool EditerCellule(TListeSelec& AListe, TypeModeEditionSelec AMode, int32_t AColonne, int32_t& ALigne) override;
  bool ValiderEditionLigne(TListeSelec&, TypeEtatValidation AEtat, int32_t&) override {
    return AEtat != cValidationAbort;
  }
  // A name already used, while creating: explained, and the "new" row left for another entry.
  bool GererExceptionEdition(int32_t AGenre, const Exception& AException) override;
  // Exactly one selected row with a name; ALibelle is that name.
  bool PeutSupprimer(TListeSelec& AListe, const TypeLignesSelec& ALignes, String& ALibelle) override;
  // Asks and removes (SupprimerServeur): the list then skips its own removal.
  bool ConfirmerSuppression(TListeSelec& AListe, const TypeLignesSelec&) override;

  // --- The in-place entry of one cell of ALigne: true when accepted (ALigne then holds it).
  bool SaisieCustom(TListeSelec& AListe, int32_t AColonne, TypeAffServeurADistance& ALigne) override;
  // The family's initialisation of a new row, then the default port.
  void InitialiserNouveau(TypeAffServeurADistance& ALigne) override;
  // Adds the server of ALigne to the list service and its row to the table; ANumero receives the
  // article.
  void CreerArticle(const TypeAffServeurADistance& ALigne, uint32_t& ANumero) override;
  // The one field of AColonne changed in the service's entry of ALigne.
  void ValiderModification(uint32_t ANumero, const TypeAffServeurADistance& ALigne, int32_t AColonne) override;

private:
  // ALigne pointed at the row that now shows ACible.
  void SuivreLigne(const TypeAffServeurADistance& ACible, int32_t& ALigne);

  TEntiteAdministrable& FEntite;
  Ref<IListeServeursAdministresADistance> FListe;
  uint16_t FPortDefaut;
  TypeAffServeurADistance FNouveau;
  // A "new" row is being typed (kept after a refusal until it is created).
  bool FNouveauEnCours = false;
  // This content is changing the list service: its notifications are its own.
  bool FModificationEnCours = false;
};

}  // namespace orv
