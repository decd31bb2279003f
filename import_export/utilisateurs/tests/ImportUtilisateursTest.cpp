#include "import_export/utilisateurs/ImportUtilisateurs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "import_export/moteur/ChampImportTelephone.h"
#include "import_export/moteur/ImportExportChampsStd.h"
#include "import_export/moteur/tests/EssaisMoteur.h"
#include "import_export/utilisateurs/tests/EssaisImportUtilisateurs.h"

namespace orv {
namespace {

using Appels = std::vector<std::string>;

// A run of the import over lines of named columns, each column mapped to the field of that name.
struct Execution {
  Execution(TImportUtilisateurs& AImport, std::vector<String> AColonnes, std::vector<std::vector<String>> ALignes,
            bool ASimulation = false)
      : Corresp(true) {
    std::vector<essai::LigneEssai> lignes;
    for (const auto& valeurs : ALignes) {
      essai::LigneEssai ligne;
      for (size_t i = 0; i < AColonnes.size() && i < valeurs.size(); ++i) ligne.Valeurs.emplace_back(AColonnes[i], valeurs[i]);
      lignes.push_back(std::move(ligne));
    }
    for (const String& colonne : AColonnes) Corresp.Associer(colonne, AImport.ChercherChamp(colonne));
    Source = std::make_unique<essai::TSourceEssai>(std::move(lignes), nullptr);
    AImport.FEnSimulation = ASimulation;
    Importees = AImport.Importer(*Source, Corresp, Rapports.Handler());
    Rapport = UTF8Encode(AImport.GetTexteRapport());
  }
  // The reports of one code: their field's name (or "-") and their message or list.
  std::vector<std::string> De(TypeCodeValidationImportExport ACode) const {
    std::vector<std::string> lignes;
    for (const auto& s : Rapports.Signalements) {
      if (s.Code != ACode) continue;
      const auto* champ = dynamic_cast<const TChampImportExport*>(s.Sender);
      std::string texte = (champ && s.Code != CVIE_MessagesLigne ? UTF8Encode(champ->FNom) : std::string("-")) + " " +
                          std::to_string(s.Ligne) + ":";
      if (!s.Message.empty()) texte += " " + UTF8Encode(s.Message);
      for (const String& element : s.Liste) texte += " [" + UTF8Encode(element) + "]";
      lignes.push_back(texte);
    }
    return lignes;
  }

  TCorrespondanceImport Corresp;
  // Kept: the reports name it.
  std::unique_ptr<essai::TSourceEssai> Source;
  essai::Enregistreur Rapports;
  int32_t Importees = 0;
  std::string Rapport;
};

class ImportUtilisateurs : public testing::Test {
protected:
  ImportUtilisateurs() {
    Admin = Essai.Utilisateur(u"ADMIN", u"admin");
    Dupont = Essai.Utilisateur(u"DUPONT", u"jdupont");
    Chef = Essai.Utilisateur(u"CHEF", u"chef", {FU_UtilisateurBase, FU_SuperAdministrateur});
    Essai.Identifiant(Dupont, SI_Cas, u"cas-dupont");
    Essai.Identifiant(Chef, SI_Cas, u"cas-chef");
    Essai.Connecter(Admin);
  }
  const Appels& Enregistres() const { return Essai.Services->Appels; }

