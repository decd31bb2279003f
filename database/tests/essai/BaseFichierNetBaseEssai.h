// A stored base as its file object sees it: the base of the format's tests (its units, identity,
// state bits and writing application) behind the file object's view, the registry of the test
// formatter class, and a record of what reading asked of the base (the command lists replayed, the
// events fired, the name translators installed). Shared by the tests and the fuzz targets of the
// file object.
#pragma once

#include <memory>
#include <vector>

#include "database/file/FichierNetBase.h"
#include "database/tests/essai/FichierNetBaseEssai.h"

namespace orv::test {

// Owned (not auto-free): the file object and the units keep plain pointers to it.
class TBaseFichierNetBaseEssai : public TObjetInterfacable, public IBaseFichierNetBase {
  ORV_CLASSE(TBaseFichierNetBaseEssai, TObjetInterfacable, IBaseFichierNetBase)
public:
  TBaseFichierNetBaseEssai();
  ~TBaseFichierNetBaseEssai() override;

  // A unit of the base holding ATexte (listed in the file objects created after).
  TNetDonneeTexteEssai& AjouterNetDonnee(StringView ANom, String ATexte);
  // A file object of the base, with its extension ".essai".
  std::unique_ptr<TFichierNetBase> CreerFichier();

  // IBaseFichier: the test base's.
  String GetNom() override { return FInterne->GetNom(); }
  void SetNom(StringView ANom) override { FInterne->SetNom(ANom); }
  uint32_t GetFlagsEntete() override { return FInterne->GetFlagsEntete(); }
  void SetFlagsEntete(uint32_t AFlags) override { FInterne->SetFlagsEntete(AFlags); }
  Ref<IInfosNetBase> GetInfosNetBase() override { return FInterne->GetInfosNetBase(); }
  bool EstCopieClient() override { return FInterne->EstCopieClient(); }
  Ref<IGestionSecretChiffrementSymetrique> GetGestionSecret() override { return FInterne->GetGestionSecret(); }
  void SetGestionSecret(const Ref<IGestionSecretChiffrementSymetrique>& AGestion) override {
    FInterne->SetGestionSecret(AGestion);
  }
  void SetProduitEcrivain(TypeProduitKerbel AProduit) override { FInterne->SetProduitEcrivain(AProduit); }
  void SetPaysEcrivain(TypePaysDistribution APays) override { FInterne->SetPaysEcrivain(APays); }
  void SetVersionFichier(const TypeVersion& AVersion) override { FInterne->SetVersionFichier(AVersion); }
  void PreparerOuverture() override { FInterne->PreparerOuverture(); }
  void ConfirmerRetrogradationBaseClient() override { FInterne->ConfirmerRetrogradationBaseClient(); }
  std::vector<TCustomNetDonnee*> NetDonneesEcriture() override { return FInterne->NetDonneesEcriture(); }
  TCustomNetDonnee* TrouverNetDonnee(StringView ANom) override { return FInterne->TrouverNetDonnee(ANom); }
  uint32_t NombreNetDonnees() override { return FInterne->NombreNetDonnees(); }

  // IBaseFichierNetBase
  Ref<IListeNetFormatterClass> GetListeNetFormatterClass() override { return FListe; }
  Ref<IContexteSerialisation> GetContexteSerialisation() override { return nullptr; }
  void SetProduit(TypeProduitKerbel AProduit) override { FProduit = AProduit; }
  int32_t NombreNetTables() override { return static_cast<int32_t>(FInterne->NombreNetDonnees()); }
  void FinLectureParametresBase() override { ++FFinsLectureParametres; }
  void SetTraducteurNomNetDonnee(const Ref<INetTranslateurNomNetDonnee>& ATraducteur) override {
    FTraducteurs.push_back(static_cast<bool>(ATraducteur));
  }
  bool AccepteCommandesSurConversion() override { return FAccepteCommandesSurConversion; }
  void RejouerCommandes(const Ref<IInterface>& AListe) override { FListesRejouees.push_back(AListe); }
  TypeModeOuvertureFichier GetModeOuverture() override { return FModeOuverture; }
  Ref<IAttente> GetAttente() override { return nullptr; }

  // The base's units, identity and state.
  std::unique_ptr<TFichierNetBaseEssai> FInterne;
  // The registry of the test formatter class (nil: none), whose source makes the secret managers.
  Ref<IListeNetFormatterClass> FListe;
  Ref<TFabriqueSecretEssai> FFabrique;
  TypeModeOuvertureFichier FModeOuverture = GOF_LectureEcriture;
  bool FAccepteCommandesSurConversion = false;
  // What reading did.
  TypeProduitKerbel FProduit = PKB_NONASSIGNE;
  int32_t FFinsLectureParametres = 0;
  std::vector<bool> FTraducteurs;
  std::vector<Ref<IInterface>> FListesRejouees;
};

}  // namespace orv::test
