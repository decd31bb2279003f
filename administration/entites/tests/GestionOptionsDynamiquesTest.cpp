// A server's dynamic options as the debugging tools load them: each set the server sends read into
// the wrapper of exactly its name, a damaged text refused, and the options sent back only once the
// editor is validated.
#include <gtest/gtest.h>

#include "administration/entites/GestionOptionsDynamiques.h"
#include "administration/entites/tests/EssaiServeurAdministre.h"
#include "comm/services/ListeProxiesServicesInvocables.h"
#include "foundation/object/InterfaceExtensible.h"
#include "shell/options/ServiceASOptionsDynamiquesServeur.h"
#include "shell/options/WrappersOptionsConsole.h"

namespace orv {
namespace {

using test::ServeurAdministre;

// The server's options service: sends FXml, records what it is sent back.
class TServiceOptionsEssai : public TObjetInterfacable, public IServiceASOptionsDynamiquesServeur {
  ORV_CLASSE(TServiceOptionsEssai, TObjetInterfacable, IServiceASOptionsDynamiquesServeur)
public:
  TServiceOptionsEssai() : TObjetInterfacable(true) {}
  String GetFluxXML() override { return FXml; }
  void SetFluxXML(StringView AXml, const std::vector<String>& AOptionsAEnregistrer,
                  const std::vector<String>& AFichiersASupprimer) override {
    ++FEnvois;
    FXmlRecu = String(AXml);
    FAEnregistrer = AOptionsAEnregistrer;
    FASupprimer = AFichiersASupprimer;
  }
  String FXml;
  int FEnvois = 0;
  String FXmlRecu;
  std::vector<String> FAEnregistrer;
  std::vector<String> FASupprimer;
};

// The options editor: switches the libraries' debug option off and answers as the test set.
class TEditeurOptionsEssai : public TObjetInterfacable, public IEditeurOptionsDynamiques {
  ORV_CLASSE(TEditeurOptionsEssai, TObjetInterfacable, IEditeurOptionsDynamiques)
public:
  TEditeurOptionsEssai() : TObjetInterfacable(true) {}
  bool Editer(const std::vector<TOptionsWrapper*>& AWrappers, StringView ATitre,
              std::vector<String>& AOptionsAEnregistrer, std::vector<String>& AFichiersASupprimer) override {
    FTitre = String(ATitre);
    for (TOptionsWrapper* wrapper : AWrappers)
      if (wrapper->FNom == u"Options Librairies") wrapper->FValeurs.Affecter(u"debug", TypeValeurProp(false));
    AOptionsAEnregistrer = {u"Options Librairies"};
    AFichiersASupprimer = {u"Options OV Debug"};
    return FValide;
  }
  String FTitre;
  bool FValide = true;
};

std::vector<std::unique_ptr<TOptionsWrapper>> WrappersServeur() {
  std::vector<std::unique_ptr<TOptionsWrapper>> wrappers;
  wrappers.push_back(CreerPossede<TOptionsWrapperLibrairiesAS>());
  wrappers.push_back(CreerPossede<TOptionsWrapperDebugAS>());
  return wrappers;
}

TOptionsWrapperLibrairiesAS& Librairies(const TGestionOptionsDynamiques& AGestion) {
  return dynamic_cast<TOptionsWrapperLibrairiesAS&>(*AGestion.Wrappers()[0]);
}

// The XML of a server whose libraries' threshold is ASeuil, its set named ANom.
String XmlLibrairies(int32_t ASeuil, StringView ANom) {
  TOptionsWrapperLibrairiesAS serveur;
  serveur.FOptions->xi.SeuilSuppressionMultiple = ASeuil;
  serveur.FOptions->debug = true;
  serveur.FNom = String(ANom);
  const Ref<IDOMDocument> document = NouveauDocumentDOM();
  EXPECT_TRUE(document->loadxml(ConstruireXMLOptionsDynamiques({&serveur}, true)));
  return document->documentElement()->selectNode(u"optionsdyn")->xml();
}

class GestionOptionsDynamiques : public ServeurAdministre {
protected:
  GestionOptionsDynamiques() {
    FServeur->FAutresServices[IServiceASOptionsDynamiquesServeur::IID] = Ref<IInterface>(FService->CommeIInterface());
    // After the libraries' set, the same set named with other capitals and one the console does not
    // know: read, either would overwrite it.
    FService->FXml = u"<root>" + XmlLibrairies(35, u"Options Librairies") + XmlLibrairies(77, u"options librairies") +
                     XmlLibrairies(66, u"Options Inconnues") + u"</root>";
  }
  ~GestionOptionsDynamiques() override {
    if (TSingletonDictionnaireExtensions::Connait(IEditeurOptionsDynamiques::IID))
      TSingletonDictionnaireExtensions::SupprimerExtension(IEditeurOptionsDynamiques::IID);
  }

