// A NetBase file of the test schema in memory: the test formatter class (signature 0x1234, product
// 4), its registry, a base whose units hold a text each, a secret manager that hands back a fixed
// block, and a maker of secret managers that records what the header asked for. Shared by the
// tests and the fuzz targets of the file format.
#pragma once

#include <memory>
#include <vector>

#include "database/file/ListeNetFormatterClass.h"
#include "foundation/properties/I_InformationApplication.h"

namespace orv::test {

inline constexpr uint16_t kSignatureNetFormatterEssai = 0x1234;

class TNetFormatterEssai : public TNetDatabaseFormatter {
  ORV_CLASSE(TNetFormatterEssai, TNetDatabaseFormatter)
public:
  using TNetDatabaseFormatter::TNetDatabaseFormatter;
};

class TClasseNetFormatterEssai : public TClasseNetFormatterDe<TNetFormatterEssai> {
public:
  static const TClasseNetFormatterEssai& Instance();
  TypeProduitKerbel Produit() const override { return PKB_OV; }
  uint16_t Signature() const override { return kSignatureNetFormatterEssai; }
};

class TListeNetFormatterClassEssai : public TListeNetFormatterClass {
  ORV_CLASSE(TListeNetFormatterClassEssai, TListeNetFormatterClass)
public:
  using TListeNetFormatterClass::TListeNetFormatterClass;

protected:
  void Recenser() override;
};

// A unit whose content is one text. AOctetsLus >= 0: reading takes only that many bytes.
class TNetDonneeTexteEssai : public TCustomNetDonnee {
  ORV_CLASSE(TNetDonneeTexteEssai, TCustomNetDonnee)
public:
  TNetDonneeTexteEssai(TObjetInterfacable* ANetBase, StringView ANom, String ATexte)
      : TCustomNetDonnee(ANetBase, ANom), FTexte(std::move(ATexte)) {}

