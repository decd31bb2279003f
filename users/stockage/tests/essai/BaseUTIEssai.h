// What the tests and the fuzz targets of the users base's stored forms share: a base cipher whose
// normal and sensitive ciphers differ, the 22 tables of the users base built from its schema, and
// the unit of one table read from or written to bytes.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

#include "database/base/BaseXi.h"
#include "database/base/DictionnaireConvertisseurs.h"
#include "database/base/InterfacesNetBase.h"
#include "database/base/NetXi.h"
#include "foundation/properties/tests/InformationApplicationEssai.h"
#include "system/crypto/ChaineChiffree.h"
#include "users/schema/SchemaUTI.h"
#include "users/stockage/InstanciateursBaseUTI.h"
#include "users/stockage/NetXiUTI.h"

namespace orv::test {

// Every byte complemented behind a marker byte: 0xAA for normal data, 0xEE for sensitive data. A
// value without the marker of its sensitivity does not decipher. The same scheme enciphers the
// stored records (by the base) and the enciphered strings (by the ciphers it hands out), and the
// generator of the test contents writes it.
class TChiffreurUTIEssai : public TObjetInterfacable, public IChiffreurBase, public IFournisseurChiffreurs {
  ORV_CLASSE(TChiffreurUTIEssai, TObjetInterfacable, IChiffreurBase, IFournisseurChiffreurs)
public:
  TChiffreurUTIEssai();
  static uint8_t Marque(TypeSensibiliteDonnees ASensibilite) { return ASensibilite == SD_Sensible ? 0xEE : 0xAA; }

  void SetGestionSecret(const Ref<IGestionSecretChiffrementSymetrique>&) override {}
  Ref<IGestionSecretChiffrementSymetrique> GetGestionSecret() override { return nullptr; }
  bool ChiffrementModifie() override { return false; }
  Ref<IChiffreur> GetChiffreur(int32_t AQuel, TypeSensibiliteDonnees ASensibilite) override;
  void OublierChiffreursStockes() override {}
  // Counts the records deciphered.
  TBytes DechiffrerOctets(const TBytes& AChiffre, int32_t AMode, TypeSensibiliteDonnees ASensibilite) override;
  TBytes ChiffrerOctets(const TBytes& AClair, TypeSensibiliteDonnees ASensibilite) override;
  Ref<IChiffreur> ChiffreurNormal(bool) override { return FNormal; }
  Ref<IChiffreur> ChiffreurSensible(bool) override { return FSensible; }

  // A text enciphered and deciphered as the enciphered strings are.
  TBytes ChiffrerTexte(StringView ATexte, TypeSensibiliteDonnees ASensibilite);
  String DechiffrerTexte(const TBytes& AValeur, TypeSensibiliteDonnees ASensibilite);

  std::atomic<int32_t> FDechiffrements = 0;

private:
  Ref<IChiffreur> FNormal;
  Ref<IChiffreur> FSensible;
};

// The users base of tables without session, its tables enciphered by the test cipher; FTables[n]
// is the table of row n.
class TBaseXiUTIEssai : public TBaseXiUTI {
  ORV_CLASSE(TBaseXiUTIEssai, TBaseXiUTI)
public:
  // The tables' cipher provider: AFournisseur, else a new TChiffreurUTIEssai.
  explicit TBaseXiUTIEssai(Ref<IFournisseurChiffreurs> AFournisseur = nullptr);
  void CreerTables() override;
  template <class T>
  uint32_t Ajouter(int32_t ATable, T AArticle) {
    TXiClientServeur_* table = FTables[static_cast<size_t>(ATable)];
    if (AArticle.Ident > table->GetDernierIdent()) table->SetDernierIdent(AArticle.Ident);
    return table->AjouterArticle(&AArticle);
  }
  TTablesSchemaUTI FTables{};

private:
  Ref<IFournisseurChiffreurs> FFournisseur;
};

// Enciphered strings of the tests, as the generator of the test contents writes them.
inline TypeChaineChiffree ChaineUTIEssai(uint8_t AOctet) { return {TBytes{AOctet, 0x11, 0x22}}; }
inline TypeChaineChiffreeSensible SensibleUTIEssai(uint8_t AOctet) { return {TBytes{AOctet, 0x33}}; }
// One article in each table of ATables (every table when empty), the generator's: the article of
// table n has the ident n, and each reference names the first article of its table.
void RemplirBaseUTIEssai(TBaseXiUTIEssai& ABase, std::span<const int32_t> ATables = {});

// What a stored base tells its units: the file's version and its writer product, and the running
// application (nil unless given).
class TNetBaseUTIEssai : public TObjetInterfacable, public IInfosNetBase {
  ORV_CLASSE(TNetBaseUTIEssai, TObjetInterfacable, IInfosNetBase)
public:
  TNetBaseUTIEssai(TypeVersion AFichier, TypeProduitKerbel AEcrivain,
                   Ref<IInformationApplication> AApplication = nullptr)
      : TObjetInterfacable(false),
        FFichier(std::move(AFichier)),
        FEcrivain(AEcrivain),
        FApplication(std::move(AApplication)) {}
  Ref<IInformationApplication> GetInformationApplication() override { return FApplication; }
  TypeProduitKerbel GetProduitEcrivain() override { return FEcrivain; }
  TypeVersion GetVersionFichier() override { return FFichier; }
  TypeVersion GetVersionBase() override { return TypeVersion{13}; }
  void GetVersionProgramme(TypeVersion&) override {}
  uint32_t GetEtat() override { return 0; }
  int32_t GetOptions() override { return 0; }
  void PositionnerEtat(int32_t) override {}
  void RetirerEtat(int32_t) override {}
  uint8_t GetGenreDistant() override { return 0; }
  bool EstChargementReel() override { return true; }
  bool GetDrapeauEntete0() override { return false; }
  bool GetDrapeauEntete1() override { return false; }
  void SetDrapeauEntete0(bool) override {}
  void SetDrapeauEntete1(bool) override {}

private:
  TypeVersion FFichier;
  TypeProduitKerbel FEcrivain;
  Ref<IInformationApplication> FApplication;
};

// The running application: only its product matters here.
class TInformationApplicationUTIEssai : public TInformationApplicationEssai {
  ORV_CLASSE(TInformationApplicationUTIEssai, TInformationApplicationEssai)
public:
  TInformationApplicationUTIEssai(bool AAutoLiberation, TypeProduitKerbel AProduit)
      : TInformationApplicationEssai(AAutoLiberation, TypeVersion{13}, AProduit) {}
};

// The unit of the table of row ATable for a file of AVersion (nil when the base has no such unit).
std::unique_ptr<TNetXi> UniteUTIEssai(TBaseXiUTIEssai& ABase, int32_t ATable, const TypeVersion& AVersion,
                                      const Ref<IChiffreurBase>& AChiffreur, TObjetInterfacable* ANetBase = nullptr,
                                      TDictionnaireConvertisseurs* AConvertisseurs = nullptr);

// The unit's content: the header and every record, as a base file holds them.
TBytes EcrireUniteUTIEssai(TNetXi& AUnite);
// Reads the header and the records; the error of the records read.
Ref<IErreur> LireUniteUTIEssai(TNetXi& AUnite, const TBytes& AOctets);
// The message of an error and of its sub-errors, joined by "|".
String TexteErreurUTIEssai(const Ref<IErreur>& AErreur);

}  // namespace orv::test
