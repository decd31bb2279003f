/*
 * Exercises the invokers that turn a service call into requests on an interlocutor: the one that
 * waits for a response, the image notification one, the callback one, and the factory choosing
 * between the first and the last. A fake interlocutor records a request and then runs the
 * SurRequete hook from inside the send, so a test can answer, fail or end the exchange there
 * without a second thread. The fake wait object records the delays it is given and can interrupt a
 * wait or act during it. Tests set up the hook first, make the call through Appeler, then read
 * back the recorded requests, the delays and the pending responses.
 */
#include "comm/services/InvocateursInterlocuteur.h"

#include <gtest/gtest.h>

#include "comm/services/Chaines_Services.h"
#include "comm/services/ProxyServiceInvocable.h"
#include "comm/tests/AttenteEssai.h"
#include "comm/tests/FauxInterlocuteur.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using essais::TAbonnesEnOrdreEssai;
using essais::TFauxInterlocuteur;

constexpr Guid kInvService = Guid::Litteral("{3D2A7C51-0B6E-4F18-9A43-7E5C1D9B2F60}");
constexpr Guid kInvCible = Guid::Litteral("{A1F04B3C-5D62-47E8-8B19-C0D2E3F4A5B6}");
constexpr Guid kInvImageA = Guid::Litteral("{11111111-2222-4333-8444-555555555555}");
constexpr Guid kInvImageB = Guid::Litteral("{66666666-7777-4888-8999-AAAAAAAAAAAA}");

// Logs both ends of an exchange in one journal, so a single comparison checks order and pairing,
// for example u"debut 1" followed by u"fin 1".
class TInvAttenteMaxEssai : public TObjetInterfacable, public IGestionAttenteMaxInterlocuteur {
  ORV_CLASSE(TInvAttenteMaxEssai, TObjetInterfacable, IGestionAttenteMaxInterlocuteur)
public:
  TInvAttenteMaxEssai() : TObjetInterfacable(true) {}
  std::vector<String> Journal;
  void DebuterEchange(const Ref<IInterlocuteur>&, const Guid&, const Guid&, int32_t AId, uint32_t) override {
    Journal.push_back(u"debut " + ToString16(AId));
  }
  void TerminerEchange(const Ref<IInterlocuteur>&, int32_t AId) override {
    Journal.push_back(u"fin " + ToString16(AId));
  }
  // std::to_string yields ASCII characters, so widening them one by one gives a correct string: 12
  // becomes u"12".
  static String ToString16(int32_t AValeur) {
    const std::string texte = std::to_string(AValeur);
    return String(texte.begin(), texte.end());
  }
};

// The interlocutor's subscribers, in their order (IAbonneInterlocuteur has no broadcaster).
class TInvAbonnesEssai : public TAbonnesEnOrdreEssai {
  ORV_CLASSE(TInvAbonnesEssai, TAbonnesEnOrdreEssai)
public:
  // Loops over a copy of Liste, because a subscriber that leaves the list while being told would
  // otherwise invalidate the iteration. The query result is used directly, so the entries are
  // expected to implement IAbonneInterlocuteur.
  void SupprimerIdentifiant(const Guid& AId) {
    for (const auto& abonne : std::vector(Liste))
      Interroger<IAbonneInterlocuteur>(abonne)->SurSuppressionIdentifiantImage(AId);
  }
};

// GoogleTest builds a new fixture for each test, so recorded requests and delays start empty and
// exchange ids start again from the beginning.
class InvocateursInterlocuteur : public testing::Test {
protected:
  Ref<TFauxInterlocuteur> interlocuteur = Creer<TFauxInterlocuteur>();
  Ref<TAttenteEssai> attente = Creer<TAttenteEssai>();
  const TBytes requete{7, 8, 9};

