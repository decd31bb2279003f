/*
 * Answers questions about the connected user's rights by combining the session's identity (FQui)
 * with rows of the users base. Rules that need the user's own row start from UtilisateurExiste,
 * which also proves that a base is present, so the code after it uses Base() without a null test.
 * The business rights take two steps: Autorise gets a level for the code from the virtual
 * NiveauDroit, then turns that level into a test on the identity; a subclass adds codes by
 * overriding the first step.
 */
#include "users/connexion/DroitsUTI.h"

#include <utility>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "users/connexion/Chaines_Connexion.h"
#include "users/schema/TableUTI_AffectationUtilisateur.h"
#include "users/schema/TableUTI_ServeurSecondaire.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

// ---- TDroitUTI

TDroitUTI::TDroitUTI(Ref<IGestionBaseUtilisateurs> AGestionBase, TQuiUTI* AQui)
    : FGestionBase(std::move(AGestionBase)), FQui(AQui) {}

bool TDroitUTI::UtilisateurExiste() const {
  TBaseXiUTI* base = Base();
  auto* utilisateurs = base ? base->GetTable<TXiUtilisateur>() : nullptr;
  // A missing base has already given a null table. The tests below run in order, so 0, the number
  // of no user, is refused before the table is searched.
  const uint32_t numero = FQui->GetNumeroUtilisateur();
  return utilisateurs != nullptr && numero != 0 && utilisateurs->ArticleExiste(numero);
}

bool TDroitUTI::EstSuperAdministrateurUTI() const { return UtilisateurExiste() && FQui->EstSuperAdministrateur(); }

// ---- TDroitGestionServeurAdministratifOV

bool TDroitGestionServeurAdministratifOV::RegleS(uint32_t ANumeroServeurDonnees) {
  return UtilisateurExiste() &&
         (FQui->EstSuperAdministrateur() || FQui->EstAdministrateurServeurDonnees(ANumeroServeurDonnees));
}

bool TDroitGestionServeurAdministratifOV::PeutGererServeurs() { return FQui->EstAdminBasePotentiel(); }

bool TDroitGestionServeurAdministratifOV::PeutAffecterGroupe(uint32_t ANumeroServeurDonnees, uint32_t ANumeroGroupe) {
  // RegleS goes first: when it holds, UtilisateurExiste has found a base, which is what makes the
  // pointer below usable.
  if (!RegleS(ANumeroServeurDonnees)) return false;
  TBaseXiUTI* base = Base();
  const TypeGroupeUtilisateurs groupe = base->GetTable<TXiGroupeUtilisateurs>()->GetGroupe(ANumeroGroupe);
  // Example: an administrator of server 3, assigned to it through the GA_Admin profile 7, may hand
  // out profile 7 but not another GA_Admin profile 8. A profile of a different authorisation needs
  // no further test.
  if (groupe.Autorisations != GA_Admin || FQui->EstSuperAdministrateur()) return true;
  return base->GetTable<TXiAffectationUtilisateur>()->GroupeDeUtilisateur(FQui->GetNumeroUtilisateur(),
                                                                          ANumeroServeurDonnees) == ANumeroGroupe;
}

bool TDroitGestionServeurAdministratifOV::PeutGererServeurSecondaire(uint32_t ANumeroServeurSecondaire) {
  TBaseXiUTI* base = Base();
  auto* secondaires = base ? base->GetTable<TXiServeurSecondaire>() : nullptr;
  TypeServeurSecondaire serveur;
  // The row is read before the rule is applied because it supplies the data server number that
  // RegleS tests.
  return secondaires != nullptr && secondaires->LireServeurSecondaire(ANumeroServeurSecondaire, serveur) &&
         RegleS(serveur.NumeroServeurDonnees);
}

// ---- TDroitGestionSecuriteUTIAdministratif

bool TDroitGestionSecuriteUTIAdministratif::EstUtilisateurConnecte(uint32_t ANumeroUtilisateur) {
  // 0 is the number of a user the base does not hold: it names nobody.
  return ANumeroUtilisateur != 0 && ANumeroUtilisateur == FQui->GetNumeroUtilisateur();
}

bool TDroitGestionSecuriteUTIAdministratif::PeutGererSecuriteUtilisateur(uint32_t ANumeroUtilisateur) {
  return EstUtilisateurConnecte(ANumeroUtilisateur) || RegleGestionSecurite();
}

// ---- TDroitGestionSecuriteUTIAdministratifOV