  Ref<IErreur> LireEntete(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }
  Ref<IErreur> LireDonnees(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  Ref<IErreur> EcrireEntete(IFormatter&, TypeClasseFormatSerialisation) override { return nullptr; }
  Ref<IErreur> EcrireDonnees(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  String FTexte;
  int32_t FOctetsLus = -1;
  bool FLu = false;
  // Writing fails after the text (EExceptionSerializationNetDonnee).
  bool FEchecEcriture = false;
};

// A secret manager whose block is fixed; writing it records the arguments.
class TGestionSecretEssai : public TObjetInterfacable, public IGestionSecretChiffrementSymetrique {
  ORV_CLASSE(TGestionSecretEssai, TObjetInterfacable, IGestionSecretChiffrementSymetrique)
public:
  TGestionSecretEssai(bool AAutoLiberation, TBytes ABloc)
      : TObjetInterfacable(AAutoLiberation), FBloc(std::move(ABloc)) {}
  TBytes EcrireBloc(TDateTime ADateFinSupport, TypeStrategieCertificatChiffrement AStrategie,
                    uint32_t AOptions) override;
  TBytes Empreinte() override { return {}; }
  Ref<IChiffreur> ChiffreurStocke(TypeSensibiliteDonnees) override { return nullptr; }
  Ref<IChiffreur> ChiffreurEnVigueur(TypeSensibiliteDonnees) override { return nullptr; }
  bool ChiffrementModifie() override { return false; }
  void OublierChiffreursStockes() override {}
  void LireContenu(TBytes&, TBytes&, TBytes&, TBytes&) override {}
  bool NecessiteRechiffrement(TypeStrategieCertificatChiffrement) override { return false; }
  void RemplacerBlocDansFlux(TStream&, TStream&, TypeStrategieCertificatChiffrement, TDateTime) override {}
  bool MettreAJourBlocDansFlux(TStream&, TypeStrategieCertificatChiffrement, TDateTime, bool, bool) override {
    return false;
  }

  TBytes FBloc;
  TDateTime FDate = 0;
  uint8_t FStrategie = 0;
  uint32_t FOptions = 0;
};

// What the header reader asked for: "defaut", "cles" or "bloc", with the bytes given.
class TFabriqueSecretEssai : public TObjetInterfacable, public IFabriqueGestionSecretNetBase {
  ORV_CLASSE(TFabriqueSecretEssai, TObjetInterfacable, IFabriqueGestionSecretNetBase)
public:
  explicit TFabriqueSecretEssai(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  Ref<IGestionSecretChiffrementSymetrique> GestionSecretParDefaut() override;
  Ref<IGestionSecretChiffrementSymetrique> GestionSecretDepuisCles(const TBytes& ACle, const TBytes& AIV) override;
  Ref<IGestionSecretChiffrementSymetrique> GestionSecretDepuisBloc(
      const TBytes& ABloc, uint8_t AModeLecture,
      const Ref<IGestionSecretChiffrementSymetrique>& AGestionActuelle) override;
  // Notes "nouveau"; the manager of GestionSecretParDefaut otherwise.
  Ref<IGestionSecretChiffrementSymetrique> GestionSecretNouveau() override;

  std::vector<String> FAppels;
  TBytes FOctets;
  uint8_t FModeLecture = 0;
  // The managers raise EExceptionBaseSAVPerimee.
  bool FPerime = false;
};

// The base, its file and the writing application in one object, over a memory stream. Owned (not
// auto-free): the units keep references to it.
class TFichierNetBaseEssai : public TObjetInterfacable,
                             public IBaseFichier,
                             public IVueFichierNetBase,
                             public IInfosNetBase,
                             public IInformationApplication {
  ORV_CLASSE(TFichierNetBaseEssai, TObjetInterfacable, IBaseFichier, IVueFichierNetBase, IInfosNetBase,
             IInformationApplication)
public:
  TFichierNetBaseEssai();
  ~TFichierNetBaseEssai() override;

  // A unit of the base holding ATexte.
  TNetDonneeTexteEssai& AjouterNetDonnee(StringView ANom, String ATexte);
  // A formatter of the test class over the stream.
  std::unique_ptr<TNetFormatter> Formateur(Ref<IInterface> ASource = nullptr);
  TBytes Octets();
  void SetOctets(const TBytes& AOctets);

  // IBaseFichier
  String GetNom() override { return FNom; }
  void SetNom(StringView ANom) override { FNom = String(ANom); }
  uint32_t GetFlagsEntete() override { return FFlags; }
  void SetFlagsEntete(uint32_t AFlags) override { FFlags = AFlags; }
  Ref<IInfosNetBase> GetInfosNetBase() override { return Ref<IInfosNetBase>(this); }
  bool EstCopieClient() override { return FCopieClient; }
  Ref<IGestionSecretChiffrementSymetrique> GetGestionSecret() override { return FGestionSecret; }
  void SetGestionSecret(const Ref<IGestionSecretChiffrementSymetrique>& AGestion) override {
    FGestionSecret = AGestion;
  }
  void SetProduitEcrivain(TypeProduitKerbel AProduit) override { FProduitEcrivain = AProduit; }
  void SetPaysEcrivain(TypePaysDistribution APays) override { FPaysEcrivain = APays; }
  void SetVersionFichier(const TypeVersion& AVersion) override { FVersionFichier = AVersion; }
  void PreparerOuverture() override { ++FPreparations; }
  void ConfirmerRetrogradationBaseClient() override;
  std::vector<TCustomNetDonnee*> NetDonneesEcriture() override;
  TCustomNetDonnee* TrouverNetDonnee(StringView ANom) override;
  uint32_t NombreNetDonnees() override { return static_cast<uint32_t>(FNetDonnees.size()); }

  // IVueFichierNetBase
  Ref<IBaseFichier> GetBaseFichier() override { return Ref<IBaseFichier>(this); }
  TStream* GetFluxOuvert() override { return FFlux.get(); }
  void SetEncodageOuvert(const TEncoding*) override {}
  String GetCheminComplet() override { return u"/essai/base.profils"; }
  String GetNomFichier() override { return u"base.profils"; }
  void EcrireParametres(IFormatter& AFormateur) override;
  void LireParametres(IFormatter& AFormateur, uint32_t ATaille) override;

  // IInfosNetBase
  Ref<IInformationApplication> GetInformationApplication() override { return Ref<IInformationApplication>(this); }
  TypeProduitKerbel GetProduitEcrivain() override { return FProduitEcrivain; }
  TypeVersion GetVersionFichier() override { return FVersionFichier; }
  TypeVersion GetVersionBase() override { return FVersion; }
  void GetVersionProgramme(TypeVersion& AVersion) override { AVersion = FVersion; }
  uint32_t GetEtat() override { return FEtat; }
  int32_t GetOptions() override { return 0; }
  void PositionnerEtat(int32_t ANumero) override { FEtat |= 1u << ANumero; }
  void RetirerEtat(int32_t ANumero) override { FEtat &= ~(1u << ANumero); }
  uint8_t GetGenreDistant() override { return 0; }
  bool EstChargementReel() override { return true; }
  bool GetDrapeauEntete0() override { return (FFlags & 1) != 0; }
  bool GetDrapeauEntete1() override { return (FFlags & 2) != 0; }
  void SetDrapeauEntete0(bool AValeur) override { FFlags = AValeur ? FFlags | 1 : FFlags & ~1u; }
  void SetDrapeauEntete1(bool AValeur) override { FFlags = AValeur ? FFlags | 2 : FFlags & ~2u; }

  // IInformationApplication
  TypeVersion GetVersion() override { return FVersion; }
  String GetNomProduit() override { return {}; }
  String GetNomApplication() override { return {}; }
  String GetNomProduitEtMillesime() override { return {}; }
  String GetIdentifiant() override { return {}; }
  String GetCodeGenre() override { return {}; }
  TypePaysDistribution GetPaysDistribution() override { return FPays; }
  String GetMillesime() override { return {}; }
  TypeProduitKerbel GetProduit() override { return FProduit; }
  uint8_t GetArchitecture() override { return 1; }
  TypeGenreApplicationKerbel GetGenre() override { return FGenre; }
  bool PaysParDefaut() override { return false; }
  uint8_t GetEnvironnement() override { return 0; }
  void SetEnvironnement(uint8_t) override {}
  String LibelleVersion(int32_t, uint32_t) override { return {}; }
  String LibelleVersionDe(const TypeVersion&, int32_t, uint32_t) override { return {}; }
  String LibelleVersionProduit(const TypeVersion&, int32_t, uint32_t, TypeProduitKerbel,
                               TypeGenreApplicationKerbel) override {
    return {};
  }
  int64_t MillesimeDecale(TypeProduitKerbel, uint32_t, int32_t) override { return 0; }
  uint32_t MillesimeDeVersion(uint32_t) override { return 0; }
  String MillesimeEnTexte(uint32_t) override { return {}; }
  bool EnvironnementEnregistrable() override { return false; }

  std::unique_ptr<TStream> FFlux;
  std::vector<std::unique_ptr<TNetDonneeTexteEssai>> FNetDonnees;
  // The writing application and the base.
  TypeProduitKerbel FProduit = PKB_OV;
  TypeGenreApplicationKerbel FGenre = GAI_Monoposte;
  TypePaysDistribution FPays = FRANCE;
  TypeVersion FVersion{2025, 0, 1};
  String FNom = u"{00000000-0000-0000-0000-000000000001}";
  uint32_t FFlags = 0;
  bool FCopieClient = false;
  uint32_t FEtat = 0;
  Ref<IGestionSecretChiffrementSymetrique> FGestionSecret;
  // The parameters written; those read, and how many of the section's bytes the reader takes
  // (-1: all).
  TBytes FParametres;
  TBytes FParametresLus;
  int32_t FParametresAConsommer = -1;
  // What reading handed to the base.
  TypeProduitKerbel FProduitEcrivain = PKB_NONASSIGNE;
  TypePaysDistribution FPaysEcrivain = FRANCE;
  TypeVersion FVersionFichier;
  int32_t FPreparations = 0;
  // Units looked up by name are not found.
  std::vector<String> FNetDonneesIgnorees;
};

}  // namespace orv::test
