/*
 * Manages wait windows by identifier, in two maps: FFenetres for the windows that exist,
 * FEnAttente for those whose creation is put off. When FDifferee is set, Instancier only fills a
 * record and disables the forms; Afficher later turns the record into a window and replays what
 * was set meanwhile. The setters address the window if there is one, else the record, else they do
 * nothing. Liberer ends either state.
 */
#include "ui/wait/KBFichePatience.h"

#include "platform/vcl/Forms.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

TFabriqueMerePatience::~TFabriqueMerePatience() = default;

TKBMerePatience* TFabriqueMerePatience::Fenetre(const Guid& AIdentifiant) const {
  auto it = FFenetres.find(AIdentifiant);
  return it == FFenetres.end() ? nullptr : it->second;
}

// The pointer leads into the map, so it must not be kept once the entry is erased.
TypeInfoCreationDiffereeMerePatience* TFabriqueMerePatience::Attente(const Guid& AIdentifiant) {
  auto it = FEnAttente.find(AIdentifiant);
  return it == FEnAttente.end() ? nullptr : &it->second;
}

TKBMerePatience* TFabriqueMerePatience::CreerFenetre(TComponent* AProprietaire,
                                                     Ref<IDesactivateurFenetres> ADesactivateur,
                                                     const Guid& AIdentifiant, const String& ACaption,
                                                     TKBPatienceOptions AOptions) {
  // The window receives a reference on this factory, and the disabler if there is one.
  auto* fenetre = new TKBMerePatience(AProprietaire, std::move(ADesactivateur), Ref<IFabriqueMerePatience>(this),
                                      AIdentifiant, ACaption, AOptions);
  try {
    // A plain new does not run this step, hence the explicit call. If it throws, the window is
    // destroyed before it ever enters the map.
    static_cast<TComponent*>(fenetre)->AfterConstruction();
  } catch (...) {
    // Qualified because the member Liberer hides the function of the same name.
    orv::Liberer(fenetre);
    throw;
  }
  FFenetres[AIdentifiant] = fenetre;
  return fenetre;
}

void TFabriqueMerePatience::Instancier(const Guid& AIdentifiant, TKBPatienceOptions AOptions, const String& ACaption) {
  if (!FDifferee) {
    CreerFenetre(FicheDuDessusOuApplication(), nullptr, AIdentifiant, ACaption, AOptions);
    return;
  }
  TypeInfoCreationDiffereeMerePatience info;
  info.Proprietaire = FicheDuDessus(nullptr);
  // The owner may be freed before Afficher runs; the token will tell.
  if (info.Proprietaire) info.VieProprietaire = info.Proprietaire->JetonVie();
  info.Options = AOptions;
  info.Caption = ACaption;
  info.Desactivateur = CreerDesactivateurFenetres();
  // Input is blocked from now on, although no window shows yet.
  info.Desactivateur->Desactiver();
  FEnAttente[AIdentifiant] = std::move(info);
}

void TFabriqueMerePatience::Liberer(const Guid& AIdentifiant) {
  // The window's destructor may drop the last reference on this factory.
  const Ref<IFabriqueMerePatience> garde(this);
  if (TKBMerePatience* fenetre = Fenetre(AIdentifiant)) {
    // Taken out of the map first, so that no lookup during the destruction finds a half-destroyed
    // window.
    FFenetres.erase(AIdentifiant);
    orv::Liberer(fenetre);
    return;
  }
  // Releasing the record's disabler enables the forms again.
  FEnAttente.erase(AIdentifiant);
}

void TFabriqueMerePatience::Afficher(const Guid& AIdentifiant) {
  if (TKBMerePatience* fenetre = Fenetre(AIdentifiant)) {
    fenetre->Afficher();
    return;
  }
  auto it = FEnAttente.find(AIdentifiant);
  if (it == FEnAttente.end()) return;
  // The record leaves the map before the window is created, so an identifier is not in both
  // states. Should the creation throw, the local copy drops its hold on the disabler.
  const TypeInfoCreationDiffereeMerePatience info = std::move(it->second);
  FEnAttente.erase(it);
  TComponent* proprietaire = nullptr;
  // The token is tested before the pointer is used. An owner that is alive but hidden is passed
  // over too.
  if (!info.VieProprietaire.expired() && info.Proprietaire->Visible())
    proprietaire = info.Proprietaire;
  else
    proprietaire = FicheDuDessusOuApplication();
  TKBMerePatience* fenetre = CreerFenetre(proprietaire, info.Desactivateur, AIdentifiant, info.Caption, info.Options);
  // Only what was really set is replayed, which leaves the window's own defaults for the rest. The
  // bounds go before the value, so that it meets its final range.
  if (info.TitreDefini) fenetre->SetTitre(info.TexteTitre);
  if (info.InfoDefinie) fenetre->SetTexteInfo(info.TexteInfo);
  if (info.MinDefini) fenetre->SetValeurMin(info.Min);
  if (info.MaxDefini) fenetre->SetValeurMax(info.Max);
  if (info.ValeurDefinie) fenetre->SetValeur(info.Valeur);
  fenetre->Afficher();
}

