// Progress indicators driven through a factory that may be remote: each
// indicator forwards its changes to the factory under a GUID of its own and
// sends value updates at most every 250 ms (bounds always go through). The
// progress windows themselves implement the factory.
#pragma once

#include <cstdint>

#include "foundation/object/KbSet.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "platform/rtl/Types.h"

namespace orv {

ORV_ENUMERATION(TKBPatienceOption, uint8_t,
                KBPOAvecInterruption,  // the window offers interruption
                KBPOInfinie,           // no bounds: an endless gauge
                KBPODecroissant,       // the value counts down
                KBPOInfoSecondaire, KBPOPourcentageProgression, KBPOChiffreProgression, KBPOAfficherRestant,
                KBPOForcerProcessMessage);
using TKBPatienceOptions = KbSet<TKBPatienceOption, KBPOAvecInterruption, KBPOForcerProcessMessage>;

// The factory side: every call names its indicator by GUID. The factory may
// be in another process: its methods travel as remote calls.
ORV_INTERFACE_INVOCABLE(IFabriqueProgressionAsync, IInterface, "{894EF628-A664-48B0-9B11-8D16CFE8ECC8}",
  (void, Instancier, (const, Guid, AIdentifiant), (valeur, TKBPatienceOptions, AOptions), (const, String, ACaption)),
  (void, Liberer, (const, Guid, AIdentifiant)),
  (void, Afficher, (const, Guid, AIdentifiant)),
  (void, Masquer, (const, Guid, AIdentifiant)),
  (void, SetChangeTitre, (const, Guid, AIdentifiant), (const, String, ATexte)),
  (void, SetTexteInfo, (const, Guid, AIdentifiant), (const, String, ATexte)),
  (void, SetValeur, (const, Guid, AIdentifiant), (valeur, int32_t, AValeur)),
  (void, SetValeurMin, (const, Guid, AIdentifiant), (valeur, int32_t, AValeurMin)),
  (void, SetValeurMax, (const, Guid, AIdentifiant), (valeur, int32_t, AValeurMax)),
  (void, SetOptions, (const, Guid, AIdentifiant), (valeur, TKBPatienceOptions, AOptions)));

// Offered by a factory of the same process.
class IFabriqueProgressionAsyncLocale : public IFabriqueProgressionAsync {
public:
  static constexpr Guid IID = Guid::Litteral("{A16925AC-5AF5-4EB9-A1DC-C386ED34862B}");
  // The user asked to interrupt.
  virtual bool EstInterrompue(const Guid& AIdentifiant) = 0;
  virtual void AcquitterInterruption(const Guid& AIdentifiant) = 0;
  // Where the window stands on the screen.
  virtual TRect GetInfoLocale(const Guid& AIdentifiant) = 0;
};

class IProgression : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6690DAC9-3298-4B0B-85A8-3BD4688EC613}");
  virtual bool EstInterrompue() = 0;
  virtual void AcquitterInterruption() = 0;
  virtual void SetTitre(const String& ATexte) = 0;
  virtual void SetTexte(const String& ATexte) = 0;
  virtual int32_t GetValeur() = 0;
  virtual void SetValeur(int32_t AValeur) = 0;
  virtual int32_t GetMin() = 0;
  virtual void SetMin(int32_t AMin) = 0;
  virtual int32_t GetMax() = 0;
  virtual void SetMax(int32_t AMax) = 0;
  virtual void Avancer(int32_t ADelta) = 0;
  virtual TKBPatienceOptions GetOptions() = 0;
  virtual void SetOptions(TKBPatienceOptions AOptions) = 0;
  virtual bool EstVisible() = 0;
  virtual TRect GetInfoLocale() = 0;
  virtual void Afficher() = 0;
  virtual void Masquer() = 0;
};

class IFabriqueProgression : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{33FEF2AC-6559-4444-9872-F302E9D9EC63}");
  virtual Ref<IFabriqueProgressionAsync> GetFabriqueAsync() = 0;
  virtual Ref<IProgression> CreerProgression(TKBPatienceOptions AOptions, const String& ACaption) = 0;
};

class TProgressionFabriqueAsync : public TObjetInterfacable, public IProgression {
  ORV_CLASSE(TProgressionFabriqueAsync, TObjetInterfacable, IProgression)
public:
  static constexpr int32_t DelaiRafraichissementMs = 250;

  // Instanciates the indicator on the factory; without the local interface
  // the indicator cannot report interruptions, so that option is dropped.
  TProgressionFabriqueAsync(bool AAutoLiberation, const Ref<IFabriqueProgressionAsync>& AFabrique,
                            TKBPatienceOptions AOptions, const String& ACaption);
  ~TProgressionFabriqueAsync() override;  // Liberer

  bool EstInterrompue() override;
  void AcquitterInterruption() override;
  void SetTitre(const String& ATexte) override;
  void SetTexte(const String& ATexte) override;
  int32_t GetValeur() override { return FValeur; }
  void SetValeur(int32_t AValeur) override;
  int32_t GetMin() override;
  void SetMin(int32_t AMin) override;
  int32_t GetMax() override;
  void SetMax(int32_t AMax) override;
  void Avancer(int32_t ADelta) override;
  TKBPatienceOptions GetOptions() override { return FOptions; }
  void SetOptions(TKBPatienceOptions AOptions) override;
  bool EstVisible() override { return FVisible; }
  TRect GetInfoLocale() override;
  void Afficher() override;
  void Masquer() override;

  const Guid& Identifiant() const { return FIdentifiant; }

private:
  bool Infinie() const { return FOptions.Contient(KBPOInfinie); }

  Guid FIdentifiant;
  Ref<IFabriqueProgressionAsync> FFabrique;
  Ref<IFabriqueProgressionAsyncLocale> FFabriqueLocale;
  uint64_t FProchainRafraichissement = 0;
  int32_t FValeur = 0;
  int32_t FDerniereValeurEnvoyee = 0;
  int32_t FMin = 0;
  int32_t FMax = 100;
  TKBPatienceOptions FOptions;
  bool FVisible = false;
};

class TFabriqueProgression : public TObjetInterfacable, public IFabriqueProgression {
  ORV_CLASSE(TFabriqueProgression, TObjetInterfacable, IFabriqueProgression)
public:
  TFabriqueProgression(bool AAutoLiberation, const Ref<IFabriqueProgressionAsync>& AFabrique)
      : TObjetInterfacable(AAutoLiberation), FFabrique(AFabrique) {}
  Ref<IFabriqueProgressionAsync> GetFabriqueAsync() override { return FFabrique; }
  Ref<IProgression> CreerProgression(TKBPatienceOptions AOptions, const String& ACaption) override;

private:
  Ref<IFabriqueProgressionAsync> FFabrique;
};

Ref<IFabriqueProgression> CreerFabriqueProgression(const Ref<IFabriqueProgressionAsync>& AFabrique);

}  // namespace orv
