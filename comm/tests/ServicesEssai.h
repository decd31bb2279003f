// Test services of the proxies: a declared service interface, its local service, a loopback
// invoker standing for the interlocutors (the calling side's request goes straight to the serving
// side's proxy list), and recording fakes of the annex data, transactions and journal.
#pragma once

#include <vector>

#include "comm/services/ListeProxiesServicesInvocables.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"

namespace orv::essais {

ORV_INTERFACE_INVOCABLE(IServiceExemple, IInterface, "{5B1C7E24-3A90-4D6F-8E21-C47A9D0B6F13}",
  (bool, Compter, (const, String, S), (var, int32_t, N)),
  (void, Signaler),
  (void, Noter, (const, String, ATexte)),
  (bool, Inverser, (valeur, bool, AValeur)));

// Another service, for the options a description carries.
ORV_INTERFACE_INVOCABLE(IServiceOptions, IInterface, "{E83F0A6D-72C1-4B59-9D04-1A6B5E8C3F27}",
  (int32_t, Lire));

// A service nobody serves here.
ORV_INTERFACE_INVOCABLE(IServiceAbsent, IInterface, "{0C4D92B7-E615-4F3A-A8D2-6B71F05E9C84}",
  (void, Rien));

void DeclarerServicesEssai();

// Journal shared by the fakes: one line per event, in order.
using TypeJournalEssai = std::vector<String>;

class TServiceExemple : public TServiceInvocable, public IServiceExemple {
  ORV_CLASSE(TServiceExemple, TServiceInvocable, IServiceExemple)
public:
  TServiceExemple(bool AAutoLiberation, TListeProxiesServicesInvocables& AListe, TypeJournalEssai* AJournal = nullptr,
                  uint32_t AAutorisationsSpeciales = 0)
      : TServiceInvocable(AAutoLiberation, AListe), FJournal(AJournal), FAutorisations(AAutorisationsSpeciales) {}
  ~TServiceExemple() override {
    if (FJournal) FJournal->push_back(u"~service");
  }

  bool Compter(const String& AS, int32_t& AN) override;
  void Signaler() override;
  void Noter(const String& ATexte) override;
  bool Inverser(bool AValeur) override { return !AValeur; }

  int32_t NombreAppels = 0;
  bool Echouer = false;

protected:
  void DeclarerProxies() override;

private:
  TypeJournalEssai* FJournal;
  uint32_t FAutorisations;
};

// Hands each request to a serving proxy list, as the interlocutors would, with the annex data
// written by the caller's manager.
class TInvocateurBoucle : public TObjetInterfacable, public IInvocateurService {
  ORV_CLASSE(TInvocateurBoucle, TObjetInterfacable, IInvocateurService)
public:
  TInvocateurBoucle(bool AAutoLiberation, TListeProxiesServicesInvocables& AServeur)
      : TObjetInterfacable(AAutoLiberation), FServeur(AServeur) {}

  uint32_t GetTypeDeClient() override { return kTypeClientTous; }
  bool EstSansReponse() override { return false; }
  Ref<IContexteSerialisation> GetContexteSerialisation() override { return nullptr; }
  void Invoquer(TBytes& AReponse, const Guid& AGuidService, int32_t AIndiceMethode, TBytes& ARequete,
                uint32_t AAutorisations, bool AAsynchrone) override;

  Ref<IGestionDonneesAnnexes> GestionAppelant;
  Ref<IGestionDonneesAnnexes> GestionServeur;
  int32_t DernierIndice = -1;
  uint32_t DernieresAutorisations = 0;
  TBytes DerniereRequete;
  TBytes DerniereReponse;
  TBytes DernieresAnnexes;

private:
  TListeProxiesServicesInvocables& FServeur;
};

// A transaction that records its events as "<nom>.Debuter", "<nom>.Terminer(1|0)".
class TTransactionEssai : public TObjetInterfacable, public ITransactionBackendServices {
  ORV_CLASSE(TTransactionEssai, TObjetInterfacable, ITransactionBackendServices)
public:
  TTransactionEssai(TypeJournalEssai& AJournal, String ANom, bool AEchouerAuDebut = false)
      : TObjetInterfacable(true), FJournal(AJournal), FNom(std::move(ANom)), FEchouer(AEchouerAuDebut) {}
  void Debuter(IJournalInvocationsServices* AJournal) override;
  void Terminer(bool ASucces) override;

private:
  TypeJournalEssai& FJournal;
  String FNom;
  bool FEchouer;
};

// An annex-data manager that writes its tag byte and reads it back into a transaction named
// after it (no transaction for tag 0). Its transactions record into Journal(), shared by all.
class TGestionDonneesAnnexesEssai : public TObjetSerialisable, public IGestionDonneesAnnexes {
  ORV_CLASSE(TGestionDonneesAnnexesEssai, TObjetSerialisable, IGestionDonneesAnnexes)
public:
  explicit TGestionDonneesAnnexesEssai(bool AAutoLiberation, uint8_t AEtiquette = 0)
      : TObjetSerialisable(AAutoLiberation), FEtiquette(AEtiquette) {}

  void EcrireDonneesAnnexes(IFormatter& AFormateur, int32_t AAutorisations) override;
  Ref<ITransactionBackendServices> LireDonneesAnnexes(IFormatter& AFormateur, int32_t AAutorisations) override;
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  uint8_t Etiquette() const { return FEtiquette; }
  static TypeJournalEssai& Journal();

private:
  uint8_t FEtiquette;
};

class TJournalInvocationsEssai : public TObjetInterfacable, public IJournalInvocationsServices {
  ORV_CLASSE(TJournalInvocationsEssai, TObjetInterfacable, IJournalInvocationsServices)
public:
  explicit TJournalInvocationsEssai(TypeJournalEssai& AJournal) : TObjetInterfacable(true), FJournal(AJournal) {}
  void TracerInvocation(StringView AService, StringView AMethode) override;
  void TracerEchec(const Exception& AException, const Guid& AGuidService, int32_t AIndiceMethode,
                   int32_t AAutorisations) override;
  void TracerTexte(StringView ATexte) override { FJournal.emplace_back(ATexte); }

private:
  TypeJournalEssai& FJournal;
};

// An object written with EcrireInterface in the format, and read back with LireInterface.
TBytes EcrireObjet(IInterface* AObjet, TypeClasseFormatSerialisation AFormat);
Ref<IInterface> LireObjet(const TBytes& AOctets, TypeClasseFormatSerialisation AFormat);

}  // namespace orv::essais