// A creation still pending is left as it is: a later Afficher will show it.
void TFabriqueMerePatience::Masquer(const Guid& AIdentifiant) {
  if (TKBMerePatience* fenetre = Fenetre(AIdentifiant)) fenetre->Masquer();
}

void TFabriqueMerePatience::SetChangeTitre(const Guid& AIdentifiant, const String& ATexte) {
  if (TKBMerePatience* fenetre = Fenetre(AIdentifiant)) {
    fenetre->SetTitre(ATexte);
  } else if (auto* info = Attente(AIdentifiant)) {
    info->TexteTitre = ATexte;
    info->TitreDefini = true;
  }
}

void TFabriqueMerePatience::SetTexteInfo(const Guid& AIdentifiant, const String& ATexte) {
  if (TKBMerePatience* fenetre = Fenetre(AIdentifiant)) {
    fenetre->SetTexteInfo(ATexte);
  } else if (auto* info = Attente(AIdentifiant)) {
    info->TexteInfo = ATexte;
    info->InfoDefinie = true;
  }
}

void TFabriqueMerePatience::SetValeur(const Guid& AIdentifiant, int32_t AValeur) {
  if (TKBMerePatience* fenetre = Fenetre(AIdentifiant)) {
    fenetre->SetValeur(AValeur);
  } else if (auto* info = Attente(AIdentifiant)) {
    info->Valeur = AValeur;
    // The flag tells that a value was given, so a 0 is replayed like any other number.
    info->ValeurDefinie = true;
  }
}

void TFabriqueMerePatience::SetValeurMin(const Guid& AIdentifiant, int32_t AValeurMin) {
  if (TKBMerePatience* fenetre = Fenetre(AIdentifiant)) {
    fenetre->SetValeurMin(AValeurMin);
  } else if (auto* info = Attente(AIdentifiant)) {
    info->Min = AValeurMin;
    info->MinDefini = true;
  }
}

void TFabriqueMerePatience::SetValeurMax(const Guid& AIdentifiant, int32_t AValeurMax) {
  if (TKBMerePatience* fenetre = Fenetre(AIdentifiant)) {
    fenetre->SetValeurMax(AValeurMax);
  } else if (auto* info = Attente(AIdentifiant)) {
    info->Max = AValeurMax;
    info->MaxDefini = true;
  }
}

// No flag is needed here: the record has held options since Instancier, and they go to the
// window's constructor.
void TFabriqueMerePatience::SetOptions(const Guid& AIdentifiant, TKBPatienceOptions AOptions) {
  if (TKBMerePatience* fenetre = Fenetre(AIdentifiant))
    fenetre->SetOptions(AOptions);
  else if (auto* info = Attente(AIdentifiant))
    info->Options = AOptions;
}

bool TFabriqueMerePatience::EstInterrompue(const Guid& AIdentifiant) {
  TKBMerePatience* fenetre = Fenetre(AIdentifiant);
  // Without a window the answer is true, for an unknown identifier as for a pending one.
  return fenetre ? fenetre->EstInterrompue() : true;
}

void TFabriqueMerePatience::AcquitterInterruption(const Guid& AIdentifiant) {
  if (TKBMerePatience* fenetre = Fenetre(AIdentifiant)) fenetre->EffacerInterruption();
}

TRect TFabriqueMerePatience::GetInfoLocale(const Guid& AIdentifiant) {
  TKBMerePatience* fenetre = Fenetre(AIdentifiant);
  if (!fenetre) return TRect{0, 0, 0, 0};
  TRect r = fenetre->BoundsRect();
  if (TWinControl* parent = fenetre->Parent()) {
    // A child's bounds are relative to its parent. At (10, 20), sized 300 by 100, in a parent
    // whose client area starts at (500, 400) on screen, it yields 510, 420, 810, 520.
    const TPoint hautGauche = parent->ClientToScreen(TPoint{r.Left, r.Top});
    r = TRect{hautGauche.X, hautGauche.Y, hautGauche.X + r.Width(), hautGauche.Y + r.Height()};
  }
  return r;
}

// Forgets the window without destroying it, unlike Liberer.
void TFabriqueMerePatience::RetirerMerePatience(const Guid& AIdentifiant) { FFenetres.erase(AIdentifiant); }

Ref<IFabriqueProgression> CreerFabriqueMerePatience(bool ADifferee) {
  Ref<TFabriqueMerePatience> fabrique = Creer<TFabriqueMerePatience>(ADifferee);
  return CreerFabriqueProgression(Ref<IFabriqueProgressionAsync>(fabrique.get()));
}

// Uses a factory that is not deferred, so Instancier creates the window at once and with no
// disabler.
Ref<IProgression> CreerProgression(TKBPatienceOptions AOptions, const String& ACaption) {
  return CreerFabriqueMerePatience(false)->CreerProgression(AOptions, ACaption);
}

}  // namespace orv
