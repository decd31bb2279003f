// The SMTP sending method: the session on its worker thread against the aiosmtpd peer, the calling
// thread waiting through a waiting handle; what the result counts, the order in which traces and
// outcomes reach the calling thread, the progress advanced there, interruptions; and the wait
// condition's answer to the waiting side's stop.
#include "foundation/serialisation/tests/ProgressionEssai.h"
#include "mail/smtp/MethodeSmtp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "foundation/logging/CustomTraceur.h"
#include "foundation/object/AttenteBloquante.h"
#include "mail/smtp/Chaines_ClientSmtp.h"
#include "mail/smtp/ThreadClientSmtp.h"
#include "mail/tests/SessionSmtpEssai.h"
#include "platform/rtl/Format.h"

namespace orv {
namespace {

// Counts the steps and the threads they came from.
class TProgressionMethodeSmtpEssai : public test::TProgressionEssai {
  ORV_CLASSE(TProgressionMethodeSmtpEssai, test::TProgressionEssai)
public:
  // The base call keeps FValeur, which the test compares with the number of mails sent; the thread
  // is noted beside it, one entry per step.
  void Avancer(int32_t ADelta) override {
    TProgressionEssai::Avancer(ADelta);
    Threads.push_back(std::this_thread::get_id());
  }

  std::vector<std::thread::id> Threads;
};

// Builds a mail with a single direct recipient and a fixed sender. The recipient's address decides
// its fate at the peer, and the blank line in the raw text parts the header from the body.
TypeCourrierSmtp CourrierMethodeSmtp(StringView AIdentifiant, StringView ADestinataire) {
  TypeDestinatairesEMail destinataires;
  destinataires[gdeDirect].push_back(TypeNomEtAdresseEMail::Create(u"", ADestinataire));
  return TypeCourrierSmtp::Create(AIdentifiant, TypeNomEtAdresseEMail::Create(u"", u"expediteur@ecole.test"),
                                  destinataires, u"essai", false, u"Subject: essai\r\n\r\nbonjour\r\n", u"");
}

// Turns authentication on, which is what lets the test look for an AUTH command in the peer's
// journal. The password holds an accented letter, so it is not plain ASCII.
TypeParametresSmtp ParametresMethodeSmtp(uint16_t APort) {
  TypeParametresSmtp parametres;
  parametres.ConfigSmtp = ConfigClientSmtpEssai(APort);
  parametres.ConfigSmtp.AvecAuthentification = true;
  parametres.ConfigSmtp.Identifiant = TypeLoginOffusque::Create(u"marie");
  parametres.ConfigSmtp.MotDePasse = TypeMotDePasseOffusque::Create(u"secrét");
  return parametres;
}

// One run of the method; the lines traced, each with the thread that traced it.
struct ExecutionMethodeSmtp {
  Ref<IResultat> Resultat;
  std::vector<std::string> Traces;
  std::vector<std::thread::id> ThreadsTraces;
  Ref<TProgressionMethodeSmtpEssai> Progression = Creer<TProgressionMethodeSmtpEssai>();

