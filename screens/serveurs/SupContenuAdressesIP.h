// The list of a data server's machine addresses in its publication tab: one row per address of the
// server's record in the users base, a new address typed in the "new" row, an address changed by a
// double click, addresses removed by dragging them out. Every change sends the whole list to the
// controller's data-servers service, and the rows are read again from the record afterwards; the
// record is the only store. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/selection/ContenuSelec.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

class IServiceServeurDonnees;

// The text without its blanks (spaces, tabs, non-breaking spaces).
String SansBlancsAdresse(StringView ATexte);
// Whether ATexte is an IPv4 or IPv6 address alone (no port, no brackets).
bool EstAdresseIP(StringView ATexte);
// The data-servers service of the loaded users base; an error in French without it.
Ref<IServiceServeurDonnees> ServiceServeurDonneesDeBase(IGestionBaseUtilisateurs* AGestionBase);

class TContenuAffAdresseIP : public TContenuSelec {
  ORV_CLASSE(TContenuAffAdresseIP, TContenuSelec)
public:
  explicit TContenuAffAdresseIP(Ref<IGestionBaseUtilisateurs> AGestionBase);

  // The data server whose addresses are shown (0: none).
  void SetNumeroServeurDonnees(uint32_t ANumero) { FNumeroServeurDonnees = ANumero; }
  uint32_t NumeroServeurDonnees() const { return FNumeroServeurDonnees; }
  // The secondary server whose addresses are shown when the base has no data server of that number
  // (0, the publication tab's: none). Its addresses are shown only: the console has no service that
  // changes a secondary server's record, and the data servers' one would change another server.
  void SetNumeroServeurSecondaire(uint32_t ANumero) { FNumeroServeurSecondaire = ANumero; }
  const std::vector<String>& Adresses() const { return FAdresses; }

  // --- The list's operations.
  void Attacher(TListeSelec& AListe) override;
  int32_t GetNombreLignes(TListeSelec& AListe) override;
  bool Valider(TListeSelec&, const TypeLignesSelec&, const TypeLignesSelec&) override { return true; }
  bool Remplir(TListeSelec& AListe, TypeLignesSelec& ASelectionnees, TypeLignesSelec& ADecochees,
               int32_t& ANombreLignes, bool AGarderSelection) override;
  String GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) override;
  String GetTexteCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) override;
  // A secondary server's addresses take no change.
  bool EstLectureSeule(TListeSelec&, int32_t, int32_t) override { return FSecondaire; }
  bool PeutCreer(TListeSelec&) override { return !FSecondaire; }
  // A new address (the "new" row) or a changed one; true when the service took it.
  bool EditerCellule(TListeSelec& AListe, TypeModeEditionSelec AMode, int32_t AColonne, int32_t& ALigne) override;
  // AMessage: the selected addresses joined by ", ".
  bool PeutSupprimer(TListeSelec& AListe, const TypeLignesSelec& ALignes, String& AMessage) override;
  String GetTitreGlisser(TListeSelec& AListe, const TypeCoordListeSelec&) override;
  // Dragging the rows out is the user's confirmation.
  bool ConfirmerSuppression(TListeSelec&, const TypeLignesSelec&) override { return true; }
  // The remaining addresses sent; a refusal is shown and the rows stay.
  void Supprimer(TListeSelec& AListe, const TypeLignesSelec& ALignes) override;

private:
  // The addresses of the record (none without a loaded base or without such a server).
  void Charger();
  String TexteSelection(TListeSelec& AListe) const;
  void Envoyer(const std::vector<String>& AAdresses);

  Ref<IGestionBaseUtilisateurs> FGestionBase;
  uint32_t FNumeroServeurDonnees = 0;
  uint32_t FNumeroServeurSecondaire = 0;
  // The addresses shown are a secondary server's.
  bool FSecondaire = false;
  std::vector<String> FAdresses;
};

}  // namespace orv
