/*
 * Shows candidate users with check boxes and turns the validated ticks into assignment calls to
 * the service. ChoisirUtilisateursAAffecter gets the candidates, stops with a message when there
 * are none, and otherwise runs the window on a content object. That object starts with the users
 * already assigned checked, sorts its rows by login or by name, and locks the box of the protected
 * user. On validation, Valider sends the ticked users and the cleared users in two separate calls
 * for the same planning and profile.
 */
#include "screens/utilisateurs/ContenuSelecUtilisateursAffectables.h"

#include <algorithm>

#include "foundation/affichage/GestionMessageSimple.h"
#include "lists/selection/KBSelec.h"
#include "lists/selection/ListeSelec.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "screens/utilisateurs/Chaines_AffectationsUtilisateurs.h"
#include "screens/utilisateurs/ServiceBaseUTI.h"
#include "ui/dialogs/GestionnaireInterlocuteursOV.h"
#include "users/schema/RequetesUtilisateur.h"
#include "users/schema/ServiceServeurDonnees.h"
#include "users/schema/TableUTI_AffectationUtilisateur.h"
#include "users/schema/TableUTI_GroupeUtilisateurs.h"
#include "users/schema/TableUTI_ServeurDonnees.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

namespace {

constexpr int32_t kColonneLogin = 0;
constexpr int32_t kColonneNom = 1;
constexpr int32_t kLayoutLibelleUtilisateur = 5;

// Gives the users checked at the start. Only the planning is tested, not the profile: this is
// enough because a candidate has either no profile in the planning or already the one being
// edited. Candidates from another source would break that.
std::vector<uint32_t> AffectesDansPlanning(TBaseXiUTI& ABase, const std::vector<uint32_t>& ACandidats,
                                           uint32_t APlanning) {
  std::vector<uint32_t> affectes;
  auto* affectations = ABase.GetTable<TXiAffectationUtilisateur>();
  for (const uint32_t utilisateur : ACandidats)
    if (affectations->NumeroAffectation(APlanning, utilisateur) != 0) affectes.push_back(utilisateur);
  return affectes;
}

std::vector<uint32_t> NumerosUtilisateurs(const TypeEnsemble<uint32_t>& AArticles) {
  const auto elements = AArticles.Elements();
  return std::vector<uint32_t>(elements.begin(), elements.end());
}

}  // namespace

// The initially checked users are computed for the base class before FBase is set, which is why
// the helper is a free function working on ABase.
TContenuSelecUtilisateursAffectables::TContenuSelecUtilisateursAffectables(
    TBaseXiUTI& ABase, const std::vector<uint32_t>& ACandidats, uint32_t APlanning, uint32_t AProfil, uint32_t AProtege,
    Ref<IInformationApplication> AInformationApplication)
    : TContenuSelecXiType<TypeUtilisateur>(true, ABase.GetTable<TXiUtilisateur>(), nullptr, ACandidats,
                                           AffectesDansPlanning(ABase, ACandidats, APlanning)),
      FBase(ABase),
      FPlanning(APlanning),
      FProfil(AProfil),
      FProtege(AProtege),
      FInformationApplication(std::move(AInformationApplication)) {}

String TContenuSelecUtilisateursAffectables::GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) {
  switch (AColonne) {
    case kColonneLogin: return LoadResString(RS_ColonneLoginAffectables);
    case kColonneNom: return LoadResString(RS_ColonneNomAffectables);
    default: return {};
  }
}

String TContenuSelecUtilisateursAffectables::GetTexteColonne(uint32_t ANumero, const TypeUtilisateur& AContenu,
                                                             int32_t AColonne) {
  switch (AColonne) {
    case kColonneLogin: return AContenu.SecretAuthentification.Login.ValeurEnClair();
    case kColonneNom:
      return FBase.GetTable<TXiUtilisateur>()->GetLibelleUtilisateur(ANumero, kLayoutLibelleUtilisateur);
    default: return {};
  }
}

// Gives the row order for the current sort: the name index when FTriParNom is set, otherwise a
// sort on the logins read one by one.
std::vector<uint32_t> TContenuSelecUtilisateursAffectables::GetNumerosTries() {
  auto* utilisateurs = FBase.GetTable<TXiUtilisateur>();
  std::vector<uint32_t> numeros = Articles();
  if (FTriParNom) return utilisateurs->FIndexNomPrenom->TrierNumeros(numeros, true);
  // The login order: the logins as the users table compares them.
  std::vector<std::pair<TypeLoginOffusque, uint32_t>> logins;
  // A user whose record cannot be read is left out, so in login order the result can be shorter
  // than Articles().
  for (const uint32_t numero : numeros) {
    TypeUtilisateur utilisateur;
    if (utilisateurs->LireUtilisateur(numero, utilisateur))
      logins.emplace_back(utilisateur.SecretAuthentification.Login, numero);
  }
  // The stable sort keeps users whose logins compare equal in the order of Articles(), so rows do
  // not change places between two fills.
  std::stable_sort(logins.begin(), logins.end(),
                   [](const auto& AA, const auto& AB) { return TypeLoginOffusque::Comparer(AA.first, AB.first) < 0; });
  numeros.clear();
  for (const auto& login : logins) numeros.push_back(login.second);
  return numeros;
}

// Only the first sort column counts. Column 1 selects the name order; any other value falls back
// to the login order.
void TContenuSelecUtilisateursAffectables::Trier(TListeSelec*, int32_t AColonneTri1, int32_t) {
  FTriParNom = AColonneTri1 == kColonneNom;
}

