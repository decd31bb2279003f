// The factory of the wait windows: it serves the progress factory protocol
// (every call names its window by GUID), so that a long operation holds only an
// IProgression handle and never the window. An immediate factory creates the
// window, hidden, as soon as a handle is made; a deferred one (the remote-call
// wait, the events journal) only records the creation, disables the other forms
// at once and creates the window at its first show, with what was set
// meanwhile. Windows belong to their owner form and each holds a reference on
// its factory. GUI thread only.
#pragma once

#include <map>

#include "foundation/serialisation/Progression.h"
#include "ui/wait/KBMerePatience.h"

namespace orv {

class TCustomForm;

// A window whose creation waits for its first show.
struct TypeInfoCreationDiffereeMerePatience {
  TCustomForm* Proprietaire = nullptr;
  // The owner's life: a form freed meanwhile is not taken.
  std::weak_ptr<const bool> VieProprietaire;
  Ref<IDesactivateurFenetres> Desactivateur;
  TKBPatienceOptions Options;
  String Caption;
  String TexteTitre;
  String TexteInfo;
  int32_t Min = 0;
  int32_t Max = 0;
  int32_t Valeur = 0;
  bool TitreDefini = false;
  bool InfoDefinie = false;
  bool MinDefini = false;
  bool MaxDefini = false;
  bool ValeurDefinie = false;
};

class TFabriqueMerePatience : public TObjetInterfacable,
                              public IFabriqueMerePatience,
                              public IFabriqueProgressionAsyncLocale {
  ORV_CLASSE(TFabriqueMerePatience, TObjetInterfacable, IFabriqueMerePatience, IFabriqueProgressionAsyncLocale,
             IFabriqueProgressionAsync)
public:
  explicit TFabriqueMerePatience(bool ADifferee) : TObjetInterfacable(true), FDifferee(ADifferee) {}
  // Frees the records, not the windows: their owners do.
  ~TFabriqueMerePatience() override;

  // --- IFabriqueProgressionAsync: an unknown identifier does nothing ---
  void Instancier(const Guid& AIdentifiant, TKBPatienceOptions AOptions, const String& ACaption) override;
  void Liberer(const Guid& AIdentifiant) override;
  void Afficher(const Guid& AIdentifiant) override;
  void Masquer(const Guid& AIdentifiant) override;
  void SetChangeTitre(const Guid& AIdentifiant, const String& ATexte) override;
  void SetTexteInfo(const Guid& AIdentifiant, const String& ATexte) override;
  void SetValeur(const Guid& AIdentifiant, int32_t AValeur) override;
  void SetValeurMin(const Guid& AIdentifiant, int32_t AValeurMin) override;
  void SetValeurMax(const Guid& AIdentifiant, int32_t AValeurMax) override;
  void SetOptions(const Guid& AIdentifiant, TKBPatienceOptions AOptions) override;

  // --- IFabriqueProgressionAsyncLocale ---
  // True without a window (unknown or still pending).
  bool EstInterrompue(const Guid& AIdentifiant) override;
  void AcquitterInterruption(const Guid& AIdentifiant) override;
  // The window's bounds on the screen; empty without a window.
  TRect GetInfoLocale(const Guid& AIdentifiant) override;

  void RetirerMerePatience(const Guid& AIdentifiant) override;

  bool Differee() const { return FDifferee; }
  // The window of an identifier, nullptr without one (for the tests and the
  // screens that forward a server's progress).
  TKBMerePatience* Fenetre(const Guid& AIdentifiant) const;
  bool CreationEnAttente(const Guid& AIdentifiant) const { return FEnAttente.contains(AIdentifiant); }

private:
  TKBMerePatience* CreerFenetre(TComponent* AProprietaire, Ref<IDesactivateurFenetres> ADesactivateur,
                                const Guid& AIdentifiant, const String& ACaption, TKBPatienceOptions AOptions);
  TypeInfoCreationDiffereeMerePatience* Attente(const Guid& AIdentifiant);

  bool FDifferee;
  std::map<Guid, TKBMerePatience*> FFenetres;
  std::map<Guid, TypeInfoCreationDiffereeMerePatience> FEnAttente;
};

// A handle on a new wait window of an immediate factory: the window exists,
// hidden, when it returns; releasing the handle frees it.
Ref<IProgression> CreerProgression(TKBPatienceOptions AOptions, const String& ACaption);
Ref<IFabriqueProgression> CreerFabriqueMerePatience(bool ADifferee);

}  // namespace orv
