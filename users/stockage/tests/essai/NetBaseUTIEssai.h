// A users base over the 22 test tables, with the users-base file and registry, an application of a
// chosen product and the test secret manager: its image in bytes and its reading from bytes. Shared
// by the tests and the fuzz targets of the users base.
#pragma once

#include <memory>

#include "database/tests/essai/NetBaseEssai.h"
#include "users/stockage/FichierBaseUTI.h"
#include "users/stockage/NetBaseUTI.h"
#include "users/stockage/tests/essai/BaseUTIEssai.h"

namespace orv::test {

// The users-base file formats reading secrets through the tests' secret factory: what the tests'
// client instanciators answer for GetListeNetFormatterClass.
inline Ref<IListeNetFormatterClass> ListeFormatsUTIEssai() {
  return Ref<IListeNetFormatterClass>(Creer<TListeNetFormatterClassBaseUtilisateurs>(
      true, Ref<IInterface>(Creer<TFabriqueSecretEssai>(true)->CommeIInterface())));
}

// The test instanciator with the users-base file and registry.
class TPersonnalisationNetBaseUTIEssai : public TPersonnalisationNetBaseEssai {
  ORV_CLASSE(TPersonnalisationNetBaseUTIEssai, TPersonnalisationNetBaseEssai)
public:
  explicit TPersonnalisationNetBaseUTIEssai(bool AAutoLiberation) : TPersonnalisationNetBaseEssai(AAutoLiberation) {
    FListe = Creer<TListeNetFormatterClassBaseUtilisateurs>(true, Ref<IInterface>(FFabrique->CommeIInterface()));
  }
  Ref<IFichierNetBase> CreerFichier(TNetBase& ANetBase) override {
    return Ref<IFichierNetBase>(
        Creer<TNetFichierParametresUtilisateurs>(true, static_cast<IBaseFichierNetBase*>(&ANetBase)));
  }
};

// A users base over the 22 test tables, its application of product AProduit.
struct TEnvironnementNetBaseUTIEssai {
  explicit TEnvironnementNetBaseUTIEssai(TypeProduitKerbel AProduit = PKB_OV)
      : FBaseXi(CreerPossede<TBaseXiUTIEssai>()),
        FInformation(Creer<TInformationApplicationUTIEssai>(true, AProduit)),
        FInstanciateur(Creer<TPersonnalisationNetBaseUTIEssai>(true)) {
    FNetBase =
        CreerPossede<TNetBaseUTI>(false, uint8_t{0}, FBaseXi.get(), 0, Ref<IPersonnalisationNetBase>(FInstanciateur),
                                  Ref<IInformationApplication>(FInformation));
    FNetBase->DefinirVersionEtProduit(PKB_OV, 0);
  }
  void Preparer(const TypeVersion& AVersion = TypeVersion{13}) {
    FNetBase->SetVersionFichier(AVersion, false);
    FNetBase->SetGestionSecret(Creer<TGestionSecretEssai>(true, TBytes(1024, 0xAB)));
    FNetBase->SetNom(u"{0F3C2A10-0000-4000-8000-000000000084}");
  }
  TBytes Image() {
    TBytesStream flux;
    {
      TBinaryFormatter cible(&TEncoding::UTF8(), &flux, false);
      Ref<IResultat> resultat = FNetBase->Fichier()->Ecrire(&static_cast<IBinaryFormatter&>(cible), 0, 0, false, false,
                                                            false, nullptr, false);
      if (resultat && resultat->EstErreur()) throw Exception(resultat->GetMessage());
    }
    return flux.Bytes();
  }
  void Lire(const TBytes& AOctets) {
    TBytesStream flux(AOctets);
    TBinaryFormatter source(&TEncoding::UTF8(), &flux, false);
    FNetBase->LireBaseDepuisStream(static_cast<IBinaryFormatter&>(source), nullptr, nullptr, 0, nullptr, nullptr);
  }
  TXiClientServeur_* Table(int32_t ARang) const { return FBaseXi->FTables[static_cast<size_t>(ARang)]; }

  std::unique_ptr<TBaseXiUTIEssai> FBaseXi;
  Ref<TInformationApplicationUTIEssai> FInformation;
  Ref<TPersonnalisationNetBaseUTIEssai> FInstanciateur;
  std::unique_ptr<TNetBaseUTI> FNetBase;
};

}  // namespace orv::test