bool TDroitGestionSecuriteUTIAdministratifOV::RegleGestionSecurite() { return FQui->EstAdminBasePotentiel(); }

bool TDroitGestionSecuriteUTIAdministratifOV::RegleMotDePasse(uint32_t ANumeroUtilisateur, uint32_t AArgument) {
  if (!UtilisateurExiste()) return false;
  if (FQui->EstSuperAdministrateur()) return true;
  TBaseXiUTI* base = Base();
  Ref<IGestionnaireDroitModifMdPUtilisateur> gestionnaire;
  // Without this extension in the base, a user who is not super administrator is refused here.
  if (!base->Extensions().TryGet(gestionnaire)) return false;
  if (!gestionnaire->PeutModifierMotDePasse(FQui->GetNumeroUtilisateur(), AArgument)) return false;
  auto* utilisateurs = base->GetTable<TXiUtilisateur>();
  // The helper's consent is not enough: number 0, a user the base does not hold and a super
  // administrator are still refused as targets.
  return ANumeroUtilisateur != 0 && utilisateurs->ArticleExiste(ANumeroUtilisateur) &&
         !utilisateurs->EstSuperAdministrateurNumero(ANumeroUtilisateur);
}

// ---- TDroitHebergementAdministratif

TDroitHebergementAdministratif::TDroitHebergementAdministratif(Ref<IGestionBaseUtilisateurs> AGestionBase,
                                                               TQuiUTI* AQui, uint8_t AMode)
    : TDroitUTI(std::move(AGestionBase), AQui), FMode(AMode) {}

bool TDroitHebergementAdministratif::AccesConsoleHebergement() {
  switch (FMode) {
    case 0: {
      if (!UtilisateurExiste()) return false;
      TypeUtilisateur utilisateur;
      // A failed read refuses access before the flag of the unfilled record is looked at.
      return Base()->GetTable<TXiUtilisateur>()->LireUtilisateur(FQui->GetNumeroUtilisateur(), utilisateur) &&
             utilisateur.AutorisationAccesConsoleHebergement;
    }
    case 1: return FQui->EstAdministrateurServeurDonneesCourant();
    default: return false;
  }
}

// ---- TDroitsAdministrationMetierAdministratif

void TDroitsAdministrationMetierAdministratif::DroitNonGere(uint32_t ACodeDroit) {
  throw Exception(Format(LoadResString(RS_DroitNonGere_X), {ACodeDroit}));
}

int32_t TDroitsAdministrationMetierAdministratif::NiveauDroit(uint32_t ACodeDroit) {
  if (ACodeDroit == 0x01000001 || ACodeDroit == 0x01FFFFFF) return 1;
  if (ACodeDroit >= 0x01000002 && ACodeDroit <= 0x01000004) return 0;
  if (ACodeDroit == 0x01FFFFFE) return 2;
  DroitNonGere(ACodeDroit);
}

bool TDroitsAdministrationMetierAdministratif::Autorise(uint32_t ACodeDroit) {
  const int32_t niveau = NiveauDroit(ACodeDroit);
  TQuiUTIBaseProduit* quiProduit = nullptr;
  switch (niveau) {
    case 0: return EstSuperAdministrateurUTI();
    // EstQuiBaseProduit must come first: quiProduit starts null and is used only once that call
    // has succeeded. An identity of another kind gets false.
    case 1: return FQui->EstQuiBaseProduit(quiProduit) && quiProduit->EstAdministrateurServeurDonneesProduit();
    case 2: return FQui->EstQuiBaseProduit(quiProduit) && quiProduit->EstAdministrateurServeurDonneesCourant();
    default: return false;
  }
}

// ---- TDroitsAdministrationMetierAdministratifOV

int32_t TDroitsAdministrationMetierAdministratifOV::NiveauDroit(uint32_t ACodeDroit) {
  // This test must precede the range, which contains the same code: 0x02000006 gives 0, 0x02000007
  // gives 1, and 0x0200000A goes on to the base class, which raises.
  if (ACodeDroit == 0x02000006) return 0;
  if (ACodeDroit >= 0x02000001 && ACodeDroit <= 0x02000009) return 1;
  return TDroitsAdministrationMetierAdministratif::NiveauDroit(ACodeDroit);
}

// ---- TDroitsApi

Ref<IDroitsApi> CreerDroitsApi(const TypeEnsemble<String>& ADroits) {
  return Ref<IDroitsApi>(Creer<TDroitsApi>(ADroits));
}

}  // namespace orv
