/*
 * Answers questions about a connected user by looking them up in the client users base at the
 * moment of the call. An identity keeps the base's manager and the user's ident; the user's
 * number, which the table queries take, is resolved from that ident on demand and then cached. The
 * accessors fetch the base, then a table, then pass that number, and fall back to an empty value
 * or false when the base or the table is missing. The product identity adds a second cached
 * number, its data server, supplied by a callback. Reinitialiser drops these caches, so the next
 * question resolves them again.
 */
#include "users/connexion/QuiUTI.h"

#include <utility>

#include "platform/rtl/Exceptions.h"
#include "platform/win/Ressources.h"
#include "users/connexion/Chaines_Connexion.h"
#include "users/schema/TableUTI_AffectationUtilisateur.h"
#include "users/schema/TableUTI_IdSourceIdentifiant.h"
#include "users/schema/TableUTI_ServeurDonnees.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

namespace {

// Folds a missing base into a null table, so that callers have one pointer to test.
TXiUtilisateur* TableUtilisateurs(TBaseXiUTI* ABase) { return ABase ? ABase->GetTable<TXiUtilisateur>() : nullptr; }

}  // namespace

// ---- TQuiUTI

TQuiUTI::TQuiUTI(Ref<IGestionBaseUtilisateurs> AGestionBase, uint32_t AIdentUtilisateur)
    : FGestionBase(std::move(AGestionBase)), FIdentUtilisateur(AIdentUtilisateur) {}

TBaseXiUTI* TQuiUTI::GetBase() const {
  // Asked each time: the manager may release its base and make another while the session lives.
  return FGestionBase ? FGestionBase->GetBaseXiUTI() : nullptr;
}

// The ident is kept: the identity still stands for the same user, and 0 makes the next
// GetNumeroUtilisateur look the number up again.
void TQuiUTI::Reinitialiser() {
  TQui::Reinitialiser();
  FNumeroUtilisateur = 0;
}

// 0 doubles as the "not resolved" mark. A lookup that yields 0 is therefore tried again at the
// next call, while a non-zero number is returned without asking the base, even if the manager has
// changed its base since.
uint32_t TQuiUTI::GetNumeroUtilisateur() {
  if (FNumeroUtilisateur == 0)
    if (TXiUtilisateur* utilisateurs = TableUtilisateurs(GetBase()))
      FNumeroUtilisateur = utilisateurs->NumeroDIdent(FIdentUtilisateur);
  return FNumeroUtilisateur;
}

String TQuiUTI::GetLibelle(int32_t AMiseEnForme) {
  TXiUtilisateur* utilisateurs = TableUtilisateurs(GetBase());
  return utilisateurs ? utilisateurs->GetLibelleUtilisateur(GetNumeroUtilisateur(), AMiseEnForme) : String();
}

TypeLoginOffusque TQuiUTI::GetLogin() {
  TXiUtilisateur* utilisateurs = TableUtilisateurs(GetBase());
  return utilisateurs ? utilisateurs->LoginUtilisateur(GetNumeroUtilisateur()) : TypeLoginOffusque::Create(u"");
}

TypeMotDePasseOffusque TQuiUTI::GetMotDePasse() {
  TXiUtilisateur* utilisateurs = TableUtilisateurs(GetBase());
  return utilisateurs ? utilisateurs->EmpreinteMotDePasseUtilisateur(GetNumeroUtilisateur())
                      : TypeMotDePasseOffusque::Create(u"");
}

String TQuiUTI::GetTexteAnnexe() {
  TXiUtilisateur* utilisateurs = TableUtilisateurs(GetBase());
  return utilisateurs ? utilisateurs->EmailUtilisateur(GetNumeroUtilisateur()) : String();
}

String TQuiUTI::GetIdentifiantCas() {
  TBaseXiUTI* base = GetBase();
  auto* identifiants = base ? base->GetTable<TXiIdSourceIdentifiant>() : nullptr;
  if (identifiants == nullptr) return {};
  TypeIdSourceIdentifiant* article = nullptr;
  // Two steps: the user's number and the SI_Cas source give the number of an identifier row, then
  // TrouverArticle fetches that row. The pointer is read only once the search has succeeded.
  if (!identifiants->TrouverArticle(identifiants->NumeroIdSourceDUtilisateur(GetNumeroUtilisateur(), SI_Cas), article))
    return {};
  return article->Identifiant.ValeurEnClair();
}

bool TQuiUTI::EstSuperAdministrateur() {
  TXiUtilisateur* utilisateurs = TableUtilisateurs(GetBase());
  return utilisateurs != nullptr && utilisateurs->EstSuperAdministrateurNumero(GetNumeroUtilisateur());
}

bool TQuiUTI::EstAdminBasePotentiel() {
  TXiUtilisateur* utilisateurs = TableUtilisateurs(GetBase());
  return utilisateurs != nullptr && utilisateurs->EstAdminBasePotentiel(GetNumeroUtilisateur());
}

bool TQuiUTI::EstAdministrateurServeurDonnees(uint32_t ANumeroServeurDonnees) {
  TBaseXiUTI* base = GetBase();
  auto* affectations = base ? base->GetTable<TXiAffectationUtilisateur>() : nullptr;
  return affectations != nullptr &&
         affectations->EstAdministrateurServeurDonnees(GetNumeroUtilisateur(), ANumeroServeurDonnees);
}

bool TQuiUTI::EstAdministrateurServeurDonneesCourant() {
  TBaseXiUTI* base = GetBase();
  auto* serveurs = base ? base->GetTable<TXiServeurDonnees>() : nullptr;
  if (serveurs == nullptr) return false;
  const uint32_t courant = serveurs->NumeroServeurDonneesReserve();
  // With no reserved server the question has no yes or no answer, so this throws where a missing
  // base gives false; callers must expect both.
  if (courant == 0) throw Exception(LoadResString(RS_TestNonPertinent));
  return EstAdministrateurServeurDonnees(courant);
}

// AQui is written in both cases, null on failure. On success it is this same object, so no
// ownership passes to the caller.
bool TQuiUTI::EstQuiBaseProduit(TQuiUTIBaseProduit*& AQui) {
  AQui = dynamic_cast<TQuiUTIBaseProduit*>(this);
  return AQui != nullptr;
}

// ---- TQuiUTIBaseProduit

TQuiUTIBaseProduit::TQuiUTIBaseProduit(Ref<IGestionBaseUtilisateurs> AGestionBase, uint32_t AIdentUtilisateur,
                                       TFournisseurServeurDonneesProduit AFournisseur)
    : TQuiUTI(std::move(AGestionBase), AIdentUtilisateur), FFournisseur(std::move(AFournisseur)) {}

void TQuiUTIBaseProduit::Reinitialiser() {
  TQuiUTI::Reinitialiser();
  FServeurDonneesProduit = 0;
}

bool TQuiUTIBaseProduit::EstAdministrateurServeurDonneesProduit() {
  if (GetBase() == nullptr) return false;
  // Asked once a base exists, and kept only when non-zero: a 0 is asked for again at the next
  // call. FFournisseur is tested first because calling an empty std::function throws.
  if (FServeurDonneesProduit == 0 && FFournisseur) FServeurDonneesProduit = FFournisseur(1);
  return EstAdministrateurServeurDonnees(FServeurDonneesProduit);
}

}  // namespace orv