  // Runs one whole sending and returns once it is over. An interruption delay of zero means none;
  // otherwise a second thread asks for the stop after that delay, while the caller is held in
  // EnvoyerCourriers.
  void Executer(const TypeParametresSmtp& AParametres, const TypeCourriersSmtp& ACourriers,
                std::chrono::milliseconds AInterruption = std::chrono::milliseconds(0)) {
    // Declared before the method, which is given its address, so that it is destroyed after it.
    TCustomTraceur traceur(u"");
    // Both vectors grow in the same call, so a line and the thread that traced it share an index.
    traceur.SetOnTraceChangeEvent([this](TCustomTraceur&, const String& ALigne) {
      Traces.push_back(UTF8Encode(ALigne));
      ThreadsTraces.push_back(std::this_thread::get_id());
    });
    Ref<IMethodeEnvoiEMail> methode(Creer<TMethodeSmtpAsync>(AParametres, Creer<TAttenteBloquante>(true)).get());
    methode->SetTraceur(&traceur);
    // Shares the progress object rather than handing it over: the test still reads FValeur and
    // Threads after the run.
    methode->SetProgression(Ref<IProgression>(Progression.get()));
    std::thread autre;
    if (AInterruption.count() > 0)
      autre = std::thread([&] {
        std::this_thread::sleep_for(AInterruption);
        methode->DemanderInterruption(u"arrêt demandé");
      });
    methode->EnvoyerCourriers(Resultat, ACourriers, {}, false);
    // The other thread uses the method by reference, so it must end before the method goes out of
    // scope. Destroying a std::thread that is still joinable would end the program; without an
    // interruption there is nothing to join.
    if (autre.joinable()) autre.join();
  }
  // Index of the first trace containing the text, or -1 when none does. Callers compare these
  // indexes to check an order, or look for -1 to check an absence.
  int Position(const std::string& ATexte) const {
    for (size_t i = 0; i < Traces.size(); ++i)
      if (Traces[i].find(ATexte) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
  // Joins the traces as they come, with no separator added, to explain a failed check.
  std::string Tout() const {
    std::string texte;
    for (const auto& t : Traces) texte += t;
    return texte;
  }
};

TEST(MethodeSmtpAsync, RunsOnItsThreadAndCountsOnTheCallingOne) {
  // With no mail the session is still expected to authenticate and to quit. In the second row
  // three mails go out and one is refused, which gives 2 sent and 1 failed.
  const struct {
    const char* Nom;
    std::vector<StringView> Destinataires;
    int Envoyes, Echecs;
  } cas[] = {
      {"no mail", {}, 0, 0},
      {"one recipient refused", {u"a@x.fr", u"refus@x.fr", u"c@x.fr"}, 2, 1},
  };
  for (const auto& c : cas) {
    PairSmtpClientSmtpEssai pair("envoi");
    ASSERT_NE(pair.Port(), 0);
    TypeCourriersSmtp courriers;
    // One mail per recipient, named m1, m2 and so on, so that a refused address fails its own mail
    // and not its neighbours.
    for (size_t i = 0; i < c.Destinataires.size(); ++i)
      courriers.push_back(CourrierMethodeSmtp(UTF8ToString("m" + std::to_string(i + 1)), c.Destinataires[i]));
    ExecutionMethodeSmtp execution;
    execution.Executer(ParametresMethodeSmtp(pair.Port()), courriers);
    const std::vector<std::string> journal = pair.Journal();
    // The counts belong to the concrete result type. The cast gives null for another type and for
    // an empty reference alike, so one assertion covers both.
    auto* resultat = dynamic_cast<TResultatEnvoiCourriersHtml*>(execution.Resultat.get());
    ASSERT_NE(resultat, nullptr) << c.Nom;
    EXPECT_EQ(resultat->GetNbEnvoyes(), c.Envoyes) << c.Nom << "\n" << execution.Tout();
    EXPECT_EQ(resultat->GetNbEchecs(), c.Echecs) << c.Nom;
    EXPECT_TRUE(std::find(journal.begin(), journal.end(), "C QUIT") != journal.end()) << c.Nom;
    // Only the start of the line is compared, since what follows AUTH depends on the mechanism and
    // the credentials.
    EXPECT_TRUE(
        std::any_of(journal.begin(), journal.end(), [](const std::string& l) { return l.rfind("C AUTH", 0) == 0; }));
    // Everything reached the calling thread, the progress once per mail sent.
    for (std::thread::id id : execution.ThreadsTraces) EXPECT_EQ(id, std::this_thread::get_id());
    // A refused mail does not advance the progress: three mails with one refusal leave it at 2.
    EXPECT_EQ(execution.Progression->FValeur, c.Envoyes);
    for (std::thread::id id : execution.Progression->Threads) EXPECT_EQ(id, std::this_thread::get_id());
    if (c.Echecs == 0) continue;
    EXPECT_EQ(resultat->GetDestinatairesEnEchec(), std::vector<String>{u"refus@x.fr"});
    // Three mails, one entry: the successes add none. The size is asserted because the next line
    // reads the first element.
    ASSERT_EQ(resultat->GetResultats().size(), 1u);
    EXPECT_NE(resultat->GetResultats()[0]->GetMessage().find(u"550 5.1.1"), String::npos);
    // In the session's order: the refusal, its error, RSET, then the third mail.
    const int refus = execution.Position("<< 550 5.1.1");
    const int erreur = execution.Position(UTF8Encode(RS_EchecEchangeServeurMessagerie));
    // RSET drops the refused transaction, so that the third mail can start a new one in the same
    // session.
    const int rset = execution.Position(">> RSET");
    const int troisieme = execution.Position("RCPT TO: <c@x.fr>");
    // Testing only the first index against 0 is enough: the strict chain then forces the others to
    // be found as well.
    EXPECT_TRUE(refus >= 0 && refus < erreur && erreur < rset && rset < troisieme) << execution.Tout();
  }
}

TEST(MethodeSmtpAsync, InterruptedBeforeAnyMail) {
  // The peer greets after 1.5 s; the interruption comes at 0.3 s.
  PairSmtpClientSmtpEssai pair("lent");
  ASSERT_NE(pair.Port(), 0);
  TypeParametresSmtp parametres;
  parametres.ConfigSmtp = ConfigClientSmtpEssai(pair.Port());
  ExecutionMethodeSmtp execution;
  execution.Executer(parametres, {CourrierMethodeSmtp(u"m1", u"a@x.fr"), CourrierMethodeSmtp(u"m2", u"b@x.fr")},
                     std::chrono::milliseconds(300));
  auto* resultat = dynamic_cast<TResultatEnvoiCourriersHtml*>(execution.Resultat.get());
  ASSERT_NE(resultat, nullptr);
  EXPECT_EQ(resultat->GetNbEnvoyes(), 0);
  EXPECT_EQ(resultat->GetNbEchecs(), 2);
  // Both mails count as failures, yet the interruption is reported by a single entry rather than
  // one per mail.
  ASSERT_EQ(resultat->GetResultats().size(), 1u) << execution.Tout();
  EXPECT_EQ(resultat->GetResultats()[0]->GetMessage(), Format(RS_EnvoiCourriersInterrompu, {String(u"arrêt demandé")}));
  // An interrupted session still takes its leave of the server with QUIT, while the check below
  // shows that no mail transaction was begun.
  EXPECT_GE(execution.Position(">> QUIT"), 0) << execution.Tout();
  EXPECT_EQ(execution.Position(">> MAIL"), -1) << execution.Tout();
}

// The owner of the stop test: notes the errors.
class TCallBackMethodeSmtpEssai : public TObjetInterfacable, public ICallBackClientSmtp {
  ORV_CLASSE(TCallBackMethodeSmtpEssai, TObjetInterfacable, ICallBackClientSmtp)
public:
  TCallBackMethodeSmtpEssai() : TObjetInterfacable(true) {}
  // Supplies no mail, so whatever error is noted comes from the stop and not from a sending.
  TypeCourriersSmtp FournirCourriers() override { return {}; }
  void TraiterTrace(const String&) override {}
  void TraiterErreur(const String& AMessage) override { Erreurs.push_back(AMessage); }
  void TraiterEchecCourrierEnvoye(const String&, const TypeCourrierSmtp&) override {}
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp&) override {}
  std::vector<String> Erreurs;
};

// Drives the thread and its wait condition by hand, without the sending method, to put the same
// stop to the condition twice.
TEST(MethodeSmtpAsync, AStopOfTheWaitingSideInterruptsOnce) {
  PairSmtpClientSmtpEssai pair("lent");
  ASSERT_NE(pair.Port(), 0);
  // The owner and the waiting handle are declared before the thread, so both are still there when
  // the thread object is destroyed.
  Ref<TCallBackMethodeSmtpEssai> rappel = Creer<TCallBackMethodeSmtpEssai>();
  Ref<IAttente> attente = Creer<TAttenteBloquante>(true);
  TThreadClientSmtp thread(Ref<IReveilThread>(attente.get()), ConfigClientSmtpEssai(pair.Port()));
  thread.Approvisionner(*rappel);
  thread.Start();
  Ref<TConditionAttenteThreadClientSmtp> condition =
      Creer<TConditionAttenteThreadClientSmtp>(thread, Ref<ICallBackClientSmtp>(rappel.get()));
  // The slow peer has not greeted yet, so the session is still running and the condition is not
  // reached. The same question is put again to show that a repeated stop adds no second error.
  EXPECT_FALSE(condition->EstAtteinte(true, true));
  EXPECT_FALSE(condition->EstAtteinte(true, true));
  // A real wait on the same condition follows, so that the session can wind down before the errors
  // are read.
  attente->Attendre(Ref<IConditionFinDAttente>(condition.get()), 100);
  // Comparing the whole vector checks the text and the count at once: two stops, one message.
  EXPECT_EQ(rappel->Erreurs,
            std::vector<String>{Format(RS_EnvoiCourriersInterrompu, {String(u"Arrêt de l'application en cours...")})});
}

}  // namespace
}  // namespace orv