  Ref<TServiceOptionsEssai> FService = Creer<TServiceOptionsEssai>();
  TGestionOptionsDynamiques FGestionOptions{FServeur.get(), WrappersServeur()};
};

TEST_F(GestionOptionsDynamiques, EachSetIsReadIntoTheWrapperOfExactlyItsNameAndADamagedTextIsRefused) {
  FGestionOptions.LireFluxXML(FService->FXml);
  EXPECT_EQ(Librairies(FGestionOptions).FOptions->xi.SeuilSuppressionMultiple, 35);
  EXPECT_TRUE(Librairies(FGestionOptions).FOptions->debug);
  EXPECT_EQ(OptionsLibrairies().xi.SeuilSuppressionMultiple, 20);  // the console's own stay

  for (const char16_t* abime : {u"<root><optionsdyn nom=\"Options Librairies\">", u"", u"texte"}) {
    try {
      FGestionOptions.LireFluxXML(abime);
      ADD_FAILURE() << UTF8Encode(abime);
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message().rfind(u"Document XML incorrect : ", 0), 0u) << UTF8Encode(e.Message());
    }
  }
}

TEST_F(GestionOptionsDynamiques, TheOptionsGoBackToTheServerOnlyOnceTheEditorIsValidated) {
  // Without windows: read, nothing sent.
  FGestionOptions.ChargerOptionsServeur();
  EXPECT_EQ(Librairies(FGestionOptions).FOptions->xi.SeuilSuppressionMultiple, 35);
  EXPECT_EQ(FService->FEnvois, 0);

  Ref<TEditeurOptionsEssai> editeur = Creer<TEditeurOptionsEssai>();
  TSingletonDictionnaireExtensions::AjouterExtensions({IEditeurOptionsDynamiques::IID},
                                                      Ref<IInterface>(editeur->CommeIInterface()));
  editeur->FValide = false;
  FGestionOptions.ChargerOptionsServeur();
  EXPECT_EQ(editeur->FTitre, u"Options dynamique du serveur");
  EXPECT_EQ(FService->FEnvois, 0);

  editeur->FValide = true;
  FGestionOptions.ChargerOptionsServeur();
  ASSERT_EQ(FService->FEnvois, 1);
  EXPECT_EQ(FService->FAEnregistrer, std::vector<String>{u"Options Librairies"});
  EXPECT_EQ(FService->FASupprimer, std::vector<String>{u"Options OV Debug"});
  // What was sent is what the editor left: read back by a console of its own.
  TGestionOptionsDynamiques retour(nullptr, WrappersServeur());
  retour.LireFluxXML(FService->FXmlRecu);
  EXPECT_EQ(Librairies(retour).FOptions->xi.SeuilSuppressionMultiple, 35);
  EXPECT_FALSE(Librairies(retour).FOptions->debug);

  // A server without the service: said, nothing read.
  FServeur->FAutresServices.clear();
  EXPECT_THROW(FGestionOptions.ChargerOptionsServeur(), EProxyNonRecense_GraveNePasIgnorer);
}

}  // namespace
}  // namespace orv
