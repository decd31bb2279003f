/*
 * Carries a user session from creation through freezing and revival to destruction. Creation and
 * revival run the whole list of fillers, which attach extensions to the session; those not ready
 * are kept pending until ReprendreRemplissage tries them again and then tells the subscribed
 * extensions that the base is loaded. Most accessors first go through VerifierValidite, so a
 * frozen session refuses them until Revalider. Extensions live in two dictionaries, one for the
 * session and one for the current context, and lookups try the context first.
 */
#include "users/sessions/SessionUtilisateur.h"

#include <utility>

#include "foundation/time/HeureSysteme.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

namespace {

// Built on first use, so it does not depend on the initialization order of other statics. Callers
// below copy the reference before tracing, which keeps the tracer alive during the call even if
// SetTraceur replaces it.
Ref<ITraceurSessionsUtilisateurs>& TraceurSessions() {
  static Ref<ITraceurSessionsUtilisateurs> traceur;
  return traceur;
}

}  // namespace

void TSessionUtilisateur::SetTraceur(const Ref<ITraceurSessionsUtilisateurs>& ATraceur) {
  TraceurSessions() = ATraceur;
}

Ref<ITraceurSessionsUtilisateurs> TSessionUtilisateur::GetTraceur() { return TraceurSessions(); }

TSessionUtilisateur::TSessionUtilisateur(bool AAutoLiberation, TypeGenreSession AGenre, const Guid& AId,
                                         const Guid& AJeton, std::vector<Ref<IInterface>> AObjetsAssocies,
                                         const Guid& AIdInterlocuteur, std::unique_ptr<TQui> AQui,
                                         const TypeProfilSession& AProfil,
                                         std::vector<Ref<IRemplisseurSessionUtilisateur>> ARemplisseurs,
                                         int32_t AValeur)
    : TObjetInterfacable(AAutoLiberation),
      FGenre(AGenre),
      FId(AId),
      FObjetsAssocies(std::move(AObjetsAssocies)),
      FIdInterlocuteur(AIdInterlocuteur),
      FHeureCreation(LireHeureSystemeMs()),
      FValeur(AValeur),
      FJeton(AJeton.IsNull() ? CreateGUID() : AJeton),
      FExtensions(std::make_unique<TDictExtensionsParcourable>()),
      FExtensionsContexte(std::make_unique<TDictExtensionsParcourable>()),
      FQui(std::move(AQui)),
      FProfil(AProfil),
      FRemplisseurs(std::move(ARemplisseurs)) {
  if (const auto traceur = TraceurSessions()) traceur->TracerCreation(this);
  // Comes last because fillers receive this session and call back into it: the dictionaries and
  // identity must exist, and the state must already be valid for AjouterExtension to accept
  // anything.
  FRemplisseursEnAttente = Remplir(FRemplisseurs);
}

TSessionUtilisateur::~TSessionUtilisateur() {
  try {
    if (const auto traceur = TraceurSessions()) traceur->TracerSuppression(FId);
  } catch (const std::exception&) {
    // A destructor cannot report it: the session goes all the same.
  }
  // The subscriber list also holds references to extensions, so it goes first and emptying the
  // dictionaries then drops the session's last ones. Both dictionaries and the identity still
  // exist while extensions are released, in case one reaches back to them.
  FAbonnesChargementBase.clear();
  FExtensions->Vider();
  FExtensionsContexte->Vider();
  FExtensions.reset();
  FExtensionsContexte.reset();
  FQui.reset();
  FRemplisseursEnAttente.clear();
  FRemplisseurs.clear();
}

// A filler that is not concerned is dropped until the next full pass, in Revalider. With four
// fillers, one not concerned and two ready, two run and one is returned and traced as remaining.
// The caller must store the result.
std::vector<Ref<IRemplisseurSessionUtilisateur>> TSessionUtilisateur::Remplir(
    const std::vector<Ref<IRemplisseurSessionUtilisateur>>& ARemplisseurs) {
  std::vector<Ref<IRemplisseurSessionUtilisateur>> enAttente;
  for (const auto& remplisseur : ARemplisseurs) {
    if (!remplisseur->Concerne(this)) continue;
    if (remplisseur->PeutRemplir(this))
      remplisseur->Remplir(this);
    else
      enAttente.push_back(remplisseur);
  }
  if (const auto traceur = TraceurSessions())
    traceur->TracerRemplissage(this, FQui.get(), static_cast<int32_t>(enAttente.size()));
  return enAttente;
}

