/*
 * Checks where an execution context takes its identifier from, then the small identity, session
 * and column helpers that go with it. The creation tests pass through the process-wide command
 * line: they set the arguments first, call CreerContexteExecution, and read the result from the
 * context it returns. An explicit text comes before the switch named by the first parameter, and
 * the default identifier comes last, if the caller allows it. The other tests build their objects
 * directly and need no arguments.
 */
#include "system/environnement/ContexteExecution.h"

#include <gtest/gtest.h>

#include "foundation/text/LigneDeCommande.h"
#include "system/environnement/Chaines_Application.h"
#include "tests/support/AttendreException.h"

namespace orv {

namespace {

class ContexteExecutionTest : public testing::Test {
protected:
  // The arguments are static state, so a "-serveur S1" left behind would reach the next test run
  // in the same process.
  void TearDown() override { TLigneDeCommande::DefinirArguments({u"/opt/kerbel/app_tests"}); }
};

TEST_F(ContexteExecutionTest, IdentifierSources) {
  TLigneDeCommande::DefinirArguments({u"/opt/kerbel/app_tests", u"-serveur", u"S1"});
  // The text passed by the caller wins: "TEXTE" is kept although the command line offers "S1".
  EXPECT_EQ(CreerContexteExecution(u"serveur", 0, u"TEXTE", false, false)->GetIdentifiant(), u"TEXTE");
  auto contexte = CreerContexteExecution(u"serveur", kGenreContextePlanning, u"", false, false);
  EXPECT_EQ(contexte->GetIdentifiant(), u"S1");
  EXPECT_EQ(contexte->GetGenre(), kGenreContextePlanning);
  contexte->SetComplement(u"libre");
  EXPECT_EQ(contexte->GetComplement(), u"libre");

  // A switch without a value counts as absent.
  TLigneDeCommande::DefinirArguments({u"/opt/kerbel/app_tests", u"-serveur", u"-autre"});
  // The last parameter turns a missing identifier into a null reference; with both flags false the
  // same call raises instead.
  EXPECT_FALSE(CreerContexteExecution(u"serveur", 0, u"", false, true));
  test::AttendreException([] { CreerContexteExecution(u"serveur", 0, u"", false, false); },
                          RS_LanceeSansParametresExecution);
  const String parDefaut = CreerContexteExecution(u"serveur", 0, u"", true, false)->GetIdentifiant();
  EXPECT_EQ(parDefaut, IdentifiantContexteParDefaut());
}

TEST_F(ContexteExecutionTest, DefaultIdentifierIgnoresCase) {
  const String a = IdentifiantContexteParDefaut(u"/opt/Kerbel/Serveur.exe");
  // 32 hexadecimal digits, 4 hyphens and 2 braces make 38 characters.
  EXPECT_EQ(a.size(), 38u);
  EXPECT_EQ(a.front(), u'{');
  EXPECT_EQ(a, IdentifiantContexteParDefaut(u"/OPT/KERBEL/serveur.EXE"));
  EXPECT_NE(a, IdentifiantContexteParDefaut(u"/opt/Kerbel/Serveur2.exe"));
  // The MD5 of "/OPT/X" read as a GUID with little-endian fields.
  EXPECT_EQ(IdentifiantContexteParDefaut(u"/opt/x"), u"{C8FD8794-BB90-2863-1C10-0DE2B4A8070E}");
}

TEST_F(ContexteExecutionTest, AdministratorIdentity) {
  TQuiAdminServeur admin(42);
  EXPECT_EQ(admin.GetNumero(), 42);
  EXPECT_EQ(admin.GetIndiceArticle(), 0);
  EXPECT_EQ(admin.GetCodeProfil(), 255);
  EXPECT_EQ(admin.GetLibelle(5), u"Admin");
  EXPECT_TRUE(admin.GetLogin().MemeValeurQue(TypeLoginOffusque::Create(u"")));
  EXPECT_TRUE(admin.GetMotDePasse().MemeValeurQue(TypeMotDePasseOffusque::Create(u"")));
  EXPECT_EQ(admin.GetTexteAnnexe(), u"");
  EXPECT_FALSE(admin.GetIndicateur());
  EXPECT_EQ(TQuiAdminServeur::EstQuiAdminServeur(&admin), &admin);
  // Null is accepted and comes back as null, so callers need no test of their own beforehand.
  EXPECT_EQ(TQuiAdminServeur::EstQuiAdminServeur(nullptr), nullptr);
}

TEST_F(ContexteExecutionTest, SessionInformation) {
  auto session = Creer<TInformationsSessionClientExecutable>(true, PKB_OV, GAI_Client, TypeVersion{2026, 1}, uint8_t{3},
                                                             u"localhost");
  EXPECT_FALSE(session->EstIdentifie());
  const Guid id = Guid::Litteral("{0E6D94A2-3F1B-47C8-A5E9-82B4C7D1603F}");
  session->SetIdentifiant(id);
  EXPECT_TRUE(session->EstIdentifie());
  EXPECT_EQ(session->GetIdentifiant(), id);
  EXPECT_EQ(session->GetPoste(), u"localhost");
}

TEST_F(ContexteExecutionTest, ConnectedUserColumns) {
  EXPECT_EQ(ColonneUtilisateurConnecteDepuisNom(u"TCUC_Appli"), TCUC_Appli);
  // The short title is not a column name: "Appli" without its prefix falls back to TCUC_Poste and
  // raises nothing.
  EXPECT_EQ(ColonneUtilisateurConnecteDepuisNom(u"Appli"), TCUC_Poste);
  EXPECT_EQ(NomColonneUtilisateurConnecte(TCUC_DureeCnx), u"TCUC_DureeCnx");
  EXPECT_EQ(TitreCourtColonneUtilisateurConnecte(TCUC_Appli), u"Appli.");
  EXPECT_EQ(TitreLongColonneUtilisateurConnecte(TCUC_Appli), u"Application connectée");
  EXPECT_EQ(TitreLongColonneUtilisateurConnecte(TCUC_EtatCnx), u"État");
  EXPECT_EQ(LargeurColonneUtilisateurConnecte(TCUC_Base), 170);
  // A value outside the table must not index it: the title is then empty and the width is 80.
  const auto horsTable = static_cast<TypeColonneUtilisateurConnecte>(9);
  EXPECT_EQ(TitreCourtColonneUtilisateurConnecte(horsTable), u"");
  EXPECT_EQ(LargeurColonneUtilisateurConnecte(horsTable), 80);
}

}  // namespace

}  // namespace orv
