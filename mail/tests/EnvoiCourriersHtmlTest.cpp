// Batches of HTML mails: the names given to their mails, the order of the checks before a batch is
// sent (once only), sessions against the aiosmtpd peer, the test mail of the SMTP settings, and the
// wait for a server's own test mail.
#include "mail/EnvoiCourriersHtml.h"

#include <gtest/gtest.h>

#include "comm/channels/IdentiteMachine.h"
#include "foundation/object/AttenteBloquante.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/object/ServiceCurseur.h"
#include "mail/Chaines_Messagerie.h"
#include "mail/smtp/MethodeSmtp.h"
#include "mail/tests/SessionSmtpEssai.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "system/environnement/InformationApplication.h"
#include "tests/support/AttendreException.h"
#include "tests/support/Fichiers.h"

namespace orv {
namespace {

TEST(EnvoiCourriersHtml, NamesGivenToTheMails) {
  // The suffix is a dot, the product name with its spaces turned into underscores, an at sign and
  // the machine name. A character outside ASCII in the machine name gives one question mark, so
  // pösté becomes p?st?; the emoji of the last case takes two UTF-16 units and still gives a
  // single mark.
  const struct {
    StringView Produit, Machine, Suffixe;
  } cas[] = {
      {u"Orvalis Console Kerbel", u"poste.ecole.fr", u".Orvalis_Console_Kerbel@poste.ecole.fr"},
      {u"Orvalis", u"pösté.école", u".Orvalis@p?st?.?cole"},
      {u"Orvalis", u"p\U0001F600", u".Orvalis@p?"},
  };
  for (const auto& c : cas) EXPECT_EQ(TEnvoiCourriersHtml::SuffixeMessageId(c.Produit, c.Machine), c.Suffixe);

  TEnvoiCourriersHtml envoi(u"Orvalis Console", u"Orvalis 2026", false);
  const String stamp = envoi.PartieVariable();
  ASSERT_EQ(stamp.size(), 17u);
  // The stamp is 17 digits and nothing else. The two mails share it and differ by the index
  // appended to it, 0 then 1.
  EXPECT_EQ(stamp.find_first_not_of(u"0123456789"), String::npos);
  TCourrierHtml& premier = envoi.AjouterCourrierHtml();
  // The reference to the first mail is still read after the second is added, so adding a mail must
  // not move those already in the batch.
  TCourrierHtml& second = envoi.AjouterCourrierHtml();
  // The suffix depends on the machine that runs the test, so it is computed with the function
  // checked above instead of being written out.
  const String suffixe = TEnvoiCourriersHtml::SuffixeMessageId(u"Orvalis Console", NomCompletMachine());
  EXPECT_EQ(premier.Identifiant(), stamp + u"0" + suffixe);
  EXPECT_EQ(second.Identifiant(), stamp + u"1" + suffixe);
  EXPECT_EQ(premier.Separateur(), u"NouvelleSection" + stamp + u"0");
  EXPECT_EQ(second.Separateur(), u"NouvelleSection" + stamp + u"1");
  EXPECT_EQ(second.NomMailer(), u"Orvalis 2026");
  EXPECT_EQ(envoi.GetNombreCourriersHtml(), 2);
  EXPECT_EQ(TEnvoiCourriersHtml(u"Orvalis Console", u"", false).NomMailer(), u"Orvalis Console");
}

// What the batch asked of the method, the converter and the guard.
struct JournalEnvoiCourriersHtml {
  // Counts the calls that reached the method, so 0 shows that the batch stopped before sending.
  int Envois = 0;
  // Size of the last list given to the method; a later call overwrites it.
  size_t CourriersEnvoyes = 0;
  // One entry per SetCourriers call, in order, which tells a list handed over once from a list
  // handed over and then withdrawn.
  std::vector<size_t> CourriersProtection;
};

// Stands in for a real sending method: it contacts nobody, notes the call in the journal and at
// once answers with a result that is not an error. Whether its settings count as complete is
// chosen at construction.
class TMethodeEnvoiCourriersHtmlEssai : public TObjetInterfacable, public IMethodeEnvoiEMail {
  ORV_CLASSE(TMethodeEnvoiCourriersHtmlEssai, TObjetInterfacable, IMethodeEnvoiEMail)
public:
  // The journal is kept by reference and must outlive the method. The tests declare it before the
  // batch, which is therefore destroyed first.
  TMethodeEnvoiCourriersHtmlEssai(JournalEnvoiCourriersHtml& AJournal, bool AComplets)
      : TObjetInterfacable(true), FJournal(AJournal), FComplets(AComplets) {}
  void EnvoyerCourriers(Ref<IResultat>& AResultat, const TypeCourriersSmtp& ACourriers, const Ref<ICallbackEMail>&,
                        bool) override {
    ++FJournal.Envois;
    FJournal.CourriersEnvoyes = ACourriers.size();
    AResultat = Ref<IResultat>(Creer<TResultat>(true)->CommeIResultat());
  }
  TypeNomEtAdresseEMail GetExpediteurImpose() override { return {}; }
  bool ParametresComplets() override { return FComplets; }
  void DemanderInterruption(StringView) override {}
  void SetProgression(const Ref<IProgression>&) override {}
  void SetTraceur(TCustomTraceur*) override {}

private:
  JournalEnvoiCourriersHtml& FJournal;
  bool FComplets;
};

class TConvertisseurEnvoiCourriersHtmlEssai : public TObjetInterfacable, public IConvertisseurEMail {
  ORV_CLASSE(TConvertisseurEnvoiCourriersHtmlEssai, TObjetInterfacable, IConvertisseurEMail)
public:
  TConvertisseurEnvoiCourriersHtmlEssai() : TObjetInterfacable(true) {}
  // Returns as many default mails as it was given, whatever they contain, so the count noted by
  // the method is the number of mails in the batch.
  TypeCourriersSmtp Convertir(std::span<TCourrierHtml* const> ACourriers, const TypeNomEtAdresseEMail&) override {
    return TypeCourriersSmtp(ACourriers.size());
  }
};

class TProtectionEnvoiCourriersHtmlEssai : public TObjetInterfacable, public IProtectionEnvoi {
  ORV_CLASSE(TProtectionEnvoiCourriersHtmlEssai, TObjetInterfacable, IProtectionEnvoi)
public:
  TProtectionEnvoiCourriersHtmlEssai(JournalEnvoiCourriersHtml& AJournal, bool AAutorise)
      : TObjetInterfacable(true), FJournal(AJournal), FAutorise(AAutorise) {}
  bool AutoriserEnvoi() override { return FAutorise; }
  // Notes only the number of mails, an empty list included, and keeps none of the pointers.
  void SetCourriers(std::span<TCourrierHtml* const> ACourriers) override {
    FJournal.CourriersProtection.push_back(ACourriers.size());
  }

private:
  JournalEnvoiCourriersHtml& FJournal;
  bool FAutorise;
};

// AProtection has three meanings: a negative value leaves the settings without a guard, 0 gives a
// guard that refuses, a positive value one that allows. New fakes are created at each call but
// they write to the caller's journal, so the sends of successive calls add up there.
TypeParametresEmail ParametresEnvoiCourriersHtml(JournalEnvoiCourriersHtml& AJournal, bool AComplets,
                                                 int AProtection = -1) {
  TypeParametresEmail parametres;
  parametres.MethodeEnvoiEMail =
      Ref<IMethodeEnvoiEMail>(Creer<TMethodeEnvoiCourriersHtmlEssai>(AJournal, AComplets).get());
  parametres.ConvertisseurEMail = Ref<IConvertisseurEMail>(Creer<TConvertisseurEnvoiCourriersHtmlEssai>().get());
  if (AProtection >= 0)
    parametres.ProtectionEnvoi =
        Ref<IProtectionEnvoi>(Creer<TProtectionEnvoiCourriersHtmlEssai>(AJournal, AProtection != 0).get());
  return parametres;
}

// A batch that cannot be sent answers with an error result, while a spent batch throws. The parts
// have their own journal and batch, since both keep state from one call to the next.
TEST(EnvoiCourriersHtml, ChecksBeforeSendingAndOnceOnly) {
  {
    // Incomplete settings: the batch may be sent again.
    JournalEnvoiCourriersHtml journal;
    TEnvoiCourriersHtml envoi(u"Orvalis", u"", false);
    envoi.AjouterCourrierHtml();
    Ref<IResultat> resultat;
    // The method answers that its settings are incomplete, so it is not asked to send: the mail
    // stays in the batch for the next call.
    envoi.EnvoyerTout(resultat, ParametresEnvoiCourriersHtml(journal, false), false, nullptr, false, nullptr);
    ASSERT_TRUE(resultat && resultat->EstErreur());
    EXPECT_EQ(resultat->GetMessage(), RS_ParametresEnvoiEMailsIncomplets);
    envoi.EnvoyerTout(resultat, ParametresEnvoiCourriersHtml(journal, true), false, nullptr, false, nullptr);
    // One send after two calls, so the first call did not reach the method. The successful one
    // also emptied the batch.
    EXPECT_EQ(journal.Envois, 1);
    EXPECT_EQ(journal.CourriersEnvoyes, 1u);
    EXPECT_EQ(envoi.GetNombreCourriersHtml(), 0);
    // The batch is empty by now, yet the answer is the exception and not the empty-batch result:
    // the once-only check comes before the count of mails.
    test::AttendreException(
        [&] {
          envoi.EnvoyerTout(resultat, ParametresEnvoiCourriersHtml(journal, true), false, nullptr, false, nullptr);
        },
        RS_ErreurInterneReentrance);
  }
  {
    // An empty batch: nothing sent, and the batch is spent.
    JournalEnvoiCourriersHtml journal;
    TEnvoiCourriersHtml envoi(u"Orvalis", u"", false);
    Ref<IResultat> resultat;
    // The settings are complete here, so the missing mails alone stop the call. Unlike incomplete
    // settings, this outcome uses up the batch.
    envoi.EnvoyerTout(resultat, ParametresEnvoiCourriersHtml(journal, true), false, nullptr, false, nullptr);
    ASSERT_TRUE(resultat && resultat->EstErreur());
    EXPECT_EQ(resultat->GetMessage(), RS_AucunCourrierAEnvoyer);
    EXPECT_EQ(journal.Envois, 0);
    test::AttendreException(
        [&] {
          // The third argument is now true, which makes a fresh empty batch test the connection; a
          // spent one throws all the same.
          envoi.EnvoyerTout(resultat, ParametresEnvoiCourriersHtml(journal, true), true, nullptr, false, nullptr);
        },
        RS_ErreurInterneReentrance);
  }
  for (const bool autorise : {false, true}) {
    JournalEnvoiCourriersHtml journal;
    TEnvoiCourriersHtml envoi(u"Orvalis", u"", false);
    envoi.AjouterCourrierHtml();
    envoi.AjouterCourrierHtml();
    Ref<IResultat> resultat;
    envoi.EnvoyerTout(resultat, ParametresEnvoiCourriersHtml(journal, true, autorise ? 1 : 0), false, nullptr, false,
                      nullptr);
    // The guard receives the two mails first and an empty list afterwards, whether it allowed the
    // send or not, so it is not left holding pointers to mails that the batch may destroy.
    EXPECT_EQ(journal.CourriersProtection, (std::vector<size_t>{2, 0}));
    EXPECT_EQ(journal.Envois, autorise ? 1 : 0);
    // A refusal leaves both mails in the batch; a send removes them.
    EXPECT_EQ(envoi.GetNombreCourriersHtml(), autorise ? 0 : 2);
    ASSERT_TRUE(resultat);
    EXPECT_EQ(resultat->EstErreur(), !autorise);
    if (!autorise) {
      EXPECT_EQ(resultat->GetMessage(), RS_EnvoiHorsKerbelAnnule);
    }
  }
}

// ---------------------------------------------------------------------------------------------

Ref<IGestionnaireMethodeEnvoiEMail> GestionnaireEnvoiCourriersHtml() {
  // Builds the real chain, with the standard converter and the SMTP method, for the sessions
  // against the peer.
  Ref<IGestionnaireMethodeEnvoiEMail> gestionnaire = Creer<TGestionnaireMethodeEnvoiEMail>(
      Ref<IInstanciateurConvertisseurEMail>(Creer<TInstanciateurConvertisseurStandard>(true).get()), nullptr);
  // The tests read the result and the peer's journal right after the call, with no wait of their
  // own, hence the blocking wait given to the asynchronous method.
  gestionnaire->AjouterConstructeur(Ref<IConstructeurMethodeEnvoiEMail>(
      Creer<TConstructeurMethodeSmtpAsync>(Ref<IAttente>(Creer<TAttenteBloquante>(true).get())).get()));
  return gestionnaire;
}

// Settings for a peer on the given port, with a single sender account, at index 0. The tests then
// change one field to obtain their case.
TypeParametresSmtp ParametresSmtpEnvoiCourriersHtml(uint16_t APort) {
  TypeParametresSmtp parametres;
  parametres.ConfigSmtp = ConfigClientSmtpEssai(APort);
  TypeInfoExpediteurSmtp info;
  info.NomEtAdresse = TypeNomEtAdresseEMail::Create(u"Secrétariat", u"secretariat@ecole.test");
  parametres.ComptesExpediteur.AjouterInfoExpediteur(info);
  return parametres;
}

bool JournalContientEnvoiCourriersHtml(const std::vector<std::string>& AJournal, const std::string& ADebut) {
  // rfind from position 0 can match only at the start of the line, so the same text further along
  // does not count.
  for (const std::string& ligne : AJournal)
    if (ligne.rfind(ADebut, 0) == 0) return true;
  return false;
}

// The same empty batch is sent twice, each time with a new peer and a new batch. Only the flag
// differs, so it alone decides between an error without any connection and a successful connection
// test.
TEST(EnvoiCourriersHtmlPair, EmptyBatchTestsTheConnectionOnlyWhenAsked) {
  for (const bool pourTest : {false, true}) {
    PairSmtpClientSmtpEssai pair("envoi");
    ASSERT_NE(pair.Port(), 0);
    TypeParametresSmtp parametres = ParametresSmtpEnvoiCourriersHtml(pair.Port());
    parametres.ComptesExpediteur.InfoExpediteurs[0].Confirmes = true;
    auto gestionnaire = GestionnaireEnvoiCourriersHtml();
    TypeParametresEmail email;
    email.MethodeEnvoiEMail = gestionnaire->GetMethodeEnvoiEMail(parametres);
    email.ConvertisseurEMail = gestionnaire->GetConvertisseurEMail(parametres);
    TEnvoiCourriersHtml envoi(u"Orvalis", u"", false);
    Ref<IResultat> resultat;
    envoi.EnvoyerTout(resultat, email, pourTest, nullptr, false, nullptr);
    const std::vector<std::string> journal = pair.Journal();
    ASSERT_TRUE(resultat);
    EXPECT_EQ(resultat->EstErreur(), !pourTest) << UTF8Encode(resultat->GetMessage());
    // EHLO in the journal shows that a connection was really used. When the flag is false, the
    // refusal comes before the client has said anything to the server.
    EXPECT_EQ(JournalContientEnvoiCourriersHtml(journal, "C EHLO"), pourTest);
    EXPECT_FALSE(JournalContientEnvoiCourriersHtml(journal, "C MAIL"));
  }
}

TEST(EnvoiCourriersHtmlPair, TestOfTheSettings) {
  PairSmtpClientSmtpEssai pair("envoi");
  ASSERT_NE(pair.Port(), 0);
  auto information = Ref<IInformationApplication>(
      Creer<TInformationApplication>(true, GetCodeProduit(PKB_OV), PKB_OV, GAI_AdminServeurDonnees,
                                     TypeVersion{2026, 4, 6, 0}, uint8_t{1}, FRANCE, uint8_t{0}));
  TTestParametresSMTP testeur(information);
  // The tester takes its manager and settings from these fields, so both are filled in before
  // Tester is called.
  testeur.FGestionnaireMethodeEnvoiEMail = GestionnaireEnvoiCourriersHtml();

  // Incomplete: no server. An error result, never an exception.
  testeur.FParametresSmtp = ParametresSmtpEnvoiCourriersHtml(pair.Port());
  // Clearing the server name is enough to make the settings incomplete; the sender and the port
  // stay valid.
  testeur.FParametresSmtp.ConfigSmtp.NomServeur.clear();
  Ref<IResultat> resultat;
  testeur.Tester(resultat);
  ASSERT_TRUE(resultat && resultat->EstErreur());
  EXPECT_EQ(resultat->GetMessage(), RS_ParametresEnvoiEMailsIncomplets);

  testeur.FParametresSmtp = ParametresSmtpEnvoiCourriersHtml(pair.Port());
  // The error of the first call is dropped, so the assertion after the next one can pass only if
  // Tester has set a result itself.
  resultat = nullptr;
  testeur.Tester(resultat);
  const std::vector<std::string> journal = pair.Journal();
  ASSERT_TRUE(resultat);
  EXPECT_FALSE(resultat->EstErreur()) << UTF8Encode(resultat->GetMessage());
  // The test mail goes to the address of the sender account itself, the only one the settings
  // contain.
  EXPECT_TRUE(JournalContientEnvoiCourriersHtml(journal, "C RCPT TO: <secretariat@ecole.test>"))
      << testing::PrintToString(journal);
  std::string courrier;
  // A "D " line holds the data of a mail in hexadecimal. The text is cleared at each such line, so
  // the last mail received is the one kept.
  for (const std::string& ligne : journal)
    if (ligne.rfind("D ", 0) == 0) {
      courrier.clear();
      // Starts at 2 to skip the "D " prefix and reads two digits per octet: "D 6162" gives a, then
      // b. The bound leaves out an odd last digit.
      for (size_t i = 2; i + 1 < ligne.size(); i += 2)
        courrier += static_cast<char>(std::stoi(ligne.substr(i, 2), nullptr, 16));
    }
  // The subject names the client machine, poste.test, and the product with its year.
  const String objet = Format(RS_ObjetTestEnvoiEMail, {String(u"poste.test"), information->GetNomProduitEtMillesime()});
  const std::string corps = UTF8Encode(Format(kModeleCourrierTestSmtp, {objet, RS_TexteTestEnvoiEMail}));
  // The blank line in front of the body ties the match to the end of the headers, so the subject
  // found here is the one repeated in the body.
  EXPECT_NE(courrier.find("\r\n\r\n" + corps), std::string::npos) << courrier;
}

// ---------------------------------------------------------------------------------------------

uint64_t GTickEnvoiCourriersHtml = 1000000;
// A plain function reading a global, because the clock source is installed as a function pointer.
// The value only grows, even from one round of the test to the next.
uint64_t TickEnvoiCourriersHtml() { return GTickEnvoiCourriersHtml; }

// Asks the condition until it answers, moving the clock or asking for the stop.
class TAttenteEnvoiCourriersHtmlEssai : public TObjetInterfacable, public IAttente {
  ORV_CLASSE(TAttenteEnvoiCourriersHtmlEssai, TObjetInterfacable, IAttente, IReveilThread)
public:
  TAttenteEnvoiCourriersHtmlEssai(bool AArret) : TObjetInterfacable(true), FArret(AArret) {}
  void Reveiller() override {}
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
  // The first question is asked without a stop request. In stop mode the second one carries it;
  // otherwise the clock moves on by a minute per round until the condition gives up. After 11
  // rounds without an answer FAIL records the failure and returns, which keeps the test from
  // looping forever.
  void Attendre(const Ref<IConditionFinDAttente>& ACondition, int64_t) override {
    for (int tour = 0; !ACondition->EstAtteinte(FArret && tour > 0, false); ++tour) {
      if (tour > 10) FAIL() << "the wait does not end";
      GTickEnvoiCourriersHtml += 60000;
    }
  }
  bool EstEnAttente() override { return false; }
  Ref<IInterface> DebutAttente() override { return nullptr; }
  void FinAttente(const Ref<IInterface>&) override {}

private:
  bool FArret;
};

class TCurseurEnvoiCourriersHtmlEssai : public TObjetInterfacable, public IServiceCurseurEcran {
  ORV_CLASSE(TCurseurEnvoiCourriersHtmlEssai, TObjetInterfacable, IServiceCurseurEcran)
public:
  TCurseurEnvoiCourriersHtmlEssai() : TObjetInterfacable(true) {}
  // An arbitrary value that the wait has to put back when it ends.
  int32_t GetCurseur() override { return 7; }
  void SetCurseur(int32_t ACurseur) override { Appels.push_back(ACurseur); }
  std::vector<int32_t> Appels;
};

TEST(EnvoiCourriersHtml, WaitForTheTestOfAServer) {
  // Installed before any condition is created, so that the creation time is read from the test
  // clock as well.
  DefinirSourceTickCount(&TickEnvoiCourriersHtml);
  for (const bool arret : {false, true}) {
    SCOPED_TRACE(arret ? "stopped" : "three minutes");
    auto curseur = Creer<TCurseurEnvoiCourriersHtmlEssai>();
    // The condition is given neither service directly: they are registered as extensions for the
    // time of the wait and removed right after it, so the next round can register its own.
    TSingletonDictionnaireExtensions::AjouterExtensions({IServiceCurseurEcran::IID},
                                                        Ref<IInterface>(curseur->CommeIInterface()));
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IAttente::IID}, Ref<IInterface>(Creer<TAttenteEnvoiCourriersHtmlEssai>(arret)->CommeIInterface()));
    Ref<IConditionFinDAttenteTestSMTP> condition(Creer<TConditionFinDAttenteTestSMTP>(true).get());
    // With a limit of three minutes, the questions then come at 100, 160 and 220 seconds, and the
    // third is past the limit.
    GTickEnvoiCourriersHtml += 100000;  // the limit counts from the creation
    condition->Attendre();
    TSingletonDictionnaireExtensions::SupprimerExtension(IAttente::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IServiceCurseurEcran::IID);
    ASSERT_TRUE(condition->GetResultat());
    EXPECT_TRUE(condition->GetResultat()->EstErreur());
    EXPECT_EQ(condition->GetResultat()->GetMessage(), u"");
    // The hourglass is shown once, then the cursor read beforehand comes back, whether the wait
    // ended by the stop or by the limit.
    EXPECT_EQ(curseur->Appels, (std::vector<int32_t>{kCurseurEcranSablier, 7}));
  }
  // The server's answer is kept as it came.
  auto condition = Creer<TConditionFinDAttenteTestSMTP>(true);
  // The answer comes before anyone waits: the condition is met at once, and Attendre returns
  // although the two test services have been removed.
  condition->SurFinEnvoi(Ref<IResultat>(Creer<TResultat>(true)->CommeIResultat()), u"trace");
  EXPECT_TRUE(condition->EstAtteinte(false, false));
  condition->Attendre();
  EXPECT_FALSE(condition->GetResultat()->EstErreur());
  EXPECT_EQ(condition->GetTrace(), u"trace");
  // The clock source is global, so the test one is withdrawn for the tests that follow.
  DefinirSourceTickCount(nullptr);
}

}  // namespace
}  // namespace orv
