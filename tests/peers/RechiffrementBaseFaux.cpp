/*
 * Converts a users-base stream by reading it into a temporary base and writing that base out
 * again. The tables share one cipher provider, which answers with the tests' cipher for stored
 * values and with a freshly created secret's cipher for values in force, so the change of keys
 * happens between the read and the write. RechiffrerBaseUtilisateursFaux creates the secret, the
 * provider and the base in that order, since each needs the one before, and hands the secret to
 * the base itself before writing.
 */
#include "tests/peers/RechiffrementBaseFaux.h"

#include "users/gestion/GestionBaseUtilisateurs.h"
#include "users/stockage/tests/essai/InstanciateurBaseUTIEssai.h"

namespace orv {
namespace {

// The tables' cipher while the stream is read: the values found are the tests' (the stored
// ciphers), the values kept and written are the new secret's (the ciphers in force). The base's
// own secret, read from the stream, is left aside.
class TChiffreurRechiffrementFaux : public TObjetInterfacable, public IChiffreurBase, public IFournisseurChiffreurs {
  ORV_CLASSE(TChiffreurRechiffrementFaux, TObjetInterfacable, IChiffreurBase, IFournisseurChiffreurs)
public:
  explicit TChiffreurRechiffrementFaux(Ref<IGestionSecretChiffrementSymetrique> ASecret)
      : TObjetInterfacable(true), FEssai(Creer<test::TChiffreurUTIEssai>()), FSecret(std::move(ASecret)) {}

  // Ignoring the argument keeps FSecret the same for the whole conversion, whatever secret the
  // base tries to install.
  void SetGestionSecret(const Ref<IGestionSecretChiffrementSymetrique>&) override {}
  Ref<IGestionSecretChiffrementSymetrique> GetGestionSecret() override { return FSecret; }
  bool ChiffrementModifie() override { return true; }
  // Slot 0 is the stored cipher and any other number the one in force. The tests' cipher is itself
  // asked for its slot 1. The other cipher methods come through here, so old and new are told
  // apart in this one place.
  Ref<IChiffreur> GetChiffreur(int32_t AQuel, TypeSensibiliteDonnees ASensibilite) override {
    return AQuel == 0 ? FEssai->GetChiffreur(1, ASensibilite) : FSecret->ChiffreurEnVigueur(ASensibilite);
  }
  // Nothing to drop: ciphers are fetched again at each request.
  void OublierChiffreursStockes() override {}
  // Only mode 0 reaches the tests' cipher; any other mode deciphers with the new keys, which lets
  // a value already enciphered again be read back.
  TBytes DechiffrerOctets(const TBytes& AChiffre, int32_t AMode, TypeSensibiliteDonnees ASensibilite) override {
    return GetChiffreur(AMode == 0 ? 0 : 1, ASensibilite)->DechiffrerOctets(AChiffre);
  }
  TBytes ChiffrerOctets(const TBytes& AClair, TypeSensibiliteDonnees ASensibilite) override {
    return GetChiffreur(1, ASensibilite)->ChiffrerOctets(AClair);
  }
  Ref<IChiffreur> ChiffreurNormal(bool AAncien) override { return GetChiffreur(AAncien ? 0 : 1, SD_Normale); }
  Ref<IChiffreur> ChiffreurSensible(bool AAncien) override { return GetChiffreur(AAncien ? 0 : 1, SD_Sensible); }

private:
  Ref<test::TChiffreurUTIEssai> FEssai;
  Ref<IGestionSecretChiffrementSymetrique> FSecret;
};

// The tests' instanciator with the re-enciphering cipher on every table: the tests' file formats
// (their secret block), no server to connect to.
class TInstanciateurRechiffrementFaux : public TInstanciateurBaseUTIClient {
  ORV_CLASSE(TInstanciateurRechiffrementFaux, TInstanciateurBaseUTIClient)
public:
  TInstanciateurRechiffrementFaux(const TypeExtensionsBaseAvecSession& AExtensions,
                                  Ref<IFournisseurChiffreurs> AChiffreur)
      : TInstanciateurBaseUTIClient(true, AExtensions, 0, 0, nullptr, 0,
                                    [AChiffreur](TBaseXi& ABaseXi, TNetBase& ANetBase) {
                                      // The table list can hold null entries, hence the test. The
                                      // provider is captured by value, so the lambda holds its own
                                      // reference to it.
                                      for (TXiClientServeur_* table : static_cast<TBaseXiUTI&>(ABaseXi).Tables())
                                        if (table != nullptr) table->SetFournisseurChiffreurs(AChiffreur);
                                      static_cast<TNetBaseUTI&>(ANetBase).DefinirVersionEtProduit(PKB_OV, 0);
                                    }) {}
  Ref<IListeNetFormatterClass> GetListeNetFormatterClass() override { return test::ListeFormatsUTIEssai(); }
  void ConnecterBase(TNetBase&) override {}
  void SurVerrouillageCommandes(TNetBase&, bool) override {}
};

}  // namespace

TBytes RechiffrerBaseUtilisateursFaux(const TBytes& AFlux,
                                      const Ref<IGestionChiffrementAsymSecretChiffrementSymetrique>& AGestionAsym) {
  const Ref<IGestionSecretChiffrementSymetrique> secret(
      TGestionSecretChiffrementSymetrique::CreerGestionSecretNouveau(AGestionAsym, SCC_CertificatConfigure).get());
  TypeExtensionsBaseAvecSession extensions;
  extensions.FInformationApplication = Creer<test::TInformationApplicationUTIEssai>(true, PKB_OV);
  const Ref<IFournisseurChiffreurs> chiffreur(Creer<TChiffreurRechiffrementFaux>(secret).get());
  const auto gestion = Creer<TGestionBaseUtilisateurs>(
      extensions.FInformationApplication,
      Ref<IInstanciateurBase>(Creer<TInstanciateurRechiffrementFaux>(extensions, chiffreur).get()), nullptr, nullptr,
      nullptr, u"", uint8_t{0});
  gestion->CreerBase();
  TBytesStream source(AFlux);
  gestion->LireBaseEtEtats(source);
  // Placed between the read and the write, so that the base being written carries the same secret
  // whose ciphers the tables use.
  gestion->GetNetBaseUTI()->SetGestionSecret(secret);
  TBytesStream cible;
  gestion->EcrireBaseEtEtats(cible);
  gestion->LibererBase();
  return cible.Bytes();
}

}  // namespace orv
