// The users import against the fake network controller, a process of its own: the calls of a run
// reach it in order over the keyed channel, a simulation sends none, and a refusal of the
// controller leaves the other values of the line sent and the line reported.
#include <gtest/gtest.h>

#include "import_export/moteur/tests/EssaisMoteur.h"
#include "import_export/utilisateurs/tests/ControleurUtilisateursEssai.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

struct ExecutionControleur {
  ExecutionControleur(TImportUtilisateurs& AImport, const std::vector<String>& AColonnes,
                      const std::vector<std::vector<String>>& ALignes, bool ASimulation)
      : Corresp(true) {
    std::vector<essai::LigneEssai> lignes;
    for (const auto& valeurs : ALignes) {
      essai::LigneEssai ligne;
      for (size_t i = 0; i < AColonnes.size(); ++i) ligne.Valeurs.emplace_back(AColonnes[i], valeurs[i]);
      lignes.push_back(std::move(ligne));
    }
    for (const String& colonne : AColonnes) Corresp.Associer(colonne, AImport.ChercherChamp(colonne));
    Source = std::make_unique<essai::TSourceEssai>(std::move(lignes), nullptr);
    AImport.FEnSimulation = ASimulation;
    Importees = AImport.Importer(*Source, Corresp, Rapports.Handler());
    Rapport = UTF8Encode(AImport.GetTexteRapport());
  }
  TCorrespondanceImport Corresp;
  std::unique_ptr<essai::TSourceEssai> Source;
  int32_t Importees = 0;
  essai::Enregistreur Rapports;
  std::string Rapport;
};

TEST(ImportUtilisateursControleur, CallsReachTheControllerInOrder) {
  test::DossierTemporaire dossier;
  essai::TControleurUtilisateursEssai controleur(dossier.Chemin(), {"ModifierPrenom"});
  if (!controleur.Pret()) {
    if (std::getenv("CI")) FAIL() << "the fake controller did not start";
    GTEST_SKIP() << "the fake controller did not start";
  }
  essai::TBaseImportUTIEssai& essai = controleur.Base;
  const uint32_t admin = essai.Utilisateur(u"ADMIN", u"admin");
  const uint32_t dupont = essai.Utilisateur(u"DUPONT", u"jdupont");
  essai.Identifiant(dupont, SI_Cas, u"cas-dupont");
  essai.Connecter(admin);
  auto import = essai.Import();
  const std::vector<String> colonnes = {u"CAS", u"NewCAS", u"Login", u"Nom", u"Civ", u"Prenom", u"Mail"};
  const std::vector<std::vector<String>> lignes = {
      {u"cas-dupont", u"cas-neuf", u"", u"", u"M.", u"Jean", u"jean@exemple.fr"},
      {u"", u"", u"pdurand", u"DURAND", u"", u"Paul", u""}};

  // The simulation first: had it called anything, its calls would come before the run's.
  const ExecutionControleur simulation(*import, colonnes, lignes, true);
  const ExecutionControleur reel(*import, colonnes, lignes, false);
  const std::string d = std::to_string(dupont);
  const std::vector<std::string> appels = controleur.Appels(6);
  ASSERT_EQ(appels.size(), 6u);
  EXPECT_EQ(appels[0], "ModifierCivilite " + d + " M.");
  EXPECT_EQ(appels[1], "ModifierPrenom " + d + " Jean");
  EXPECT_EQ(appels[2], "EffacerIdentifiantCASTableau " + d);
  EXPECT_EQ(appels[3], "ModifierIdentifiantCAS " + d + " cas-neuf");
  // Enciphered: only its length reaches the controller.
  EXPECT_EQ(appels[4].rfind("ModifierEmail " + d + " ", 0), 0u) << appels[4];
  EXPECT_EQ(appels[5],
            "Creer |DURAND|Paul|pdurand|" + std::to_string(TypeFonctionsUtilisateur{FU_UtilisateurBase}.Octets()[0]));
  EXPECT_NE(reel.Rapport.find("Un utilisateur a été modifié"), std::string::npos) << reel.Rapport;
  EXPECT_NE(reel.Rapport.find("Une ligne n'a pas été traitée correctement"), std::string::npos) << reel.Rapport;
  // The user created is not yet in the console's base: its line was imported, not ignored.
  EXPECT_NE(reel.Rapport.find("Un utilisateur a été ajouté"), std::string::npos) << reel.Rapport;
  EXPECT_EQ(reel.Rapport.find("ignorée"), std::string::npos) << reel.Rapport;
  EXPECT_EQ(reel.Importees, 2);
  EXPECT_EQ(import->FNbValeursEnEchec, 1);
}

}  // namespace
}  // namespace orv