  // The 5 is the client type that GetTypeDeClient must give back. AAttenteMax also changes the
  // wait: without it the recorded delay is 0, with it 500.
  Ref<IInvocateurService> Service(Ref<IGestionAttenteMaxInterlocuteur> AAttenteMax = nullptr) {
    return Creer<TInvocateurServiceInterlocuteur>(true, interlocuteur->Moi(), 5u, kInvCible,
                                                  Ref<IAttente>(attente.get()), AAttenteMax);
  }
  // Answers every request that waits: with ADonnees, or with the exception, then ends it.
  void Repondre(TBytes ADonnees) {
    // The hook runs during the send, so the response is already stored when the caller starts to
    // wait. ADonnees is captured by copy because the hook outlives this method. The data must go
    // in before Terminer, since the end closes the exchange.
    interlocuteur->SurRequete = [this, ADonnees](const TFauxInterlocuteur::Requete& ARequete) {
      interlocuteur->Reponses->Repondre(ARequete.IdEchange, -1, nullptr, ADonnees, 0);
      interlocuteur->Reponses->Terminer(ARequete.IdEchange, false, String());
    };
  }
  // The response starts as {1}, so a test that finds it empty knows the invoker cleared it. The
  // parameters are copied because Invoquer takes them by reference and may empty them, while
  // requete must remain intact for later comparisons.
  TBytes Appeler(const Ref<IInvocateurService>& AInvocateur, uint32_t AAutorisations, bool AAsynchrone = false) {
    TBytes reponse{1};
    TBytes parametres = requete;
    AInvocateur->Invoquer(reponse, kInvService, 4, parametres, AAutorisations, AAsynchrone);
    return reponse;
  }
};

// Exchange id 0 goes with a call nobody waits for: no pending response is registered and the wait
// object is not touched, although nothing here answers the request.
TEST_F(InvocateursInterlocuteur, AnAsynchronousCallReturnsAtOnceWithoutSubscriber) {
  Ref<IInvocateurService> invocateur = Service();
  EXPECT_FALSE(invocateur->EstSansReponse());
  EXPECT_EQ(invocateur->GetTypeDeClient(), 5u);
  EXPECT_TRUE(Appeler(invocateur, 0x20, true).empty());
  ASSERT_EQ(interlocuteur->Requetes.size(), 1u);
  const auto& envoi = interlocuteur->Requetes[0];
  EXPECT_EQ(envoi.Source, interlocuteur->GetId());
  EXPECT_EQ(envoi.Cible, kInvCible);
  EXPECT_EQ(envoi.IdEchange, 0);
  EXPECT_EQ(envoi.Autorisations, 0x20u);
  EXPECT_EQ(envoi.Service, kInvService);
  EXPECT_EQ(envoi.Indice, 4);
  EXPECT_EQ(envoi.Parametres, requete);
  EXPECT_EQ(envoi.Annexes, TFauxInterlocuteur::DonneesAnnexes(0x20));
  EXPECT_TRUE(interlocuteur->Reponses->EstVide());
  EXPECT_TRUE(attente->Delais.empty());
}

TEST_F(InvocateursInterlocuteur, ASynchronousCallWaitsForItsResponse) {
  Repondre({4, 2});
  Ref<IInvocateurService> invocateur = Service();
  TBytes reponse;
  TBytes parametres = requete;
  invocateur->Invoquer(reponse, kInvService, 4, parametres, 0, false);
  EXPECT_EQ(reponse, (TBytes{4, 2}));
  EXPECT_TRUE(parametres.empty());  // released once sent
  ASSERT_EQ(interlocuteur->Requetes.size(), 1u);
  // The id links the response to its waiting caller, so it must differ from the 0 sent by
  // asynchronous calls.
  EXPECT_NE(interlocuteur->Requetes[0].IdEchange, 0);
  EXPECT_EQ(interlocuteur->Requetes[0].Parametres, requete);
  EXPECT_TRUE(interlocuteur->Reponses->EstVide());
  EXPECT_EQ(attente->Delais, (std::vector<int64_t>{0}));

  // A request that cannot leave leaves no exchange pending.
  interlocuteur->SurRequete = [](const TFauxInterlocuteur::Requete&) {
    throw Exception(u"Le canal de communication a été fermé.");
  };
  test::AttendreException<Exception>([&] { Appeler(invocateur, 0); }, u"Le canal de communication a été fermé.");
  EXPECT_TRUE(interlocuteur->Reponses->EstVide());
  // Still the single delay of the first call: the send failed before any wait began.
  EXPECT_EQ(attente->Delais.size(), 1u);
}

