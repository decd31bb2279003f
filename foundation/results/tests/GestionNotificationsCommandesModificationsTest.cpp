#include "foundation/results/GestionNotificationsCommandesModifications.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "foundation/object/DictionnaireObjetParClasse.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"

namespace orv {
namespace {

// Stand-ins for the multicast invokers of the communication layer and for
// the net base of the database engine.

// The invoker of one interface over the broadcaster of the services layer.
class TFauxInvocateur : public TObjetInterfacable, public IInvocateurMultiple {
  ORV_CLASSE(TFauxInvocateur, TObjetInterfacable, IInvocateurMultiple)
public:
  TFauxInvocateur() : TObjetInterfacable(false) {
    // Tells the broadcaster which interface it relays, before Diffuser asks it for that interface.
    FDiffusion->DefinirInfoService(InfoServiceInvocable<INotifieurCSCommandesModifications>());
  }
  bool Abonner(IInterface* AAbonne, bool) override { return FDiffusion->Abonner(Ref<IInterface>(AAbonne)); }
  bool Desabonner(IInterface* AAbonne) override { return FDiffusion->Desabonner(Ref<IInterface>(AAbonne)); }
  // Plays the server's part: the call on the broadcaster's own notifier interface is passed on to
  // the current subscribers.
  void Diffuser(const TBytes& AFlux, const Guid& AId) {
    Interroger<INotifieurCSCommandesModifications>(FDiffusion)->SurNotificationCommandes(AFlux, AId);
  }
  int32_t NombreAbonnes() const { return FDiffusion->NombreAbonnes(); }

private:
  Ref<TConcentrateurDiffusion> FDiffusion = Creer<TConcentrateurDiffusion>(true);
};

class TFauxGestionnaire : public TObjetInterfacable, public IGestionnaireInvocateursMultiples {
  ORV_CLASSE(TFauxGestionnaire, TObjetInterfacable, IGestionnaireInvocateursMultiples)
public:
  TFauxGestionnaire() : TObjetInterfacable(false) {}
  Ref<IInvocateurMultiple> GetInvocateur(const Guid& AIID) override { return Ref<IInvocateurMultiple>(&De(AIID)); }
  // Creates an invoker at the first request and returns the same one afterwards, so the test
  // broadcasts on the very object the subscriber joined. The map keeps ownership, and a Ref from
  // GetInvocateur must not outlive it.
  TFauxInvocateur& De(const Guid& AIID) {
    std::unique_ptr<TFauxInvocateur>& invocateur = FInvocateurs[AIID];
    if (!invocateur) invocateur = CreerPossede<TFauxInvocateur>();
    return *invocateur;
  }

private:
  std::map<Guid, std::unique_ptr<TFauxInvocateur>> FInvocateurs;
};

// The arguments of one LireCommandes call; the stream is copied, the manager is a borrowed pointer
// compared by address.
struct Lecture {
  TBytes Flux;
  IGestionnaireInvocateursMultiples* Gestionnaire;
  bool EstEmetteur;
};

class TFausseNetBase : public TObjetInterfacable,
                       public INetBase,
                       public IBaseXi,
                       public ILectureEcritureCommandesModifications,
                       public ISourceIdProxies {
  ORV_CLASSE(TFausseNetBase, TObjetInterfacable, INetBase, IBaseXi, ILectureEcritureCommandesModifications,
             ISourceIdProxies)
public:
  explicit TFausseNetBase(TFauxGestionnaire& AGestionnaire) : TObjetInterfacable(false), Gestionnaire(AGestionnaire) {}

  ILectureEcritureCommandesModifications* GetLectureEcritureCommandes() override {
    return AvecLecture ? this : nullptr;
  }
  IBaseXi* GetBaseXi() override { return this; }
  // Guards GetIdProxies, which dereferences the optional: without an id the base offers no source,
  // and the id must not be asked for.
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

  TFauxGestionnaire& Gestionnaire;
  // Held by pointer so that a test can destroy the registered objects while the base itself lives
  // on.
  std::unique_ptr<TDictionnaireObjetParClasse> Objets = std::make_unique<TDictionnaireObjetParClasse>();
  bool AvecLecture = true;
  std::optional<Guid> IdProxies;
  std::vector<Lecture> Lectures;
};

// The tests rely on these two ids being different, not on their values.
constexpr Guid kCeClient = Guid::Litteral("{6F1C2B7E-1D44-4C1B-9E0A-3C5A8D2F7B10}");
constexpr Guid kAutreClient = Guid::Litteral("{0B9D4E21-7A3C-4F58-8B61-2E4D9C0A5F33}");

class GestionNotificationsCommandesModifications : public testing::Test {
protected:
  TFauxInvocateur& Diffusion() { return gestionnaire->De(INotifieurCSCommandesModifications::IID); }

  // Declared before the base, which keeps a reference to it: members are destroyed in reverse
  // order, so the subscriber goes while its invoker still exists.
  std::unique_ptr<TFauxGestionnaire> gestionnaire = CreerPossede<TFauxGestionnaire>();
  std::unique_ptr<TFausseNetBase> base = CreerPossede<TFausseNetBase>(*gestionnaire);
  const TBytes commandes{1, 2, 3};
};

TEST_F(GestionNotificationsCommandesModifications, TheBaseOwnsTheSubscriber) {
  // The returned pointer is borrowed; the dictionary of the base owns the object.
  TGestionNotificationsCommandesModifications* gestion = TGestionNotificationsCommandesModifications::Creer(*base);
  EXPECT_EQ(base->Objets->Get_(TGestionNotificationsCommandesModifications::StaticClassType()), gestion);
  EXPECT_EQ(Diffusion().NombreAbonnes(), 1);

  // The base goes: broadcasts no longer reach the subscriber.
  base->Objets.reset();
  EXPECT_EQ(Diffusion().NombreAbonnes(), 0);
  Diffusion().Diffuser(commandes, kCeClient);
  // The base is still there to record a read, so an empty list shows that the subscription ended
  // with the dictionary.
  EXPECT_TRUE(base->Lectures.empty());
}

TEST_F(GestionNotificationsCommandesModifications, CommandsAreReplayedAsTheEchoOfThisClientOnlyWhenTheIdMatches) {
  TGestionNotificationsCommandesModifications::Creer(*base);
  Diffusion().Diffuser(commandes, kCeClient);  // no source of proxies' id
  base->IdProxies = kCeClient;
  Diffusion().Diffuser(commandes, kAutreClient);
  Diffusion().Diffuser(commandes, kCeClient);
  Diffusion().Diffuser(TBytes(), kCeClient);  // nothing to replay

  // Four broadcasts give three reads, as the empty stream is dropped. The first two are not
  // echoes: one came while the base had no id, the other bore a different id.
  ASSERT_EQ(base->Lectures.size(), 3u);
  EXPECT_FALSE(base->Lectures[0].EstEmetteur);
  EXPECT_FALSE(base->Lectures[1].EstEmetteur);
  EXPECT_TRUE(base->Lectures[2].EstEmetteur);
  for (const Lecture& lecture : base->Lectures) {
    EXPECT_EQ(lecture.Flux, commandes);
    EXPECT_EQ(lecture.Gestionnaire, gestionnaire.get());
  }

  // A base without a command reader ignores every notification.
  base->AvecLecture = false;
  Diffusion().Diffuser(commandes, kCeClient);
  // The count stays at 3 although the id matches and the stream is not empty.
  EXPECT_EQ(base->Lectures.size(), 3u);
}

}  // namespace
}  // namespace orv
