/*
 * Feeds a planning list from the data servers table and narrows it to what the connected identity
 * administers. The constructor hands all the numbers to the base class and installs EstListe as
 * the filter; the column methods then give text to the single name column.
 * GetServeursDonneesSelectionnes goes the other way, from selected rows back to planning numbers.
 */
#include "screens/utilisateurs/ContenuSelecServeurDonnees.h"

#include "lists/selection/ListeSelec.h"
#include "platform/win/Ressources.h"
#include "screens/utilisateurs/Chaines_AffectationsUtilisateurs.h"
#include "users/connexion/QuiUTI.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

namespace {

constexpr int32_t kColonneNomPlanning = 1;

}  // namespace

TContenuSelecServeurDonnees::TContenuSelecServeurDonnees(TBaseXiUTI& ABase)
    : TContenuSelecXiType<TypeServeurDonnees>(true, ABase.GetTable<TXiServeurDonnees>(), nullptr,
                                              ABase.GetTable<TXiServeurDonnees>()->GetNumeros(), {}),
      FBase(ABase) {
  // The filter captures this, so it must not outlive the content; it asks EstListe again at each
  // call rather than keeping a result.
  FFiltre = [this](uint32_t ANumero) { return EstListe(ANumero); };
}

bool TContenuSelecServeurDonnees::EstListe(uint32_t ANumeroServeurDonnees) const {
  // The identity is asked for only when there is a session. Another kind of identity makes the
  // cast give null, and no planning is listed.
  auto* qui = FBase.GetSession() ? dynamic_cast<TQuiUTI*>(FBase.GetQui()) : nullptr;
  return qui != nullptr &&
         (qui->EstSuperAdministrateur() || qui->EstAdministrateurServeurDonnees(ANumeroServeurDonnees));
}

String TContenuSelecServeurDonnees::GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) {
  return AColonne == kColonneNomPlanning ? LoadResString(RS_ColonneNomPlanningAffectations) : String();
}

String TContenuSelecServeurDonnees::GetTexteColonne(uint32_t, const TypeServeurDonnees& AContenu, int32_t AColonne) {
  return AColonne == kColonneNomPlanning ? AContenu.NomSysteme : String();
}

bool TContenuSelecServeurDonnees::GetOptionsAffichageContenu(TListeSelec&, uint32_t, const TypeServeurDonnees&,
                                                             int32_t AColonne, TypeOptionsAffichageCellule& AOptions) {
  if (AColonne != kColonneNomPlanning) AOptions.EstEditable = false;
  return true;
}

std::vector<uint32_t> GetServeursDonneesSelectionnes(TContenuSelecServeurDonnees& AContenu, TListeSelec& AListe) {
  // RepartirLignes separates article rows from fixed ones; only the articles are returned.
  TypeEnsemble<uint32_t> articles;
  TypeEnsemble<int32_t> fixes;
  AContenu.RepartirLignes(AListe.GetLignesSelectionnees(), articles, fixes);
  const auto elements = articles.Elements();
  return std::vector<uint32_t>(elements.begin(), elements.end());
}

}  // namespace orv