  essai::TBaseImportUTIEssai Essai;
  uint32_t Admin = 0, Dupont = 0, Chef = 0;
};

std::vector<std::string> NomsDesChamps(const TImportExport& AImport) {
  std::vector<std::string> noms;
  std::function<void(const TChampImportExport&)> parcourir = [&](const TChampImportExport& AChamp) {
    noms.push_back(UTF8Encode(AChamp.FNom));
    for (const TChampImportExport* sous : AChamp.GetListeSousChamps()) parcourir(*sous);
  };
  for (int32_t i = 0; i < AImport.GetNombreChamps(); ++i) parcourir(*AImport.GetChamp(i));
  return noms;
}

TEST_F(ImportUtilisateurs, PasswordDeclaredOnlyWithTheRightsServiceAndTheRight) {
  const std::vector<std::string> sansMotDePasse = {
      "IDetNOM", "CAS",    "ADFS",   "SAML",    "IDetNOM", "Login",      "Nom",       "IDLDAP",  "Civ",
      "Prenom",  "NewCAS", "NewADFS", "NewSAML", "Mail",   "Fixe",       "NumeroFixe", "IndicFixe", "Port",
      "NumeroPort", "IndicPort", "Famille"};
  EXPECT_EQ(NomsDesChamps(*Essai.Import()), sansMotDePasse);
  EXPECT_TRUE(Essai.Import()->ChercherChamp(u"IDetNOM")->FEstObligatoire);

  struct Cas {
    bool AvecService, Droit, SuperAdministrateur, Pwd;
  };
  for (const Cas c : {Cas{false, true, true, false}, Cas{true, false, false, false}, Cas{true, true, false, true},
                      Cas{true, false, true, true}}) {
    Essai.Connecter(c.SuperAdministrateur ? Chef : Admin);
    Ref<essai::TDroitsEssai> droits = Creer<essai::TDroitsEssai>(c.Droit);
    auto import = Essai.Import(c.AvecService ? Ref<IGestionDroitsFonctionnelsAdmin>(droits) : nullptr);
    auto* pwd = import->ChercherChamp(u"Pwd");
    EXPECT_EQ(pwd != nullptr, c.Pwd) << c.AvecService << c.Droit << c.SuperAdministrateur;
    // Declared after the new identifiers, before the e-mail.
    if (pwd) EXPECT_EQ(import->GetChamp(7), pwd);
    if (c.AvecService && !c.SuperAdministrateur) EXPECT_EQ(droits->Utilisateur, Admin);
  }
}

TEST(ImportUtilisateursPays, DefaultMobileCodeFollowsTheCountry) {
  for (const auto& [pays, indicatif] : {std::pair{FRANCE, u"33"}, std::pair{ITALIE, u"39"},
                                        std::pair{ANGLETERRE, u"44"}, std::pair{BELGIQUE, u"33"}}) {
    essai::TBaseImportUTIEssai essai(pays);
    auto import = essai.Import();
    auto* port = dynamic_cast<TChampImportTelephonePortable*>(import->ChercherChamp(u"Port"));
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->FIndicatifParDefaut, indicatif) << pays;
  }
}

TEST_F(ImportUtilisateurs, FindsByIdentifierOrLoginAndCreatesOnlyWithSurnameAndLogin) {
  auto import = Essai.Import();
  const Execution run(*import, {u"CAS", u"Login", u"Nom", u"Prenom"},
                      {// Only an unknown CAS: refused, nothing created.
                       {u"cas-inconnu"},
                       // The login of DUPONT with another surname: a new user, which the server refuses
                       // here (the login is taken).
                       {u"", u"jdupont", u"DURAND", u"Paul"},
                       // DUPONT by its CAS: its first name changes.
                       {u"cas-dupont", u"", u"", u"Jean"},
                       // DUPONT by login and the same surname: the first name is already that one.
                       {u"", u"jdupont", u"DUPONT", u"jean"},
                       // A new login: created with the surname, first name and login only.
                       {u"", u"pdurand", u"DURAND", u"Paul"}});
  const std::string fonctions = std::to_string(TypeFonctionsUtilisateur{FU_UtilisateurBase}.Octets()[0]);
  EXPECT_EQ(Enregistres(), (Appels{"Creer |DURAND|Paul|jdupont|" + fonctions,
                                   "ModifierPrenom " + std::to_string(Dupont) + " Jean",
                                   "Creer |DURAND|Paul|pdurand|" + fonctions}));
  EXPECT_EQ(run.Importees, 3);
  EXPECT_EQ(run.De(CVIE_LigneRefusee), (std::vector<std::string>{"- 1:", "- 2:"}));
  EXPECT_NE(run.Rapport.find("Un utilisateur a été ajouté"), std::string::npos) << run.Rapport;
  EXPECT_NE(run.Rapport.find("Un utilisateur a été modifié"), std::string::npos) << run.Rapport;
  EXPECT_NE(run.Rapport.find("2 lignes ont été ignorées"), std::string::npos) << run.Rapport;
}

TEST_F(ImportUtilisateurs, SimulationCallsNothingAndAdvisesOnPasswords) {
  Essai.Politique(8, TypeOptionsGenerationMotDePasse{OGMDP_AvecAuMoinsUnChiffre});
  auto import = Essai.Import(Creer<essai::TDroitsEssai>(true));
  const Execution run(*import, {u"Nom", u"Pwd"}, {{u"DUPONT", u"abc"}, {u"NOUVEAU", u"abcdefgh1"}, {u"AUTRE", u"x"}},
                      true);
  EXPECT_TRUE(Enregistres().empty());
  // No login and no CAS column: said once for the whole run.
  EXPECT_EQ(run.De(CVIE_AlternativesNonAssociees),
            (std::vector<std::string>{"CAS 0: [IDetNOM~CAS] [IDetNOM~IDetNOM~Login]"}));
  // The rules a password breaks, as advice on its column; the valid one gives none.
  EXPECT_EQ(run.De(CVIE_MessagesColonne),
            (std::vector<std::string>{"Pwd 0: [Le mot de passe doit :] [- contenir au moins 8 caractères] [- contenir "
                                      "au moins un caractère numérique]",
                                      "Pwd 2: [Le mot de passe doit :] [- contenir au moins 8 caractères] [- contenir "
                                      "au moins un caractère numérique]"}));
  // A real run sends no password the policy refuses.
  const Execution reel(*import, {u"Login", u"Nom", u"Pwd"}, {{u"jdupont", u"DUPONT", u"abc"}});
  EXPECT_TRUE(Enregistres().empty()) << Enregistres()[0];
}

TEST_F(ImportUtilisateurs, SimulationTellsWhatASuperAdministratorKeeps) {
  const String libelle = Essai.Base->GetTable<TXiUtilisateur>()->GetLibelleUtilisateur(Chef, 5);
  const std::string message =
      " La valeur actuelle n'est pas modifiable pour cet utilisateur (identifié en tant que " + UTF8Encode(libelle) + ")";
  struct Cas {
    uint32_t Connecte;
    std::vector<std::string> Attendus;
  };
  for (const Cas& c : {Cas{Admin, {"Prenom 0:" + message, "Pwd 0:" + message, "NewCAS 0:" + message, "Mail 0:" + message}},
                       Cas{Chef, {"Prenom 0:" + message, "Pwd 0:" + message}}}) {
    Essai.Connecter(c.Connecte);
    auto import = Essai.Import(Creer<essai::TDroitsEssai>(true));
    const Execution run(*import, {u"Login", u"Nom", u"Prenom", u"Pwd", u"NewCAS", u"Mail"},
                        {{u"chef", u"CHEF", u"Autre", u"Secret123!", u"cas-x", u"chef@exemple.fr"}}, true);
    EXPECT_EQ(run.De(CVIE_ValeurChamp), c.Attendus);
    EXPECT_TRUE(Enregistres().empty());
  }
}

}  // namespace
}  // namespace orv