// A suspended session passes this check, although EstValide is false for it.
void TSessionUtilisateur::VerifierValidite() {
  if (FEtat != kEtatSessionInvalide) return;
  if (const auto traceur = TraceurSessions()) traceur->TracerSessionInvalideAcces(FId);
  throw Exception(RS_SessionInvalide);
}

// The extensions are told to release what they hold but stay in their dictionaries; Revalider or
// the destructor removes them.
void TSessionUtilisateur::LibererRessources() {
  if (FQui) FQui->Reinitialiser();
  for (TDictExtensionsParcourable* dictionnaire : {FExtensions.get(), FExtensionsContexte.get()}) {
    for (const auto& extension : dictionnaire->Values()) {
      if (Ref<IExtensionSessionLiberable> liberable; Supports(extension, liberable)) liberable->Liberer();
    }
  }
}

void TSessionUtilisateur::Invalider() {
  // Must precede the state change: an extension that calls a checked accessor while releasing
  // would otherwise get the invalid session exception.
  LibererRessources();
  FEtat = kEtatSessionInvalide;
  FTickGel = static_cast<int64_t>(LireTickCount());
  if (const auto traceur = TraceurSessions()) traceur->TracerSessionInvalide(FId);
}

void TSessionUtilisateur::Revalider(const Guid& ANouveauJeton, const Guid& AIdInterlocuteur,
                                    const TypeProfilSession& AProfil) {
  // Compared before FJeton is overwritten, for the trace further down.
  const bool jetonChange = ANouveauJeton != FJeton;
  FIdInterlocuteur = AIdInterlocuteur;
  FProfil = AProfil;
  FJeton = ANouveauJeton;
  // Has to be set before the fill pass, since AjouterExtension raises on an invalid session.
  FEtat = kEtatSessionValide;
  FTickGel = 0;
  if (FQui) FQui->Reinitialiser();
  FExtensions->Vider();
  FExtensionsContexte->Vider();
  // The subscribers were extensions just removed: the fill pass below gives the session its new
  // ones, and the old ones must not hear of the base (nor be kept alive) any longer.
  FAbonnesChargementBase.clear();
  if (const auto traceur = TraceurSessions()) traceur->TracerSessionRevalidee(this, jetonChange);
  // Uses the full list, not the pending one, because the extensions of earlier fills have just
  // been removed.
  FRemplisseursEnAttente = Remplir(FRemplisseurs);
}

// Pending fillers already passed Concerne, so only PeutRemplir is asked again. Subscribers are
// told after the fills, so those attached by a filler just run hear of the base too, even when
// none was pending before.
void TSessionUtilisateur::ReprendreRemplissage() {
  if (!FRemplisseursEnAttente.empty()) {
    std::vector<Ref<IRemplisseurSessionUtilisateur>> restants;
    for (const auto& remplisseur : FRemplisseursEnAttente) {
      if (remplisseur->PeutRemplir(this))
        remplisseur->Remplir(this);
      else
        restants.push_back(remplisseur);
    }
    FRemplisseursEnAttente = std::move(restants);
    if (const auto traceur = TraceurSessions())
      traceur->TracerFinRemplissage(this, FQui.get(), static_cast<int32_t>(FRemplisseursEnAttente.size()));
  }
  // A subscriber may add extensions (and so subscribers) while it is told: walk a copy.
  const auto abonnes = FAbonnesChargementBase;
  for (const auto& abonne : abonnes) abonne->SurChargementBase();
}

TypeGenreSession TSessionUtilisateur::GetGenre() {
  VerifierValidite();
  return FGenre;
}

Guid TSessionUtilisateur::GetIdInterlocuteur() {
  VerifierValidite();
  return FIdInterlocuteur;
}

void TSessionUtilisateur::SetIdInterlocuteur(const Guid& AIdInterlocuteur) {
  VerifierValidite();
  FIdInterlocuteur = AIdInterlocuteur;
}

TDateTime TSessionUtilisateur::GetHeureCreation() {
  VerifierValidite();
  return HeureSystemeMsEnDateTime(FHeureCreation, false);
}