// Two calls share one invoker, the first answered and the second ended with an error. The journal
// must hold a matching "fin" for both; an end skipped on the exception path would leave the
// manager with an open exchange.
TEST_F(InvocateursInterlocuteur, TheMaximumWaitManagerBracketsTheWaitEvenOnFailure) {
  Ref<TInvAttenteMaxEssai> attenteMax = Creer<TInvAttenteMaxEssai>();
  Ref<IInvocateurService> invocateur = Service(Ref<IGestionAttenteMaxInterlocuteur>(attenteMax.get()));
  Repondre({1});
  Appeler(invocateur, 0);
  // Ends the exchange without any response. The true flag marks a failure, and the message becomes
  // the text of the exception raised in the caller.
  interlocuteur->SurRequete = [this](const TFauxInterlocuteur::Requete& ARequete) {
    interlocuteur->Reponses->Terminer(ARequete.IdEchange, true, u"Connexion perdue");
  };
  test::AttendreException<Exception>([&] { Appeler(invocateur, 0); }, u"Connexion perdue");
  EXPECT_EQ(attenteMax->Journal, (std::vector<String>{u"debut 1", u"fin 1", u"debut 2", u"fin 2"}));
  EXPECT_EQ(attente->Delais, (std::vector<int64_t>{500, 500}));
}

TEST_F(InvocateursInterlocuteur, OnlyAnInterruptibleWaitEndsWithTheWaitingContextsInterruption) {
  // Stays set for both calls, so the second one finishes normally because of its authorisation
  // flag and not because the interruption went away.
  attente->Interrompre = true;
  Ref<IInvocateurService> invocateur = Service();
  test::AttendreException<EAbort>([&] { Appeler(invocateur, 0); },
                                  u"L'attente a été interrompue avant d'obtenir une réponse.");

  // Not interruptible: the wait goes on until the response.
  attente->Pendant = [this] {
    const auto& envoi = interlocuteur->Requetes.back();
    interlocuteur->Reponses->Repondre(envoi.IdEchange, -1, nullptr, TBytes{9}, 0);
    interlocuteur->Reponses->Terminer(envoi.IdEchange, false, String());
  };
  EXPECT_EQ(Appeler(invocateur, kAutAttenteNonInterruptible), TBytes{9});
}

// The exchange receives both an exception and a failed end. The stored exception wins: the caller
// sees EInterruptionAttenteReponse with u"distante", not a plain Exception with the end message.
TEST_F(InvocateursInterlocuteur, TheRemoteExceptionIsRaisedAsItsOwnClassNotAsTheEndMessage) {
  interlocuteur->SurRequete = [this](const TFauxInterlocuteur::Requete& ARequete) {
    interlocuteur->Reponses->RepondreException(ARequete.IdEchange,
                                               std::make_unique<EInterruptionAttenteReponse>(u"distante"));
    interlocuteur->Reponses->Terminer(ARequete.IdEchange, true, u"fin de l'échange");
  };
  Ref<IInvocateurService> invocateur = Service();
  test::AttendreException<EInterruptionAttenteReponse>([&] { Appeler(invocateur, 0); }, u"distante");

  // The first end counts: a later one changes nothing.
  Ref<TAbonneReponseServiceInvocableSynchrone> abonne = Creer<TAbonneReponseServiceInvocableSynchrone>(true, true);
  abonne->SurReponse(-1, nullptr, TBytes{3}, 0);
  abonne->Terminer(false, String());
  abonne->Terminer(true, u"trop tard");
  TBytes reponse;
  // The exchange ended before this wait, so the stored bytes come straight back. Had the second
  // end counted, its failure flag would have raised u"trop tard" here.
  abonne->Attendre(reponse, Ref<IAttente>(attente.get()), 0);
  EXPECT_EQ(reponse, TBytes{3});
}

