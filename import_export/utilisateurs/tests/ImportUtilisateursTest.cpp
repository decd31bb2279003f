/*
 * Runs the users import over lines held in memory and compares the calls it makes to the services,
 * in order, with the expected ones. Execution turns columns and values into a source and a
 * mapping, runs the import once and keeps the count, the reports and the final text. The test base
 * records each call as a string made of the method and its arguments, which is what the tests read
 * through Enregistres or Services. A simulation is expected to leave that list empty and to speak
 * through its reports alone. The last test replaces the lines in memory with a real text source,
 * to mix good and broken lines in volume.
 */
#include "import_export/utilisateurs/ImportUtilisateurs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "import_export/moteur/ChampImportTelephone.h"
#include "import_export/moteur/ImportExportChampsStd.h"
#include "import_export/moteur/tests/EssaisMoteur.h"
#include "import_export/sources/ImportExportTxt.h"
#include "import_export/utilisateurs/tests/EssaisImportUtilisateurs.h"
#include "platform/rtl/Stream.h"

namespace orv {
namespace {

using Appels = std::vector<std::string>;

// A run of the import over lines of named columns, each column mapped to the field of that name.
struct Execution {
  // A line may have fewer values than there are columns: the missing ones are left out of the line
  // instead of being added as empty. With the columns CAS, Login, Nom and Prenom, {"cas-inconnu"}
  // carries a CAS and nothing else.
  Execution(TImportUtilisateurs& AImport, std::vector<String> AColonnes, std::vector<std::vector<String>> ALignes,
            bool ASimulation = false)
      : Corresp(true) {
    std::vector<essai::LigneEssai> lignes;
    for (const auto& valeurs : ALignes) {
      essai::LigneEssai ligne;
      for (size_t i = 0; i < AColonnes.size() && i < valeurs.size(); ++i)
        ligne.Valeurs.emplace_back(AColonnes[i], valeurs[i]);
      lignes.push_back(std::move(ligne));
    }
    for (const String& colonne : AColonnes) Corresp.Associer(colonne, AImport.ChercherChamp(colonne));
    Source = std::make_unique<essai::TSourceEssai>(std::move(lignes), nullptr);
    // Set at each run and before Importer, because tests reuse one import for a simulation and
    // then a real run.
    AImport.FEnSimulation = ASimulation;
    Importees = AImport.Importer(*Source, Corresp, Rapports.Handler());
    // The text is copied at once, so that a later run of the same import does not change what this
    // object holds.
    Rapport = UTF8Encode(AImport.GetTexteRapport());
  }
  // The reports of one code: their field's name (or "-") and their message or list.
  std::vector<std::string> De(TypeCodeValidationImportExport ACode) const {
    std::vector<std::string> lignes;
    for (const auto& s : Rapports.Signalements) {
      if (s.Code != ACode) continue;
      // The cast gives null when the sender is not a field, and the name becomes "-". Messages
      // about a whole line are written with "-" whoever sent them. A password advice on the first
      // line thus reads "Pwd 0: [...] [...]", and a refused line "- 1:" with nothing after the
      // colon.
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
  // ADMIN is an ordinary user and CHEF a super administrator, so a test can connect either one and
  // aim at either kind of target. The two CAS values let a line find its user without a login, and
  // allow a clash between users.
  ImportUtilisateurs() {
    Admin = Essai.Utilisateur(u"ADMIN", u"admin");
    Dupont = Essai.Utilisateur(u"DUPONT", u"jdupont");
    Chef = Essai.Utilisateur(u"CHEF", u"chef", {FU_UtilisateurBase, FU_SuperAdministrateur});
    Essai.Identifiant(Dupont, SI_Cas, u"cas-dupont");
    Essai.Identifiant(Chef, SI_Cas, u"cas-chef");
    Essai.Connecter(Admin);
  }
  // A reference to the live list, not a copy: it grows with each run, and a test that counts the
  // calls of a second run has to clear it first.
  const Appels& Enregistres() const { return Essai.Services->Appels; }

  essai::TBaseImportUTIEssai Essai;
  uint32_t Admin = 0, Dupont = 0, Chef = 0;
};

// Walks the tree of fields depth first, a parent before its sub-fields, so the list shows both the
// order of declaration and the nesting.
std::vector<std::string> NomsDesChamps(const TImportExport& AImport) {
  std::vector<std::string> noms;
  // Held in a std::function because the lambda calls itself, which it could not do through a
  // variable declared auto.
  std::function<void(const TChampImportExport&)> parcourir = [&](const TChampImportExport& AChamp) {
    noms.push_back(UTF8Encode(AChamp.FNom));
    for (const TChampImportExport* sous : AChamp.GetListeSousChamps()) parcourir(*sous);
  };
  for (int32_t i = 0; i < AImport.GetNombreChamps(); ++i) parcourir(*AImport.GetChamp(i));
  return noms;
}

TEST_F(ImportUtilisateurs, PasswordDeclaredOnlyWithTheRightsServiceAndTheRight) {
  // Flattened from the tree: Fixe is followed by its parts NumeroFixe and IndicFixe. IDetNOM comes
  // twice, as the group of alternatives and as the alternative inside it that joins Login and Nom.
  const std::vector<std::string> sansMotDePasse = {
      "IDetNOM", "CAS",        "ADFS",      "SAML",   "IDetNOM",    "Login",     "Nom",
      "IDLDAP",  "Civ",        "Prenom",    "NewCAS", "NewADFS",    "NewSAML",   "Mail",
      "Fixe",    "NumeroFixe", "IndicFixe", "Port",   "NumeroPort", "IndicPort", "Famille"};
  EXPECT_EQ(NomsDesChamps(*Essai.Import()), sansMotDePasse);
  EXPECT_TRUE(Essai.Import()->ChercherChamp(u"IDetNOM")->FEstObligatoire);

  struct Cas {
    bool AvecService, Droit, SuperAdministrateur, Pwd;
  };
  // Without the service there is no password field, even for a super administrator who has the
  // right. With it, either the right or being a super administrator is enough.
  for (const Cas c : {Cas{false, true, true, false}, Cas{true, false, false, false}, Cas{true, true, false, true},
                      Cas{true, false, true, true}}) {
    Essai.Connecter(c.SuperAdministrateur ? Chef : Admin);
    Ref<essai::TDroitsEssai> droits = Creer<essai::TDroitsEssai>(c.Droit);
    auto import = Essai.Import(c.AvecService ? Ref<IGestionDroitsFonctionnelsAdmin>(droits) : nullptr);
    auto* pwd = import->ChercherChamp(u"Pwd");
    // GetChamp counts the top-level fields without their sub-fields: from IDetNOM at 0 to NewSAML
    // at 6, which puts Pwd at 7 and Mail after it.
    EXPECT_EQ(pwd != nullptr, c.Pwd) << c.AvecService << c.Droit << c.SuperAdministrateur;
    // Declared after the new identifiers, before the e-mail.
    if (pwd) EXPECT_EQ(import->GetChamp(7), pwd);
    if (c.AvecService && !c.SuperAdministrateur) EXPECT_EQ(droits->Utilisateur, Admin);
  }
}

TEST(ImportUtilisateursPays, DefaultMobileCodeFollowsTheCountry) {
  // BELGIQUE is expected to give 33, the same code as FRANCE.
  for (const auto& [pays, indicatif] :
       {std::pair{FRANCE, u"33"}, std::pair{ITALIE, u"39"}, std::pair{ANGLETERRE, u"44"}, std::pair{BELGIQUE, u"33"}}) {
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
  // The functions of a new user reach the service as a set of flags, recorded as the decimal value
  // of its first byte. Building the expected text the same way avoids writing the number here.
  const std::string fonctions = std::to_string(TypeFonctionsUtilisateur{FU_UtilisateurBase}.Octets()[0]);
  EXPECT_EQ(Enregistres(),
            (Appels{"Creer |DURAND|Paul|jdupont|" + fonctions, "ModifierPrenom " + std::to_string(Dupont) + " Jean",
                    "Creer |DURAND|Paul|pdurand|" + fonctions}));
  // Five lines less the two refused. The line that changes nothing counts as imported, although it
  // makes no call. Refused lines are numbered from 1.
  EXPECT_EQ(run.Importees, 3);
  EXPECT_EQ(run.De(CVIE_LigneRefusee), (std::vector<std::string>{"- 1:", "- 2:"}));
  EXPECT_NE(run.Rapport.find("Un utilisateur a été ajouté"), std::string::npos) << run.Rapport;
  EXPECT_NE(run.Rapport.find("Un utilisateur a été modifié"), std::string::npos) << run.Rapport;
  EXPECT_NE(run.Rapport.find("2 lignes ont été ignorées"), std::string::npos) << run.Rapport;
}

TEST_F(ImportUtilisateurs, SimulationCallsNothingAndAdvisesOnPasswords) {
  // At least 8 characters and one digit: "abc" and "x" break both rules, while "abcdefgh1", with 9
  // characters and a digit, breaks neither.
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
  // The line matches DUPONT by login and surname, so the password was the one value left to send.
  // The first call is read only if the check fails, when the list has at least one element.
  EXPECT_TRUE(Enregistres().empty()) << Enregistres()[0];
}

TEST_F(ImportUtilisateurs, SimulationTellsWhatASuperAdministratorKeeps) {
  // The label has to be asked of the base, as the message quotes the user in that form. The
  // leading space comes from De, which puts one before each message.
  const String libelle = Essai.Base->GetTable<TXiUtilisateur>()->GetLibelleUtilisateur(Chef, 5);
  const std::string message = " La valeur actuelle n'est pas modifiable pour cet utilisateur (identifié en tant que " +
                              UTF8Encode(libelle) + ")";
  struct Cas {
    uint32_t Connecte;
    std::vector<std::string> Attendus;
  };
  // An administrator is told that all four values stay as they are. A super administrator may
  // change the CAS and the e-mail of another one or of itself, and is told about the first name
  // and password. The reports are expected in the order of the columns, not in that of the
  // declared fields, where NewCAS precedes Pwd.
  for (const Cas& c :
       {Cas{Admin, {"Prenom 0:" + message, "Pwd 0:" + message, "NewCAS 0:" + message, "Mail 0:" + message}},
        Cas{Chef, {"Prenom 0:" + message, "Pwd 0:" + message}}}) {
    Essai.Connecter(c.Connecte);
    auto import = Essai.Import(Creer<essai::TDroitsEssai>(true));
    const Execution run(*import, {u"Login", u"Nom", u"Prenom", u"Pwd", u"NewCAS", u"Mail"},
                        {{u"chef", u"CHEF", u"Autre", u"Secret123!", u"cas-x", u"chef@exemple.fr"}}, true);
    EXPECT_EQ(run.De(CVIE_ValeurChamp), c.Attendus);
    EXPECT_TRUE(Enregistres().empty());
  }
}

// Each case on a fresh base: DUPONT (CAS "cas-dupont"), the super administrator CHEF (CAS
// "cas-chef"), and the connected administrator ADMIN or CHEF.
TEST(ImportUtilisateursMiseAJour, OneCallPerChangedValueInOrder) {
  struct Cas {
    const char* Nom;
    bool ChefConnecte;
    std::vector<String> Colonnes;
    std::vector<String> Valeurs;
    // "D" and "C" stand for the numbers of DUPONT and CHEF.
    Appels Attendus;
    std::vector<std::string> DansRapport;
  };
  // Login is placed before Nom, yet the surname is expected to be sent first: the order of the
  // calls does not come from the order of the columns.
  const std::vector<String> tout = {u"CAS",    u"Login", u"Nom",        u"Civ",       u"Prenom",    u"NewADFS",
                                    u"IDLDAP", u"Mail",  u"NumeroFixe", u"IndicFixe", u"NumeroPort"};
  // No column gives a mobile code, but a changed mobile number is followed by a call with 33, the
  // default one. A CAS is replaced in two calls, clearing then setting. When the new CAS belongs
  // to somebody else neither call is made, so the old one stays. On a super administrator, an
  // administrator gets through with the mobile number alone.
  const Cas cas[] = {
      {"every value of a user, in order",
       false,
       tout,
       {u"cas-dupont", u"jean.dupont", u"Dupont-Durand", u"M.", u"Jean", u"adfs-d", u"ldap-d", u"jean@exemple.fr",
        u"0140000000", u"33", u"0612345678"},
       {"ModifierNom D Dupont-Durand", "ModifierLogin D jean.dupont", "ModifierCivilite D M.", "ModifierPrenom D Jean",
        "ModifierIdentifiantADFS D adfs-d", "ModifierIdentifiantLDAP D ldap-d", "ModifierEmail D jean@exemple.fr",
        "ModifierNumeroTelephoneFixe D 0140000000", "ModifierIndicatifTelephoneFixe D 33",
        "ModifierNumeroTelephonePortable D 0612345678", "ModifierIndicatifTelephonePortable D 33"},
       {"Un utilisateur a été modifié"}},
      {"names compared without case nor spaces",
       false,
       {u"CAS", u"Nom"},
       {u"cas-dupont", u" dupont "},
       {},
       {"Aucune nouvelle donnée n'a été importée"}},
      {"a new CAS replaces the old one",
       false,
       {u"CAS", u"NewCAS"},
       {u"cas-dupont", u"cas-neuf"},
       {"EffacerIdentifiantCASTableau D", "ModifierIdentifiantCAS D cas-neuf"},
       {"Un utilisateur a été modifié"}},
      {"a new CAS another user holds",
       false,
       {u"CAS", u"NewCAS"},
       {u"cas-dupont", u"cas-chef"},
       {},
       {"Une erreur en modification : Id CAS existe déjà"}},
      {"a super administrator changed by an administrator",
       false,
       {u"CAS", u"Login", u"Nom", u"Civ", u"Prenom", u"NewADFS", u"Mail", u"NumeroPort"},
       {u"cas-chef", u"autre", u"AUTRE", u"Mme", u"Anne", u"adfs-c", u"chef@exemple.fr", u"0612345678"},
       {"ModifierNumeroTelephonePortable C 0612345678", "ModifierIndicatifTelephonePortable C 33"},
       {"Un utilisateur a été modifié"}},
      {"a super administrator changed by a super administrator",
       true,
       {u"CAS", u"Login", u"Nom", u"Civ", u"Prenom", u"NewADFS", u"Mail"},
       {u"cas-chef", u"autre", u"AUTRE", u"Mme", u"Anne", u"adfs-c", u"chef@exemple.fr"},
       {"ModifierIdentifiantADFS C adfs-c", "ModifierEmail C chef@exemple.fr"},
       {"Un utilisateur a été modifié"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A base for each case: the changes, identifiers and recorded calls of one would otherwise
    // alter what the next expects.
    essai::TBaseImportUTIEssai essai;
    const uint32_t admin = essai.Utilisateur(u"ADMIN", u"admin");
    const uint32_t dupont = essai.Utilisateur(u"DUPONT", u"jdupont");
    const uint32_t chef = essai.Utilisateur(u"CHEF", u"chef", {FU_UtilisateurBase, FU_SuperAdministrateur});
    essai.Identifiant(dupont, SI_Cas, u"cas-dupont");
    essai.Identifiant(chef, SI_Cas, u"cas-chef");
    essai.Connecter(c.ChefConnecte ? chef : admin);
    auto import = essai.Import();
    const Execution run(*import, c.Colonnes, {c.Valeurs});
    Appels attendus;
    for (std::string appel : c.Attendus) {
      // The first match is the placeholder, since it comes right after the method: "ModifierNom D
      // Dupont-Durand" becomes "ModifierNom", the number of DUPONT, then "Dupont-Durand"
      // untouched. An expected call holds one of the two letters, and its value must not start
      // with the other one in capitals, or it would be replaced too.
      const size_t d = appel.find(" D"), p = appel.find(" C");
      if (d != std::string::npos) appel.replace(d, 2, " " + std::to_string(dupont));
      if (p != std::string::npos) appel.replace(p, 2, " " + std::to_string(chef));
      attendus.push_back(appel);
    }
    EXPECT_EQ(essai.Services->Appels, attendus);
    // The line counts as imported even when nothing changed or when its new CAS was rejected.
    EXPECT_EQ(run.Importees, 1);
    for (const std::string& texte : c.DansRapport) EXPECT_NE(run.Rapport.find(texte), std::string::npos) << run.Rapport;
    // The report speaks of a modified user exactly when calls are expected. The text of the CAS
    // error contains "modification", which this search does not match.
    EXPECT_EQ(run.Rapport.find("modifié") != std::string::npos, !attendus.empty()) << run.Rapport;
  }
}

TEST_F(ImportUtilisateurs, FamiliesAndSubFamiliesCreatedWhenMissing) {
  // The kind of family is recorded as the first byte of its set, as with the functions of a user.
  const std::string genres = std::to_string(TypeGenresFamillesBU{GFBU_Utilisateur}.Octets()[0]);
  auto import = Essai.Import();
  import->FRattacherUtilisateursAuxRubriques = true;
  // A value without angle brackets names a sub-family, and it goes under a family called "A
  // renommer". The family is created first, then the sub-family, then the relation that attaches
  // the user.
  const Execution run(*import, {u"Login", u"Nom", u"Famille"}, {{u"jdupont", u"DUPONT", u"Seconde A"}});
  ASSERT_EQ(Enregistres().size(), 3u);
  EXPECT_EQ(Enregistres()[0], "Famille.Creer A renommer |" + genres);
  // Only the start is compared: the rest of the call is left out of the check.
  EXPECT_EQ(Enregistres()[1].rfind("SousFamille.Creer Seconde A|", 0), 0u) << Enregistres()[1];
  EXPECT_EQ(Enregistres()[2].rfind("Relation.Creer 0|" + std::to_string(Dupont) + "|", 0), 0u) << Enregistres()[2];
  EXPECT_NE(run.Rapport.find("Une famille a été ajouté"), std::string::npos) << run.Rapport;
  EXPECT_NE(run.Rapport.find("Une rubrique a été ajouté"), std::string::npos) << run.Rapport;
  EXPECT_NE(run.Rapport.find("Un utilisateur a été modifié"), std::string::npos) << run.Rapport;

  // Names cut to 30; without attach, no relation; an existing family is not created again.
  Essai.Services->Appels.clear();
  import->FRattacherUtilisateursAuxRubriques = false;
  // Five characters over the 30 kept. In "<family>sub-family" the text between the brackets names
  // the family and the rest the sub-family.
  const String longue(35, u'F');
  const Execution sans(*import, {u"Login", u"Nom", u"Famille"},
                       {{u"jdupont", u"DUPONT", u"<" + longue + u">Option"}, {u"jdupont", u"DUPONT", u"Seconde B"}});
  // Two lines but three calls: "Seconde B" goes under "A renommer", which the first run created,
  // so only its sub-family is new.
  ASSERT_EQ(Enregistres().size(), 3u);
  EXPECT_EQ(Enregistres()[0], "Famille.Creer " + std::string(30, 'F') + "|" + genres);
  EXPECT_EQ(Enregistres()[1].rfind("SousFamille.Creer Option|", 0), 0u) << Enregistres()[1];
  EXPECT_EQ(Enregistres()[2].rfind("SousFamille.Creer Seconde B|", 0), 0u) << Enregistres()[2];
  EXPECT_NE(sans.Rapport.find("Une famille a été ajouté"), std::string::npos) << sans.Rapport;
  EXPECT_NE(sans.Rapport.find("2 rubriques ont été ajouté"), std::string::npos) << sans.Rapport;
}

TEST_F(ImportUtilisateurs, RefusedCallsLeaveTheOtherValuesAndAreReported) {
  // Refuses lists the methods the service turns down. Echecs counts the values lost, and Modifie
  // tells whether the report still speaks of a modified user, which takes at least one accepted
  // value.
  struct Cas {
    std::set<std::string> Refuses;
    const char16_t* Civilite;
    int32_t Echecs;
    bool Modifie;
  };
  for (const Cas& c :
       {Cas{{"ModifierPrenom"}, u"M.", 1, true}, Cas{{"ModifierPrenom", "ModifierCivilite"}, u"Mme", 2, false}}) {
    // Both cases share the base of the fixture, so the calls are cleared between them. The second
    // one brings "Mme" so that the civility is a change whatever the first case left behind.
    Essai.Services->Appels.clear();
    Essai.Services->Refuser = c.Refuses;
    auto import = Essai.Import();
    const Execution run(*import, {u"CAS", u"Civ", u"Prenom"}, {{u"cas-dupont", c.Civilite, u"Jean"}});
    // A refused call is recorded as well: the list shows what was attempted, and that a refusal of
    // the civility does not hold back the first name.
    EXPECT_EQ(Enregistres(), (Appels{"ModifierCivilite " + std::to_string(Dupont) + " " + UTF8Encode(c.Civilite),
                                     "ModifierPrenom " + std::to_string(Dupont) + " Jean"}));
    EXPECT_EQ(import->FNbValeursEnEchec, c.Echecs);
    EXPECT_EQ(run.Rapport.find("Un utilisateur a été modifié") != std::string::npos, c.Modifie) << run.Rapport;
    EXPECT_NE(run.Rapport.find("Une ligne n'a pas été traitée correctement"), std::string::npos) << run.Rapport;
    // The values lost are gathered in a single message for the line, in the order they were tried.
    const std::string champs = c.Echecs == 1 ? "Prenom" : "Civ, Prenom";
    EXPECT_EQ(run.De(CVIE_MessagesLigne), std::vector<std::string>{"- 0: [Valeurs non enregistrées : " + champs + "]"});
  }
}

// A text file of 300 users of which some lines are broken: in each ten, one misses its columns,
// one has an address far above its limit (cut), one an invalid mobile number (its letters
// removed); one line is longer than a text source reads.
TEST_F(ImportUtilisateurs, TextFileWithBrokenLinesImportsTheGoodOnes) {
  std::string texte = "Login;Nom;Prenom;Portable;Mail\r\n";
  for (int i = 0; i < 300; ++i) {
    const std::string n = std::to_string(i);
    const std::string debut = "login" + n + ";NOM" + n + ";Prénom;";
    if (i % 10 == 5)
      texte += "seul" + n + "\r\n";
    else if (i % 10 == 6)
      texte += debut + ";" + std::string(5000, 'a') + "@exemple.fr\r\n";
    else if (i % 10 == 7)
      texte += debut + "06-AB-12;\r\n";
    else if (i == 148)
      texte += debut + ";" + std::string(1100000, 'b') + "\r\n";
    else
      texte += debut + "06123456" + std::to_string(10 + i % 90) + ";\r\n";
  }
  TMemoryStream flux;
  flux.WriteBuffer(texte.data(), static_cast<int64_t>(texte.size()));
  // Writing leaves the position at the end of the stream, where the source would find nothing to
  // read.
  flux.SetPosition(0);
  TSourceImportTxt source(flux, u';', 1, nullptr, nullptr);
  std::unique_ptr<TCorrespondanceImport> corresp;
  source.InitialiserCorrespondance(corresp);
  auto import = Essai.Import();
  const char16_t* champs[] = {u"Login", u"Nom", u"Prenom", u"NumeroPort", u"Mail"};
  // Columns are matched by position, since the headings are not all field names: "Portable" feeds
  // NumeroPort.
  for (int32_t i = 0; i < 5; ++i) corresp->Associer(source.GetChampSource(i), import->ChercherChamp(champs[i]));
  essai::Enregistreur rapports;
  const int32_t importees = import->Importer(source, *corresp, rapports.Handler());
  const std::string rapport = UTF8Encode(import->GetTexteRapport());

  // The space added after the name makes the whole method match, not just the beginning of a
  // longer one.
  const auto nombre = [&](const std::string& AMethode) {
    return std::count_if(Enregistres().begin(), Enregistres().end(),
                         [&](const std::string& AAppel) { return AAppel.rfind(AMethode + " ", 0) == 0; });
  };
  // Of 300 lines, 30 miss their columns and 1 is too long to be read, which leaves 269.
  EXPECT_EQ(importees, 269);
  EXPECT_EQ(nombre("Creer"), 269);
  // The good numbers and the corrected ones are sent; the addresses cut to 100 characters.
  EXPECT_EQ(nombre("ModifierNumeroTelephonePortable"), 239);
  // Just the 30 lines with an oversized address have one at all; the other lines that create a
  // user leave it empty. Those same 30 have no mobile number, hence 239 numbers out of 269 users.
  EXPECT_EQ(nombre("ModifierEmail"), 30);
  // The address is the last word of the call, so its length is counted from the last space.
  for (const std::string& appel : Enregistres())
    if (appel.rfind("ModifierEmail ", 0) == 0) EXPECT_EQ(appel.size() - appel.rfind(' ') - 1, 100u);
  const auto lue = std::find_if(rapports.Signalements.begin(), rapports.Signalements.end(),
                                [](const essai::Signalement& AS) { return AS.Code == CVIE_ErreurLectureLigne; });
  // Stops the test here if no reading error was reported, because the iterator is dereferenced
  // next.
  ASSERT_NE(lue, rapports.Signalements.end());
  // The long line was written with i at 148, so it is the 149th user, counted from 1 and without
  // the heading.
  EXPECT_EQ(lue->Ligne, 149);
  EXPECT_NE(rapport.find("269 utilisateurs ont été ajoutés"), std::string::npos) << rapport;
  EXPECT_NE(rapport.find("31 lignes ont été ignorées"), std::string::npos) << rapport;
}

}  // namespace
}  // namespace orv
