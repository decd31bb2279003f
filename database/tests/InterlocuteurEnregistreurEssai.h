// A local interlocutor that records what a base and its instanciator ask of it ("Contexte 1",
// "Contexte 0", "PreparerProxies", "LibererProxies", "Actif 0", "Routes +{id}", "Routes -{id}"), with
// roles, the interlocutors connected to it and the caller of the call it serves, all set by the test.
// Other operations answer neutral values.
#pragma once

#include <vector>

#include "comm/interlocutor/tests/InterlocuteurNeutreEssai.h"

namespace orv::test {

class TInterlocuteurEnregistreurEssai : public TInterlocuteurNeutreEssai {
  ORV_CLASSE(TInterlocuteurEnregistreurEssai, TInterlocuteurNeutreEssai)
public:
  explicit TInterlocuteurEnregistreurEssai(uint32_t ARoles = 0) : TInterlocuteurNeutreEssai(ARoles) {}

  Ref<IContexteSerialisation> GetContexteSerialisationParent() override { return FContexte; }
  void SetContexteSerialisationParent(const Ref<IContexteSerialisation>& AContexte) override {
    FContexte = AContexte;
    FJournal.push_back(AContexte ? u"Contexte 1" : u"Contexte 0");
  }
  Ref<IContexteSerialisation> GetContexteSerialisation() override { return FContexte; }
  bool EstActif() override { return FActif; }
  void SetActif(bool AActif) override {
    FActif = AActif;
    FJournal.push_back(AActif ? u"Actif 1" : u"Actif 0");
  }
  Guid GetIdAppelant() override { return FIdAppelant; }
  std::vector<Ref<IInterlocuteur>> GetInterlocuteursRelies() override { return FRelies; }
  TypeInfosInterlocuteursConnectes GetInterlocuteursConnectes(const Ref<IIntermediaire>&, bool) override {
    return {TypeInfoInterlocuteurConnecte{FId, nullptr, Guid(), {}, false}};
  }
  void AjouterInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos, const Ref<IIntermediaire>&,
                                      bool) override {
    for (const auto& info : AInfos) FJournal.push_back(u"Routes +" + info.Identifiant.ToString());
  }
  void RetirerInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                      const Ref<IIntermediaire>&) override {
    for (const auto& info : AInfos) FJournal.push_back(u"Routes -" + info.Identifiant.ToString());
  }
  void PreparerProxies(TGestionnaireInvocateursMultiplesCS*) override { FJournal.push_back(u"PreparerProxies"); }
  void LibererProxies(TGestionnaireInvocateursMultiplesCS*) override { FJournal.push_back(u"LibererProxies"); }

  bool FActif = true;
  Guid FIdAppelant;
  Ref<IContexteSerialisation> FContexte;
  std::vector<Ref<IInterlocuteur>> FRelies;
  std::vector<String> FJournal;
};

}  // namespace orv::test
