// The users base read from outside bytes. First byte even: the bytes are the run states of the
// server tables of a base holding two data servers and one secondary server; reading never crashes,
// and a reading that fails leaves every server as it was. First byte odd: the bytes are a
// users-base image read from bytes by a console base (accepted product 4, the mask from the second
// byte): the header check, the writer-product check and the units never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "users/stockage/tests/essai/NetBaseUTIEssai.h"

namespace orv {

namespace {

uint32_t AjouterFuzzBaseUTI(test::TEnvironnementNetBaseUTIEssai& AEnv, int32_t ATable, uint32_t AIdent) {
  if (ATable == 9) {
    TypeServeurDonnees serveur;
    serveur.Ident = AIdent;
    serveur.GUID = u"G" + IntToStr(static_cast<int32_t>(AIdent));
    serveur.NomSysteme = serveur.GUID;
    return AEnv.FBaseXi->Ajouter(9, serveur);
  }
  TypeServeurSecondaire secondaire;
  secondaire.Ident = AIdent;
  return AEnv.FBaseXi->Ajouter(10, secondaire);
}

// The run state of every server.
std::vector<uint8_t> EtatsFuzzBaseUTI(test::TEnvironnementNetBaseUTIEssai& AEnv) {
  std::vector<uint8_t> etats;
  for (uint32_t numero : AEnv.Table(9)->GetNumeros()) {
    TypeServeurDonnees serveur;
    AEnv.Table(9)->LireArticle(numero, &serveur);
    etats.push_back(static_cast<uint8_t>(serveur.Etat));
  }
  for (uint32_t numero : AEnv.Table(10)->GetNumeros()) {
    TypeServeurSecondaire secondaire;
    AEnv.Table(10)->LireArticle(numero, &secondaire);
    etats.push_back(static_cast<uint8_t>(secondaire.Etat));
  }
  return etats;
}

}  // namespace

}  // namespace orv

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  if (ATaille < 2) return 0;
  const TBytes octets(AOctets + 2, AOctets + ATaille);
  if ((AOctets[0] & 1) == 0) {
    test::TEnvironnementNetBaseUTIEssai env;
    env.Preparer();
    AjouterFuzzBaseUTI(env, 9, 7);
    AjouterFuzzBaseUTI(env, 9, 8);
    AjouterFuzzBaseUTI(env, 10, 3);
    const std::vector<uint8_t> avant = EtatsFuzzBaseUTI(env);
    TBytesStream flux(octets);
    TBinaryFormatter formateur(&TEncoding::UTF8(), &flux, false);
    try {
      env.FNetBase->NetTableUTI(9)->LireEtatsVolatils(static_cast<IBinaryFormatter&>(formateur));
    } catch (const std::exception&) {
      if (EtatsFuzzBaseUTI(env) != avant) std::abort();
      return 0;
    }
    try {
      env.FNetBase->NetTableUTI(10)->LireEtatsVolatils(static_cast<IBinaryFormatter&>(formateur));
    } catch (const std::exception&) {
    }
    return 0;
  }
  test::TEnvironnementNetBaseUTIEssai env;
  env.FNetBase->DefinirVersionEtProduit(PKB_OV, AOctets[1] & 0x0Fu);
  try {
    env.Lire(octets);
  } catch (const std::exception&) {
  }
  return 0;
}