TEST_F(InvocateursInterlocuteur, ANotificationGoesToEveryAcceptingImageIdentifier) {
  Ref<IInvocateurService> invocateur = CreerInvocateurNotification(interlocuteur->Moi(), 3);
  EXPECT_TRUE(invocateur->EstSansReponse());

  // No image identifier: nothing sent, no error.
  EXPECT_TRUE(Appeler(invocateur, 0x4).empty());
  EXPECT_TRUE(interlocuteur->Requetes.empty());

  // Two identifiers, one of which refuses: a single request must leave, addressed to kInvImageA.
  interlocuteur->IdentifiantsImage = {kInvImageA, kInvImageB};
  interlocuteur->NotificationsRefusees = {kInvImageB};
  EXPECT_TRUE(Appeler(invocateur, 0x4).empty());
  ASSERT_EQ(interlocuteur->Requetes.size(), 1u);
  const auto& envoi = interlocuteur->Requetes[0];
  EXPECT_EQ(envoi.Cible, kInvImageA);
  EXPECT_EQ(envoi.IdEchange, 0);
  // The caller's 0x4 is kept and 0x1010 is added: 0x4 | 0x1010 = 0x1014. The annexes are built
  // from this combined value, not from the caller's.
  EXPECT_EQ(envoi.Autorisations, 0x1014u);
  EXPECT_EQ(envoi.Annexes, TFauxInterlocuteur::DonneesAnnexes(0x1014));
  EXPECT_EQ(envoi.Parametres, requete);
  EXPECT_TRUE(interlocuteur->CiblesExclusives.empty());
}

TEST_F(InvocateursInterlocuteur, AnExclusiveNotificationResetsTheExclusiveTargetEvenOnFailure) {
  Ref<IInvocateurService> invocateur = CreerInvocateurNotification(interlocuteur->Moi(), 3);
  interlocuteur->IdentifiantsImage = {kInvImageA};
  Appeler(invocateur, kAutNotificationExclusive);
  interlocuteur->SurRequete = [](const TFauxInterlocuteur::Requete&) {
    throw Exception(u"Le canal de communication a été fermé.");
  };
  test::AttendreException<Exception>([&] { Appeler(invocateur, kAutNotificationExclusive); },
                                     u"Le canal de communication a été fermé.");
  // One default Guid per call: the first was set after a successful send, the second although the
  // send threw. Without that reset, the exclusive target would outlast the failed notification.
  EXPECT_EQ(interlocuteur->CiblesExclusives, (std::vector<Guid>{Guid(), Guid()}));
}

class InvocateurCallback : public InvocateursInterlocuteur {
protected:
  // Members are initialised before this body runs, so abonnes exists although it is declared
  // further down. The list must be in place before Callback() builds an invoker, because the
  // invoker subscribes to it.
  InvocateurCallback() { interlocuteur->Abonnes = abonnes; }
  // Exchange id 12 and authorisations 0x100 belong to the invoker and reappear in each request it
  // sends, including its end message.
  Ref<IInvocateurService> Callback() {
    return Creer<TInvocateurCallbackInterlocuteur>(true, interlocuteur->Moi(), 1u, kInvCible, 12, 0x100u);
  }
  Ref<TInvAbonnesEssai> abonnes = Creer<TInvAbonnesEssai>();
};