// The threshold is on the LireTickCount scale, and the comparison is strict: frozen at 1000, a
// session is not before 1000 but is before 1001.
bool TSessionUtilisateur::EstGeleeAvant(int64_t ASeuil) { return FEtat == kEtatSessionInvalide && FTickGel < ASeuil; }

int32_t TSessionUtilisateur::GetValeur() {
  VerifierValidite();
  return FValeur;
}

TQui* TSessionUtilisateur::GetQui() {
  VerifierValidite();
  return FQui.get();
}

void TSessionUtilisateur::AjouterExtension(const Guid& AGuid, const Ref<IInterface>& AExtension) {
  VerifierValidite();
  FExtensions->AjouterExtension(AGuid, AExtension);
  // Only session extensions can subscribe; context extensions are never added to this list, so
  // removing one needs no unsubscription.
  if (Ref<IDroitAbonneChargementBase> abonne; Supports(AExtension, abonne)) FAbonnesChargementBase.push_back(abonne);
}

void TSessionUtilisateur::AjouterExtensionContexte(const Guid& AGuid, const Ref<IInterface>& AExtension) {
  VerifierValidite();
  FExtensionsContexte->AjouterExtension(AGuid, AExtension);
}

void TSessionUtilisateur::SupprimerExtensionContexte(const Guid& AGuid) {
  VerifierValidite();
  FExtensionsContexte->SupprimerExtension(AGuid);
}

// The session keeps ownership. Adding straight into this dictionary bypasses the subscription made
// by AjouterExtension.
TDictExtensionsParcourable* TSessionUtilisateur::GetExtensions() {
  VerifierValidite();
  return FExtensions.get();
}

TDictExtensionsParcourable* TSessionUtilisateur::GetExtensionsContexte() {
  VerifierValidite();
  return FExtensionsContexte.get();
}

void TSessionUtilisateur::ViderExtensionsContexte() {
  if (!FExtensionsContexte->EstVide()) FExtensionsContexte->Vider();
}

// AGuid is set for a known genre even when no extension is found, and left untouched for another
// genre. Only the session's own extensions are searched, not the context's.
bool TSessionUtilisateur::GetInformations(Guid& AGuid, Ref<IInterface>& AExtension) {
  switch (FGenre) {
    case gsApplicative: AGuid = kGuidInformationsSessionApplicative; break;
    case gsClientExecutable: AGuid = kGuidInformationsSessionClientExecutable; break;
    case gsClientHttp: AGuid = kGuidInformationsSessionClientHttp; break;
    case gsApi: AGuid = kGuidInformationsSessionApi; break;
    default: AExtension = nullptr; return false;
  }
  void* extension = nullptr;
  FExtensions->GetNonType(AGuid, false, &extension);
  AExtension = Ref<IInterface>::Adopter(static_cast<IInterface*>(extension));
  return AExtension != nullptr;
}

TypeProfilSession TSessionUtilisateur::GetProfil() {
  VerifierValidite();
  return FProfil;
}

std::vector<Ref<IInterface>> TSessionUtilisateur::GetObjetsAssocies() {
  VerifierValidite();
  return FObjetsAssocies;
}

// Last in, first out: after stacking A then B, the calls give B, A, then nil.
Ref<ISessionUtilisateur> TSessionUtilisateur::DepilerSession() {
  if (FPileSessions.empty()) return nullptr;
  Ref<ISessionUtilisateur> session = std::move(FPileSessions.back());
  FPileSessions.pop_back();
  return session;
}

// Overwrites the creation time, so GetHeureCreation reports the refreshed time from then on.
int64_t TSessionUtilisateur::ActualiserHeure() {
  VerifierValidite();
  FHeureCreation = LireHeureSystemeMs();
  return FHeureCreation;
}

bool TSessionUtilisateur::ConnaitExtension(const Guid& AGuid) {
  VerifierValidite();
  return FExtensionsContexte->Connait(AGuid) || FExtensions->Connait(AGuid);
}

bool TSessionUtilisateur::TryGetExtension(const Guid& AGuid, Ref<IInterface>& AExtension) {
  VerifierValidite();
  void* extension = nullptr;
  // A context extension hides the session extension registered under the same identifier.
  if (!FExtensionsContexte->TryGetNonType(AGuid, &extension)) FExtensions->TryGetNonType(AGuid, &extension);
  AExtension = Ref<IInterface>::Adopter(static_cast<IInterface*>(extension));
  return AExtension != nullptr;
}

}  // namespace orv
