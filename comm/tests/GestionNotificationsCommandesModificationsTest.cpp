/*
 * Checks how broadcast command notifications reach a database base and are replayed there.
 * Creating the subscriber stores it in the base's dictionary and subscribes it to the multicast
 * invoker. A broadcast then goes from the diffuser to the subscriber, which asks the base for its
 * command reader and proxy id and calls LireCommandes, where the fake records the arguments. The
 * subscription lasts as long as the dictionary does.
 */
#include "foundation/results/GestionNotificationsCommandesModifications.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "comm/services/InvocateursMultiples.h"
#include "foundation/object/DictionnaireObjetParClasse.h"

namespace orv {
namespace {

// The net base of the database engine stands in a fake; the multicast invokers are the real ones.

struct TNotifCmdLecture {
  TBytes Flux;
  IGestionnaireInvocateursMultiples* Gestionnaire;
  // True when the id sent with the notification equals the base's own proxy id, meaning that the
  // commands came from this client.
  bool EstEmetteur;
};

class TNotifCmdNetBase : public TObjetInterfacable,
                       public INetBase,
                       public IBaseXi,
                       public ILectureEcritureCommandesModifications,
                       public ISourceIdProxies {
  ORV_CLASSE(TNotifCmdNetBase, TObjetInterfacable, INetBase, IBaseXi, ILectureEcritureCommandesModifications,
             ISourceIdProxies)
public:
  // Passes false because the fixture holds the base in a unique_ptr, unlike the fakes held by Ref,
  // which pass true.
  explicit TNotifCmdNetBase(TGestionnaireInvocateursMultiples& AGestionnaire) : TObjetInterfacable(false), Gestionnaire(AGestionnaire) {}

  ILectureEcritureCommandesModifications* GetLectureEcritureCommandes() override {
    return AvecLecture ? this : nullptr;
  }
  IBaseXi* GetBaseXi() override { return this; }
  // Gives null while IdProxies is empty, so a caller that goes through here reaches GetIdProxies
  // only when there is a value to dereference.
  ISourceIdProxies* GetSourceIdProxies() override { return IdProxies ? this : nullptr; }

  void EnregistrerObjet(const ClassInfo* AClasse, TObject* AObjet, bool ATenirObjet) override {
    Objets->EnregistrerObjet(AClasse, AObjet, ATenirObjet);
  }
  IGestionnaireInvocateursMultiples* GetGestionnaireInvocateursMultiples() override { return &Gestionnaire; }

  void LireCommandes(const TBytes& AFlux, IGestionnaireInvocateursMultiples* AGestionnaire,
                     bool AEstEmetteur) override {
    Lectures.push_back({AFlux, AGestionnaire, AEstEmetteur});
  }
  Guid GetIdProxies() override { return *IdProxies; }

  TGestionnaireInvocateursMultiples& Gestionnaire;
  // Held by pointer so that a test can destroy the dictionary, and the objects it owns, while the
  // base and the invoker stay alive.
  std::unique_ptr<TDictionnaireObjetParClasse> Objets = std::make_unique<TDictionnaireObjetParClasse>();
  bool AvecLecture = true;
  std::optional<Guid> IdProxies;
  std::vector<TNotifCmdLecture> Lectures;
};

constexpr Guid kNotifCmdCeClient = Guid::Litteral("{6F1C2B7E-1D44-4C1B-9E0A-3C5A8D2F7B10}");
constexpr Guid kNotifCmdAutreClient = Guid::Litteral("{0B9D4E21-7A3C-4F58-8B61-2E4D9C0A5F33}");

class GestionNotificationsCommandesModifications : public testing::Test {
protected:
  Ref<IInvocateurMultiple> Invocateur() { return gestionnaire->GetInvocateur(INotifieurCSCommandesModifications::IID); }
  // Plays the sender's part: the call on the diffuser is passed to each current subscriber before
  // it returns, so tests can check the readings at once.
  void Diffuser(const TBytes& AFlux, const Guid& AId) {
    Interroger<INotifieurCSCommandesModifications>(Invocateur()->GetDiffuseur())->SurNotificationCommandes(AFlux, AId);
  }

  // Declared before the base and so destroyed after it: a subscriber still held by the base can
  // leave an invoker that still exists.
  std::unique_ptr<TGestionnaireInvocateursMultiples> gestionnaire =
      CreerPossede<TGestionnaireInvocateursMultiples>(false, geiAbandonner);
  std::unique_ptr<TNotifCmdNetBase> base = CreerPossede<TNotifCmdNetBase>(*gestionnaire);
  const TBytes commandes{1, 2, 3};
};

TEST_F(GestionNotificationsCommandesModifications, TheBaseOwnsTheSubscriber) {
  TGestionNotificationsCommandesModifications* gestion = TGestionNotificationsCommandesModifications::Creer(*base);
  EXPECT_EQ(base->Objets->Get_(TGestionNotificationsCommandesModifications::StaticClassType()), gestion);
  EXPECT_EQ(Invocateur()->NombreAbonnes(), 1);

  // The base goes: broadcasts no longer reach the subscriber.
  base->Objets.reset();
  EXPECT_EQ(Invocateur()->NombreAbonnes(), 0);
  // With no subscriber left, the broadcast must be harmless and must record nothing.
  Diffuser(commandes, kNotifCmdCeClient);
  EXPECT_TRUE(base->Lectures.empty());
}

TEST_F(GestionNotificationsCommandesModifications, CommandsAreReplayedAsTheEchoOfThisClientOnlyWhenTheIdMatches) {
  TGestionNotificationsCommandesModifications::Creer(*base);
  Diffuser(commandes, kNotifCmdCeClient);  // no source of proxies' id
  base->IdProxies = kNotifCmdCeClient;
  Diffuser(commandes, kNotifCmdAutreClient);
  Diffuser(commandes, kNotifCmdCeClient);
  Diffuser(TBytes(), kNotifCmdCeClient);  // nothing to replay

  // Four broadcasts give three readings, since the empty one is dropped. Without an id source, or
  // with another client's id, the commands are still replayed but not as an echo; only the third
  // reading has matching ids.
  ASSERT_EQ(base->Lectures.size(), 3u);
  EXPECT_FALSE(base->Lectures[0].EstEmetteur);
  EXPECT_FALSE(base->Lectures[1].EstEmetteur);
  EXPECT_TRUE(base->Lectures[2].EstEmetteur);
  for (const TNotifCmdLecture& lecture : base->Lectures) {
    EXPECT_EQ(lecture.Flux, commandes);
    EXPECT_EQ(lecture.Gestionnaire, gestionnaire.get());
  }

  // A base without a command reader ignores every notification.
  base->AvecLecture = false;
  Diffuser(commandes, kNotifCmdCeClient);
  EXPECT_EQ(base->Lectures.size(), 3u);
}

}  // namespace
}  // namespace orv
