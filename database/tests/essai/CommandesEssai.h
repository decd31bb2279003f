// A stored base of the test schema that replays modification commands: the towns' table unit
// ("VILLES", stored records {Ident, Nom}), a base-parameters unit ("PARAMBASE") and a
// notifications unit ("NOTIFICATIONS") that note what they receive, the serialisation context
// that names them, a fake environment for the notification commands and the command reader over
// the test formatter class. Shared by the tests and the fuzz target of command lists.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "database/tests/essai/BaseXiEssai.h"
#include "database/tests/essai/FichierNetBaseEssai.h"
#include "database/tests/essai/InfosNetBaseEssai.h"
#include "database/transactions/LectureEcritureCommandesModifications.h"

namespace orv::test {

struct TypeVilleStockeeCommandesEssai {
  uint32_t Ident;
  String Nom;
};

class TSessionCommandesEssai : public TObjetInterfacable, public ISessionDeTravail {
  ORV_CLASSE(TSessionCommandesEssai, TObjetInterfacable, ISessionDeTravail)
public:
  TSessionCommandesEssai() : TObjetInterfacable(true) {}
  void Fermer() override {}
  void Ouvrir() override {}
  bool EstOuverte() override { return true; }
};

// The towns' unit: executes the article commands; FAvantCommande runs before each (a test makes
// it raise).
class TNetXiVillesCommandesEssai : public TNetXi {
  ORV_CLASSE(TNetXiVillesCommandesEssai, TNetXi)
public:
  TNetXiVillesCommandesEssai(TInfosNetBaseEssai* ANetBase, TBaseXiEssai* ABase);

  Ref<ISerialisateurParametre> CreerSerialisateur(const TypeInfosArticle&) override;
  Ref<IErreur> ConvertirLecture(void* ADonnees, void* AArticle, bool AModification) override;
  Ref<IErreur> ConvertirEcriture(const void* AArticle, void* ADonnees, bool AModification, int32_t ANumero) override;
  void EnregistrerCreation(uint32_t) override {}
  void EnregistrerModification(uint32_t) override {}
  void EnregistrerSuppression(const TNumerosArticles&) override {}
  Ref<IErreur> TraiterCommande(TCommandeModification& ACommande) override;

  std::function<void(TCommandeModification&)> FAvantCommande;
};

// Notes the "MP" commands it receives: "name genre p1=v1 ...".
class TNetDonneeParametresCommandesEssai : public TCustomNetDonnee {
  ORV_CLASSE(TNetDonneeParametresCommandesEssai, TCustomNetDonnee)
public:
  explicit TNetDonneeParametresCommandesEssai(TObjetInterfacable* ANetBase)
      : TCustomNetDonnee(ANetBase, u"PARAMBASE") {}
  Ref<IErreur> LireEntete(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }
  Ref<IErreur> LireDonnees(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }
  Ref<IErreur> EcrireEntete(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }
  Ref<IErreur> EcrireDonnees(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }
  Ref<IErreur> TraiterCommande(TCommandeModification& ACommande) override;

  std::vector<String> FRecues;
};

// The environment of the notification commands; its handler notes the calls.
class TEnvironnementNotificationEssai : public TObjetInterfacable,
                                        public IEnvironnementCommandeNotification,
                                        public IGestionnaireNotificationsCommandes {
  ORV_CLASSE(TEnvironnementNotificationEssai, TObjetInterfacable, IEnvironnementCommandeNotification,
             IGestionnaireNotificationsCommandes)
public:
  TEnvironnementNotificationEssai();
  ~TEnvironnementNotificationEssai() override;

  Guid GetGuidLocal() override { return FGuidLocal; }
  TGestionnaireInvocateursMultiplesCS* GetInvocateursCS() override { return FInvocateurs.get(); }
  Ref<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() override { return nullptr; }
  Ref<IContexteSerialisation> GetContexteSerialisation() override { return FContexte; }
  Ref<IGestionnaireNotificationsCommandes> GetGestionnaireNotifications() override {
    return Ref<IGestionnaireNotificationsCommandes>(this);
  }
  void SurNotification(uint32_t ANumero) override;
  void SurNotificationMethode(uint32_t ANumero, uint32_t AIndiceMethode, const Ref<IContexteSerialisation>& AContexte,
                              const TBytes& AParametres, uint32_t AFlags) override;

  Guid FGuidLocal;
  std::unique_ptr<TGestionnaireInvocateursMultiplesCS> FInvocateurs;
  Ref<IContexteSerialisation> FContexte;
  std::vector<String> FAppels;
};

// Executes the "NO" commands in the test environment.
class TNetDonneeNotificationsCommandesEssai : public TCustomNetDonnee {
  ORV_CLASSE(TNetDonneeNotificationsCommandesEssai, TCustomNetDonnee)
public:
  TNetDonneeNotificationsCommandesEssai(TObjetInterfacable* ANetBase,
                                        IEnvironnementCommandeNotification& AEnvironnement)
      : TCustomNetDonnee(ANetBase, u"NOTIFICATIONS"), FEnvironnement(AEnvironnement) {}
  Ref<IErreur> LireEntete(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }
  Ref<IErreur> LireDonnees(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }
  Ref<IErreur> EcrireEntete(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }
  Ref<IErreur> EcrireDonnees(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }
  Ref<IErreur> TraiterCommande(TCommandeModification& ACommande) override;

private:
  IEnvironnementCommandeNotification& FEnvironnement;
};

// The whole base; owned (not auto-free). Towns are added with AjouterVille.
class TBaseCommandesEssai {
public:
  TBaseCommandesEssai();
  ~TBaseCommandesEssai();

  // The number of the new town (ident given).
  uint32_t AjouterVille(uint32_t AIdent, StringView ANom);
  // "ident:nom" of each town, in number order.
  std::vector<String> Villes();

  std::unique_ptr<TInfosNetBaseEssai> FInfos;
  std::unique_ptr<TBaseXiEssai> FBase;
  std::unique_ptr<TNetXiVillesCommandesEssai> FVilles;
  std::unique_ptr<TNetDonneeParametresCommandesEssai> FParametres;
  Ref<TEnvironnementNotificationEssai> FEnvironnement;
  std::unique_ptr<TNetDonneeNotificationsCommandesEssai> FNotifications;
  Ref<IContexteSerialisation> FContexte;
  std::unique_ptr<TLectureEcritureCommandesModifications> FLecteur;
};

}  // namespace orv::test
