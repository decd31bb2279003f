/*
 * Checks the names, titles and command line that a service's parameters give, and how the process
 * detects that it was started as a service. Two small subclasses supply fixed application data and
 * a fixed displayed name, so the composed texts can be compared whole. The last test works on the
 * process-wide command line, which it replaces for each case and sets again at the end.
 */
#include "system/windows/ParametresServicesNT.h"

#include <gtest/gtest.h>

#include "foundation/properties/tests/InformationApplicationEssai.h"
#include "foundation/text/LigneDeCommande.h"

namespace orv {
namespace {

// Gives a version and nothing else the parameters ask for.
class TParametresServicesNTEssaiInfos : public test::TInformationApplicationEssai {
  ORV_CLASSE(TParametresServicesNTEssaiInfos, test::TInformationApplicationEssai)
public:
  TParametresServicesNTEssaiInfos(bool AAutoLiberation, TypeVersion AVersion)
      : TInformationApplicationEssai(AAutoLiberation, std::move(AVersion), PKB_OV, GAI_ServeurDonnees) {
    // Emptied after the base constructor has run, so these three fields add no text to the titles
    // and identifiers compared below.
    FNomProduit = {};
    FNomApplication = {};
    FNomProduitEtMillesime = {};
  }
};

class TParametresServicesNTEssaiServeur : public TParametresServicesNTMultiServeur {
public:
  TParametresServicesNTEssaiServeur(const Ref<IInformationApplication>& AInfos, String ANom)
      : TParametresServicesNTMultiServeur(AInfos, nullptr, std::move(ANom), RS_PrefixeIdentifiantServeurDonnees,
                                          String(RS_PrefixeTitreServeurDonnees), u"Description", u"/opt/serveur",
                                          {u"reseau"}, TypeLoginOffusque::Create(u"compte"),
                                          TypeMotDePasseOffusque::Create(u"secret")) {}
  // The displayed name appears in the title, while the name given to the constructor goes into the
  // command line.
  String NomServeurAffiche() override { return u"Planning du lycée"; }
};

TEST(ParametresServicesNT, MultiServeurNommeParVersionEtCrc) {
  const Ref<IInformationApplication> infos =
      orv::Creer<TParametresServicesNTEssaiInfos>(true, TypeVersion{2025, 512, 3, 0});
  const Ref<IParametresServicesNT> parametres = orv::Creer<TParametresServicesNTEssaiServeur>(infos, u"MonServeur");
  // The same eight hexadecimal digits end the identifier and stand in brackets in the title, which
  // ties the two together for a reader.
  EXPECT_EQ(parametres->Identifiant(), u"SERVEUROV20252Servicee1175c70");
  // The leading space lets the text follow an executable path directly, and the quotes keep a name
  // with spaces in one argument.
  EXPECT_EQ(parametres->ParametresLigneDeCommande(), u" -Serveur \"MonServeur\"");
  EXPECT_EQ(parametres->Titre(), u"Serveur Orvalis 20252 Planning du lycée (e1175c70)");
  EXPECT_EQ(parametres->Executable(), u"/opt/serveur");
  EXPECT_EQ(parametres->Dependances(), std::vector<String>{u"reseau"});
  EXPECT_EQ(parametres->Compte().ValeurEnClair(), u"compte");
  EXPECT_EQ(parametres->MotDePasse().ValeurEnClair(), u"secret");
  parametres->TransmettreAuDelegue(nullptr, nullptr, nullptr);  // no delegate: nothing

  // The standard variant gives back the title and identifier it received, with nothing added.
  const Ref<IParametresServicesNT> std =
      orv::Creer<TParametresServiceNTStd>(nullptr, u"ident", u"Titre", u"desc", u"/opt/x", u"-a", std::vector<String>{},
                                          TypeLoginOffusque::Create(u""), TypeMotDePasseOffusque::Create(u""));
  EXPECT_EQ(std->Titre(), u"Titre");
  EXPECT_EQ(std->Identifiant(), u"ident");
}

TEST(ParametresServicesNT, EstLanceSelonLeCommutateurSvc) {
  // The switch counts with a dash or a slash, in either case, and at a later position. It must be
  // the whole word, and after "--" it is an ordinary argument.
  const std::pair<std::vector<String>, bool> cas[] = {
      {{u"prog", u"-svc"}, true},         {{u"prog", u"a", u"/SVC"}, true},
      {{u"prog", u"-Svc"}, true},         {{u"prog"}, false},
      {{u"prog", u"svc"}, false},         {{u"prog", u"-svcx"}, false},
      {{u"prog", u"--", u"-svc"}, false},
  };
  for (const auto& [arguments, attendu] : cas) {
    TLigneDeCommande::DefinirArguments(arguments);
    EXPECT_EQ(TSingletonServiceNTKerbel::EstLance(), attendu) << UTF8Encode(arguments.back());
  }
  // The arguments outlive this test, so the last case is replaced by a plain program name before
  // other tests run.
  TLigneDeCommande::DefinirArguments({u"system_tests"});
}

}  // namespace
}  // namespace orv