// With FProtege at 0 no row is locked. Otherwise the row must stand for an article, and for that
// very user: with FProtege 12, only the row of user 12 is read-only.
bool TContenuSelecUtilisateursAffectables::EstCocheLectureSeule(int32_t ALigne) {
  uint32_t numero = 0;
  return FProtege != 0 && ArticleDeLigne(ALigne, numero) && numero == FProtege;
}

String TContenuSelecUtilisateursAffectables::GetHintCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne,
                                                            bool& AForcer) {
  // The locked box explains itself: its hint replaces the usual one, and AForcer is set along with
  // it. Other rows keep the base class's hint.
  if (EstCocheLectureSeule(ALigne)) {
    AForcer = true;
    return LoadResString(RS_AdministrateurNePeutSeDesaffecter);
  }
  return TContenuSelecXiType<TypeUtilisateur>::GetHintCellule(AListe, AColonne, ALigne, AForcer);
}

// The base class validates first, and its refusal ends the method before any service call. The
// ticked and cleared sets are read only after it has accepted.
bool TContenuSelecUtilisateursAffectables::Valider(TListeSelec& AListe, const TypeLignesSelec& ASelectionnees,
                                                   const TypeLignesSelec& ADecochees) {
  if (!TContenuSelecXiType<TypeUtilisateur>::Valider(AListe, ASelectionnees, ADecochees)) return false;
  // In a client application the controller's connection is checked before the first change; when
  // that check fails, false is returned and nothing has been sent. Other kinds of application, or
  // a missing FInformationApplication, skip the check.
  if (FInformationApplication && FInformationApplication->GetGenre() == GAI_Client && !VerifierControleurConnecte())
    return false;
  const std::vector<uint32_t> coches = NumerosUtilisateurs(ArticlesSelectionnesValidation());
  const std::vector<uint32_t> decoches = NumerosUtilisateurs(ArticlesDecochesValidation());
  // Each call is made only when it has users to carry, so validating without any of them reaches
  // no service. Assignments go before removals.
  if (!coches.empty())
    ServiceBaseUTI<IServiceAffectationUtilisateur>(&FBase)->AffecterTableauUtilisateursAuGroupe(FPlanning, coches,
                                                                                                FProfil);
  if (!decoches.empty())
    ServiceBaseUTI<IServiceAffectationUtilisateur>(&FBase)->RetirerTableauUtilisateursDuGroupe(FPlanning, decoches,
                                                                                               FProfil);
  return true;
}

std::vector<uint32_t> CandidatsAffectation(TBaseXiUTI& ABase, uint32_t APlanning, uint32_t AProfil) {
  // The request object works on four tables of the same base and applies the rules on who may be
  // assigned; this function only wires them together.
  TRequetesUtilisateur requetes(ABase.GetTable<TXiUtilisateur>(), ABase.GetTable<TXiGroupeUtilisateurs>(),
                                ABase.GetTable<TXiAffectationUtilisateur>(), ABase.GetTable<TXiServeurDonnees>());
  return requetes.UtilisateursAffectables(APlanning, AProfil);
}

bool ChoisirUtilisateursAAffecter(TBaseXiUTI& ABase, uint32_t APlanning, uint32_t AProfil, uint32_t AProtege,
                                  const Ref<IInformationApplication>& AInformationApplication) {
  const std::vector<uint32_t> candidats = CandidatsAffectation(ABase, APlanning, AProfil);
  // Without a candidate no window is created. The message depends on whether the profile is an
  // administration one; a profile that cannot be read gets the ordinary users' message.
  if (candidats.empty()) {
    TypeGroupeUtilisateurs profil;
    const bool administration =
        ABase.GetTable<TXiGroupeUtilisateurs>()->LireGroupe(AProfil, profil) && profil.Autorisations == GA_Admin;
    AfficherInformation(LoadResString(administration ? RS_PasAdministrateurDisponible : RS_PasUtilisateurDisponible),
                        LoadResString(RS_TitreAffectationImpossible));
    return false;
  }
  // The local reference keeps the content alive while the window works on the bare pointer given
  // to Executer.
  const Ref<TContenuSelecUtilisateursAffectables> contenu = Creer<TContenuSelecUtilisateursAffectables>(
      ABase, candidats, APlanning, AProfil, AProtege, AInformationApplication);
  TKBSelec& fenetre = TKBSelec::Create(LoadResString(RS_TitreChoixUtilisateursAffectables), nullptr);
  TModalResult resultat = mrNone;
  try {
    TListeSelec& liste = fenetre.Liste();
    liste.SetColonnes({kColonneLogin, kColonneNom}, {100, 150}, {}, {});
    liste.SetNombreLignesFixes(1);
    // The list opens sorted by login, without a second sort column, which matches the initial
    // FTriParNom of false.
    liste.SetColonnesTri(kColonneLogin, -1);
    resultat =
        fenetre.Executer(contenu.get(), TypeOptionsSelec{cSelecModale, cSelecResterSurPerteFocus, cSelecResizeable},
                         TypeOptionsListeSelec{cSelecAvecMultiSelection, cSelecAvecCheck, cSelecToujoursValidable});
  } catch (...) {
    // Released here and then rethrown, so that an exception, including one from a service call
    // during validation, does not leave the window behind.
    Liberer(&fenetre);
    throw;
  }
  Liberer(&fenetre);
  return resultat == mrOk;
}

}  // namespace orv
