/*
 * Checks that a notifier passes one call on to all its subscribers, in the order they were added.
 * Two recorders, "a" and "b", are registered with both a session notifier and an impact notifier
 * and write to one shared journal. The test calls the interface obtained from each notifier's
 * diffuser, never the recorders themselves. The journal then proves the order, and a counter in
 * the context passed by reference proves that the subscribers work on the same object.
 */
#include "comm/tcp/NotifieursSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

// An inert session: the methods return empty or neutral values, as the test needs nothing more
// than a non-null reference to hand over.
class TSessionNotifEssai : public TObjetInterfacable, public ISessionUtilisateur {
  ORV_CLASSE(TSessionNotifEssai, TObjetInterfacable, ISessionUtilisateur)
public:
  TSessionNotifEssai() : TObjetInterfacable(true) {}
  // Only passed along by the notifiers: nothing of it is asked.
  void LibererRessources() override {}
  void Invalider() override {}
  void Revalider(const Guid&, const Guid&, const TypeProfilSession&) override {}
  void ReprendreRemplissage() override {}
  TypeGenreSession GetGenre() override { return gsApplicative; }
  Guid GetId() override { return {}; }
  Guid GetIdInterlocuteur() override { return {}; }
  void SetIdInterlocuteur(const Guid&) override {}
  TDateTime GetHeureCreation() override { return 0; }
  bool EstGeleeAvant(int64_t) override { return false; }
  int32_t GetValeur() override { return 0; }
  bool EstValide() override { return true; }
  void Suspendre() override {}
  TQui* GetQui() override { return nullptr; }
  void AjouterExtension(const Guid&, const Ref<IInterface>&) override {}
  void AjouterExtensionContexte(const Guid&, const Ref<IInterface>&) override {}
  void SupprimerExtensionContexte(const Guid&) override {}
  TDictExtensionsParcourable* GetExtensions() override { return nullptr; }
  TDictExtensionsParcourable* GetExtensionsContexte() override { return nullptr; }
  void ViderExtensionsContexte() override {}
  bool GetInformations(Guid&, Ref<IInterface>&) override { return false; }
  TypeProfilSession GetProfil() override { return {}; }
  std::vector<Ref<IInterface>> GetObjetsAssocies() override { return {}; }
  Guid GetJeton() override { return {}; }
  Ref<ISessionUtilisateur> DepilerSession() override { return nullptr; }
  void EmpilerSession(const Ref<ISessionUtilisateur>&) override {}
  int32_t GetNiveauImpersonnalisation() override { return 0; }
  int64_t ActualiserHeure() override { return 0; }
  bool ConnaitExtension(const Guid&) override { return false; }
  bool TryGetExtension(const Guid&, Ref<IInterface>&) override { return false; }
};

// Implements both notification interfaces, so a single object can subscribe to both notifiers and
// its lines fall into one sequence.
class TAbonneNotifSessionEssai : public TObjetInterfacable,
                                 public INotifSession,
                                 public INotifImpactSessionsUtilisateur {
  ORV_CLASSE(TAbonneNotifSessionEssai, TObjetInterfacable, INotifSession, INotifImpactSessionsUtilisateur)
public:
  TAbonneNotifSessionEssai(std::vector<std::string>& AJournal, std::string ANom)
      : TObjetInterfacable(true), FJournal(AJournal), FNom(std::move(ANom)) {}
  // Notes whether a session really came through: a null one would add " ?" to the line and break
  // the comparison.
  void NouvelleSession(const Ref<ISessionUtilisateur>& ASession) override { Noter("nouvelle", ASession != nullptr); }
  void ChangementSessionCourante(const Ref<ISessionUtilisateur>&, int32_t ANiveau) override {
    Noter("courante " + std::to_string(ANiveau), true);
  }
  void FermetureSession(const Ref<ISessionUtilisateur>&) override { Noter("fermeture", true); }
  void SuppressionSession(const Ref<ISessionUtilisateur>&) override { Noter("suppression", true); }
  void SurEvenementImpactantSessions(TypeEventImpactantSession) override { Noter("evenement", true); }
  // Changes the context as well as noting the call. With two subscribers the level goes from 0 to
  // 1 to 2, which would not happen if each were given its own copy.
  void EntrerSectionImpersonnalisationEnTantQueApp(TypeContexteImpersonnalisation& AContexte) override {
    ++AContexte.NiveauImpersonnalisation;
    Noter("entrer", true);
  }
  // This method and the next write nothing, so a call to either would go unseen in the journal.
  void EntrerSectionImpersonnalisationEnTantQueClientLocale(TypeContexteImpersonnalisation&, bool) override {}
  void SortirSectionImpersonnalisation(const TypeContexteImpersonnalisation&) override {}
  void BasculerSurLaSessionApplicative() override { Noter("basculer", true); }

private:
  // A line is the subscriber's name, then the event, such as "a courante 2".
  void Noter(const std::string& ATexte, bool AValide) {
    FJournal.push_back(FNom + " " + ATexte + (AValide ? "" : " ?"));
  }
  // Held by reference and shared by the subscribers, so the journal must outlive them. The test
  // declares it first for that reason.
  std::vector<std::string>& FJournal;
  std::string FNom;
};

TEST(NotifieursSession, ChaqueAbonneEntendLesNotificationsDansLOrdre) {
  std::vector<std::string> journal;
  const Ref<INotifieurChangementSession> sessions(Creer<TNotifieurChangementSession>());
  const Ref<INotifieurEventImpactantSession> impacts(Creer<TNotifieurEventImpactantSession>());
  for (const char* nom : {"a", "b"}) {
    // The same object is added to both notifiers, reached through its INotifSession side.
    const Ref<IInterface> abonne(Ref<INotifSession>(Creer<TAbonneNotifSessionEssai>(journal, nom)));
    sessions->GetInvocateurNotifSession()->Ajouter(abonne, false);
    impacts->GetInvocateurNotifImpactSessions()->Ajouter(abonne, false);
  }
  const Ref<ISessionUtilisateur> session(Creer<TSessionNotifEssai>());
  // The diffuser is queried for the interface to notify; calling a method on it once stands for
  // calling each subscriber.
  const Ref<INotifSession> diffuseur = Interroger<INotifSession>(sessions->GetInvocateurNotifSession()->GetDiffuseur());
  diffuseur->NouvelleSession(session);
  diffuseur->ChangementSessionCourante(session, 2);
  const Ref<INotifImpactSessionsUtilisateur> impact =
      Interroger<INotifImpactSessionsUtilisateur>(impacts->GetInvocateurNotifImpactSessions()->GetDiffuseur());
  TypeContexteImpersonnalisation contexte;
  impact->EntrerSectionImpersonnalisationEnTantQueApp(contexte);
  impact->BasculerSurLaSessionApplicative();
  // Each call reaches "a" and then "b" before the next call starts, so the lines alternate instead
  // of being grouped by subscriber.
  EXPECT_EQ(journal, (std::vector<std::string>{"a nouvelle", "b nouvelle", "a courante 2", "b courante 2", "a entrer",
                                               "b entrer", "a basculer", "b basculer"}));
  EXPECT_EQ(contexte.NiveauImpersonnalisation, 2);
}

}  // namespace
}  // namespace orv
