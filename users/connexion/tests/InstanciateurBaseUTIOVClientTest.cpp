/*
 * Checks what the console's instantiator puts into a new user base, and which user groups are
 * created when that base is first filled. The first test builds the base pair and looks up, for
 * each kind of initial manager, the class that was installed and the base it points to. The second
 * runs the group manager against a recording service and compares the creation calls and the
 * rights bytes sent with them.
 */
#include "users/connexion/InstanciateurBaseUTIOVClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/properties/tests/InformationApplicationEssai.h"
#include "users/connexion/DroitsFonctionnels.h"
#include "users/connexion/tests/ConnexionEssai.h"
#include "users/stockage/NetBaseUTI.h"

namespace orv {

TEST(InstanciateurBaseUTIOVClient, BaseDeLaConsole) {
  TypeExtensionsBaseAvecSession extensions;
  extensions.FInformationApplication = Creer<test::TInformationApplicationEssai>(true, TypeVersion{13}, PKB_OV);
  // The instantiator is held through its base class, so InstancierBase is exercised the way a
  // caller that knows only TInstanciateurBaseUTIClient would use it.
  const Ref<TInstanciateurBaseUTIClient> instanciateur =
      Creer<TInstanciateurBaseUTIOVClient>(true, extensions, uint8_t{2}, uint8_t{2}, nullptr, 1024, nullptr);
  std::unique_ptr<TBaseXi> baseXi;
  std::unique_ptr<TNetBase> netBase;
  instanciateur->InstancierBase(1, baseXi, netBase);
  auto* base = dynamic_cast<TNetBaseUTI*>(netBase.get());
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->VersionCourante(), TypeVersion{13});
  EXPECT_EQ(base->ProduitAccepte(), PKB_OV);
  // This pins the ordinal of PKB_OV as well as its name, so renumbering the enumeration fails
  // here.
  EXPECT_EQ(base->ProduitAccepte(), 4);
  EXPECT_EQ(base->ProduitsAcceptes(), 0u);

  struct Cas {
    TypeGestionnaireInitialUTI Genre;
    const ClassInfo* Classe;
  };
  // A null class means that the base must hold no manager at all for that kind.
  const Cas cas[] = {
      {GIU_ServeursDonnees, TGestionnaireServeursDonneesInitiauxMonoServeur::StaticClassType()},
      {GIU_ServeursSecondaires, nullptr},
      {GIU_Utilisateurs, TGestionnaireUtilisateursInitiaux::StaticClassType()},
      {GIU_Groupes, TGestionnaireGroupesUtilisateursInitiauxOV::StaticClassType()},
      {GIU_Affectations, nullptr},
      {GIU_PolitiquesSecurite, TGestionnairePolitiqueSecuriteOV::StaticClassType()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.Genre));
    const Ref<IGestionnaireArticlesInitiaux>& gestionnaire = base->GestionnaireInitial(c.Genre);
    if (c.Classe == nullptr) {
      EXPECT_FALSE(gestionnaire);
      continue;
    }
    ASSERT_TRUE(gestionnaire);
    auto* objet = dynamic_cast<TGestionnaireArticlesInitiauxUTI*>(gestionnaire.get());
    ASSERT_NE(objet, nullptr);
    // The exact run-time class is compared, because the cast above would accept any descendant of
    // the common base class.
    EXPECT_EQ(objet->ClassType(), c.Classe);
    EXPECT_EQ(objet->BaseXiUTI(), baseXi.get());
  }
  auto* utilisateurs =
      dynamic_cast<TGestionnaireUtilisateursInitiaux*>(base->GestionnaireInitial(GIU_Utilisateurs).get());
  ASSERT_NE(utilisateurs, nullptr);
  EXPECT_TRUE(utilisateurs->CreerSuperviseur());
  // The managers owned through netBase keep a pointer to baseXi, as checked above, so netBase has
  // to be released first.
  netBase.reset();
  baseXi.reset();
}

TEST(InstanciateurBaseUTIOVClient, ProfilsInitiauxDeLaConsole) {
  struct Cas {
    const char* Nom;
    bool Complet;
    bool ModificationExiste;
    std::vector<std::string> Appels;
  };
  // GA_Modif is 1, GA_Consult 3; the connection is allowed for the first business-client kind only.
  const Cas cas[] = {
      {"base neuve", false, false, {"Creer 1|Modification|10", "Creer 3|Consultation|10"}},
      {"Modification existe", false, true, {"Creer 3|Consultation|10"}},
      {"lecture complète", true, false, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    test::TBaseConnexionEssai base;
    test::TServicesConnexionEssai services(*base.Base);
    // The group is put straight into the base, so it adds no entry to Appels; only the manager's
    // own creations are recorded.
    if (c.ModificationExiste) base.AjouterGroupe(u"Modification", GA_Modif, {});
    const Ref<TGestionnaireGroupesUtilisateursInitiauxOV> gestionnaire =
        Creer<TGestionnaireGroupesUtilisateursInitiauxOV>(true, base.Base.get());
    gestionnaire->GarantirArticlesInitiaux(c.Complet);
    EXPECT_EQ(services.Service->Appels, c.Appels);
    for (size_t i = 0; i < services.Service->DroitsCrees.size(); ++i) {
      // Character 6 of a call such as "Creer 1|Modification|10" is the digit after "Creer ", that
      // is the authorisation. The rights and the calls are read with the same index, so the
      // service must record one of each per creation.
      const TypeGenreAutorisation autorisation = services.Service->Appels[i][6] == '1' ? GA_Modif : GA_Consult;
      EXPECT_EQ(services.Service->DroitsCrees[i],
                OctetsDeDroitsFonctionnels(DroitsFonctionnelsParDefaut(autorisation)));
    }
  }
  test::TBaseConnexionEssai base;
  // For GA_Admin the default rights are the mask of GA_Modif, not the result of
  // DroitsFonctionnelsParDefaut that the created groups receive.
  EXPECT_EQ(Creer<TGestionnaireGroupesUtilisateursInitiauxOV>(true, base.Base.get())->DroitsParDefaut(GA_Admin),
            OctetsDeDroitsFonctionnels(MasqueDroitsFonctionnels(GA_Modif)));
}

}  // namespace orv