TEST_F(InvocateurCallback, CallsGoBackToTheTargetAndItsEndIsSentOnDestruction) {
  // A subscriber is already present, so the test can tell insertion at the head from insertion at
  // the tail.
  abonnes->Liste.push_back(Ref<IInterface>(attente->CommeIInterface()));
  Ref<IInvocateurService> invocateur = Callback();
  EXPECT_TRUE(invocateur->EstSansReponse());
  ASSERT_EQ(abonnes->Liste.size(), 2u);
  EXPECT_TRUE(Supports<IAbonneInterlocuteur>(abonnes->Liste[0]));  // at the head

  EXPECT_TRUE(Appeler(invocateur, 0x4).empty());
  // Installed after the call above, so the only send that fails is the end message caused by
  // releasing the invoker. The fake still records that request before the hook throws.
  interlocuteur->SurRequete = [](const TFauxInterlocuteur::Requete&) { throw Exception(u"canal fermé"); };
  invocateur = nullptr;  // the failure of the end message is swallowed

  ASSERT_EQ(interlocuteur->Requetes.size(), 2u);
  const auto& appel = interlocuteur->Requetes[0];
  EXPECT_EQ(appel.Cible, kInvCible);
  EXPECT_EQ(appel.IdEchange, 12);
  // Combines the call's 0x4, the invoker's 0x100 and an added 0x81000, giving 0x81104. The end
  // message has no call flags, hence 0x81100 below.
  EXPECT_EQ(appel.Autorisations, 0x81104u);
  EXPECT_EQ(appel.Indice, 4);
  // The end message reuses the target and the exchange id but names no service, and has index -1
  // where a call has its method.
  const auto& fin = interlocuteur->Requetes[1];
  EXPECT_EQ(fin.Cible, kInvCible);
  EXPECT_EQ(fin.IdEchange, 12);
  EXPECT_EQ(fin.Autorisations, 0x81100u);
  EXPECT_EQ(fin.Service, Guid());
  EXPECT_EQ(fin.Indice, -1);
  EXPECT_TRUE(fin.Parametres.empty());
  EXPECT_EQ(fin.Annexes, TFauxInterlocuteur::DonneesAnnexes(0x81100));
  EXPECT_EQ(abonnes->Liste.size(), 1u);  // its subscriber left
}

// Removing an unrelated identifier changes nothing, so the first call leaves. Once kInvCible is
// removed, neither the second call nor the end message on destruction is sent, which makes one
// request in total.
TEST_F(InvocateurCallback, NothingIsSentOnceTheTargetIsGone) {
  Ref<IInvocateurService> invocateur = Callback();
  abonnes->SupprimerIdentifiant(kInvImageA);  // another identifier
  Appeler(invocateur, 0);
  abonnes->SupprimerIdentifiant(kInvCible);
  Appeler(invocateur, 0);
  invocateur = nullptr;
  EXPECT_EQ(interlocuteur->Requetes.size(), 1u);
  EXPECT_TRUE(abonnes->Liste.empty());
}

// The third argument decides: 0 gives an invoker that waits for responses, 3 gives a callback
// invoker for that exchange. Both take client type 9 from the factory.
TEST_F(InvocateursInterlocuteur, TheFactoryMakesACallbackInvokerOnlyForACallbackId) {
  Ref<IFabriqueInvocateursInterlocuteurs> fabrique =
      Creer<TFabriqueInvocateursInterlocuteurs>(true, 9u, Ref<IAttente>(attente.get()), nullptr);
  Ref<IInvocateurService> service = fabrique->CreerInvocateur(interlocuteur->Moi(), kInvCible, 0, 0);
  EXPECT_FALSE(service->EstSansReponse());
  EXPECT_EQ(service->GetTypeDeClient(), 9u);
  Ref<IInvocateurService> callback = fabrique->CreerInvocateur(interlocuteur->Moi(), kInvCible, 3, 0);
  EXPECT_TRUE(callback->EstSansReponse());
  EXPECT_EQ(callback->GetTypeDeClient(), 9u);
}

}  // namespace
}  // namespace orv
