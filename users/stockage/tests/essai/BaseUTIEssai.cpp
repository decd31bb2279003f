#include "users/stockage/tests/essai/BaseUTIEssai.h"

#include "system/crypto/Chiffreur.h"
#include "users/stockage/InstanciateursUTI.h"

namespace orv::test {

namespace {

// One sensitivity of TChiffreurUTIEssai.
class TChiffreurMarqueUTIEssai : public TChiffreur {
  ORV_CLASSE(TChiffreurMarqueUTIEssai, TChiffreur)
public:
  TChiffreurMarqueUTIEssai(bool AAutoLiberation, uint8_t AMarque) : TChiffreur(AAutoLiberation), FMarque(AMarque) {}
  TBytes Chiffrer(const void* AData, size_t ATaille) override {
    TBytes chiffre{FMarque};
    const auto* octets = static_cast<const uint8_t*>(AData);
    for (size_t i = 0; i < ATaille; ++i) chiffre.push_back(static_cast<uint8_t>(~octets[i]));
    return chiffre;
  }
  bool SaitDechiffrer() override { return true; }
  bool TryDechiffrer(const void* AData, size_t ATaille, TBytes& AClair) override {
    const auto* octets = static_cast<const uint8_t*>(AData);
    if (ATaille == 0 || octets[0] != FMarque) return false;
    AClair.assign(octets + 1, octets + ATaille);
    for (uint8_t& o : AClair) o = static_cast<uint8_t>(~o);
    return true;
  }

private:
  uint8_t FMarque;
};

}  // namespace

TChiffreurUTIEssai::TChiffreurUTIEssai()
    : TObjetInterfacable(true),
      FNormal(Creer<TChiffreurMarqueUTIEssai>(true, Marque(SD_Normale)).get()),
      FSensible(Creer<TChiffreurMarqueUTIEssai>(true, Marque(SD_Sensible)).get()) {}

Ref<IChiffreur> TChiffreurUTIEssai::GetChiffreur(int32_t, TypeSensibiliteDonnees ASensibilite) {
  return ASensibilite == SD_Sensible ? FSensible : FNormal;
}

TBytes TChiffreurUTIEssai::DechiffrerOctets(const TBytes& AChiffre, int32_t, TypeSensibiliteDonnees ASensibilite) {
  ++FDechiffrements;
  return GetChiffreur(1, ASensibilite)->DechiffrerOctets(AChiffre);
}

TBytes TChiffreurUTIEssai::ChiffrerOctets(const TBytes& AClair, TypeSensibiliteDonnees ASensibilite) {
  return GetChiffreur(1, ASensibilite)->ChiffrerOctets(AClair);
}

TBytes TChiffreurUTIEssai::ChiffrerTexte(StringView ATexte, TypeSensibiliteDonnees ASensibilite) {
  return detail::ChiffrerTexte(ATexte, *GetChiffreur(1, ASensibilite));
}

String TChiffreurUTIEssai::DechiffrerTexte(const TBytes& AValeur, TypeSensibiliteDonnees ASensibilite) {
  return detail::DechiffrerTexte(AValeur, *GetChiffreur(1, ASensibilite));
}

TBaseXiUTIEssai::TBaseXiUTIEssai(Ref<IFournisseurChiffreurs> AFournisseur)
    : TBaseXiUTI(0, nullptr, nullptr, 0, 0), FFournisseur(std::move(AFournisseur)) {
  if (!FFournisseur) FFournisseur = Ref<IFournisseurChiffreurs>(Creer<TChiffreurUTIEssai>().get());
}

void TBaseXiUTIEssai::CreerTables() {
  TBaseXiUTI::CreerTables();
  FTables = Tables();
  for (TXiClientServeur_* table : FTables)
    if (table != nullptr) table->SetFournisseurChiffreurs(FFournisseur);
}

std::unique_ptr<TNetXi> UniteUTIEssai(TBaseXiUTIEssai& ABase, int32_t ATable, const TypeVersion& AVersion,
                                      const Ref<IChiffreurBase>& AChiffreur, TObjetInterfacable* ANetBase,
                                      TDictionnaireConvertisseurs* AConvertisseurs) {
  return InstancierNetXiUTI(InstanciateursUTI()[static_cast<size_t>(ATable - 1)], ANetBase, &ABase,
                            ABase.FTables[static_cast<size_t>(ATable)], nullptr, AVersion, 20, false, AChiffreur,
                            AConvertisseurs);
}

TBytes EcrireUniteUTIEssai(TNetXi& AUnite) {
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  AUnite.Serialiser(static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
  return flux.Bytes();
}

Ref<IErreur> LireUniteUTIEssai(TNetXi& AUnite, const TBytes& AOctets) {
  TBytesStream flux(AOctets);
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IFormatter& f = static_cast<IBinaryFormatter&>(*formateur);
  AUnite.LireEntete(f, TFSTout::Classe());
  return AUnite.LireDonnees(f, TFSTout::Classe());
}

String TexteErreurUTIEssai(const Ref<IErreur>& AErreur) {
  if (!AErreur) return {};
  String texte = AErreur->GetMessage();
  for (const auto& sous : AErreur->GetResultats()) texte += u"|" + TexteErreurUTIEssai(Interroger<IErreur>(sous));
  return texte;
}

}  // namespace orv::test
