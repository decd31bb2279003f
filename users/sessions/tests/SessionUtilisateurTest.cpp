/*
 * Exercises a user session from its creation to its freezing and back: fillers, extensions,
 * reconnection token, impersonation stack and validity guard. The doubles below count their calls
 * or write to a journal owned by the test, so checks can compare what happened and in which order.
 * Fillers are handed over at creation, and one that was not ready gets another chance at each
 * ReprendreRemplissage. Invalider strips and freezes the session; Revalider makes it usable again
 * and runs the fillers anew. The last test follows the anonymous server administrator from the
 * acceptance of its identity to the right its filler adds.
 */
#include "users/sessions/SessionUtilisateur.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/Hexa.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "tests/support/AttendreException.h"
#include "users/sessions/AdminServeurAnonyme.h"
#include "users/sessions/InformationsSession.h"
#include "users/sessions/tests/SessionsEssais.h"

namespace orv {
namespace {

using test::CreerSessionEssai;
using test::TQuiSessionsEssai;

// A filler that notes its calls; PeutRemplir answers its table in turn (the last answer stays).
class TRemplisseurSessionEssai : public TObjetInterfacable, public IRemplisseurSessionUtilisateur {
  ORV_CLASSE(TRemplisseurSessionEssai, TObjetInterfacable, IRemplisseurSessionUtilisateur)
public:
  TRemplisseurSessionEssai(bool AConcerne, std::vector<bool> APeutRemplir, bool AEchec = false)
      : TObjetInterfacable(true), FConcerne(AConcerne), FPeutRemplir(std::move(APeutRemplir)), FEchec(AEchec) {}
  bool Concerne(ISessionUtilisateur*) override {
    ++FConcerneAppels;
    return FConcerne;
  }
  bool PeutRemplir(ISessionUtilisateur*) override {
    // The min holds the index on the last entry once the table runs out: {false, true} answers
    // false, true, true. The table must have at least one entry, because size() - 1 wraps around
    // on an empty one.
    const bool reponse = FPeutRemplir[std::min(FPeutRemplirAppels, FPeutRemplir.size() - 1)];
    ++FPeutRemplirAppels;
    return reponse;
  }
  void Remplir(ISessionUtilisateur*) override {
    // The throw comes before the count, so FRemplirAppels holds completed fills only.
    if (FEchec) throw EConvertError(u"Remplissage refusé");
    ++FRemplirAppels;
  }
  int FConcerneAppels = 0;
  size_t FPeutRemplirAppels = 0;
  int FRemplirAppels = 0;

private:
  bool FConcerne;
  std::vector<bool> FPeutRemplir;
  bool FEchec;
};

// An extension that notes when it is released or told of the base loading.
class TExtensionSessionEssai : public TObjetInterfacable,
                               public IExtensionSessionLiberable,
                               public IDroitAbonneChargementBase {
  ORV_CLASSE(TExtensionSessionEssai, TObjetInterfacable, IExtensionSessionLiberable, IDroitAbonneChargementBase)
public:
  TExtensionSessionEssai(std::vector<std::string>& AJournal, std::string ANom)
      : TObjetInterfacable(true), FJournal(AJournal), FNom(std::move(ANom)) {}
  // The entry carries both the action and the name, so one journal can show the relative order of
  // several extensions.
  void Liberer() override { FJournal.push_back("liberer " + FNom); }
  void SurChargementBase() override { FJournal.push_back("base " + FNom); }

private:
  // Borrowed from the test: the journal has to be declared before the session that holds this
  // extension, so that it is destroyed after it.
  std::vector<std::string>& FJournal;
  std::string FNom;
};

// A filler that gives the session a new base-load subscriber each time it fills it.
class TRemplisseurAbonneEssai : public TObjetInterfacable, public IRemplisseurSessionUtilisateur {
  ORV_CLASSE(TRemplisseurAbonneEssai, TObjetInterfacable, IRemplisseurSessionUtilisateur)
public:
  explicit TRemplisseurAbonneEssai(std::vector<std::string>& AJournal) : TObjetInterfacable(true), FJournal(AJournal) {}
  bool Concerne(ISessionUtilisateur*) override { return true; }
  bool PeutRemplir(ISessionUtilisateur*) override { return true; }
  void Remplir(ISessionUtilisateur* ASession) override {
    ++FRemplissages;
    // The number of the fill becomes the extension's name, so a later "base 3" shows that the
    // subscriber came from the third fill.
    ASession->AjouterExtension(
        IDroitAbonneChargementBase::IID,
        Ref<IDroitAbonneChargementBase>(Creer<TExtensionSessionEssai>(FJournal, std::to_string(FRemplissages))));
  }

private:
  std::vector<std::string>& FJournal;
  int FRemplissages = 0;
};

// With a null journal the identity's resets go unrecorded; a test that checks the order of release
// passes its own.
std::unique_ptr<TQui> QuiSessionEssai(std::vector<std::string>* AJournal = nullptr) {
  return CreerPossede<TQuiSessionsEssai>(AJournal, uint8_t{0}, 17);
}

// A plain function, since DefinirSourceTickCount is given its address. The constant value makes
// the freezing thresholds exact.
uint64_t TickSessionEssai() { return 5000; }

TEST(SessionUtilisateur, FillersRunWhenTheyConcernAndCanFill) {
  const struct {
    const char* Nom;
    bool Concerne;
    std::vector<bool> PeutRemplir;
    // These are running totals, not fills per step: {0, 1, 1} means that the filler ran at the
    // first resumption and was not run again at the second.
    int RemplirApres[3];  // after the creation, the first and the second resumption
  } cas[] = {
      {"not concerned", false, {true}, {0, 0, 0}},
      {"ready", true, {true}, {1, 1, 1}},
      {"ready at the second resumption", true, {false, false, true}, {0, 0, 1}},
      {"ready at the first resumption", true, {false, true}, {0, 1, 1}},
      {"never ready", true, {false}, {0, 0, 0}},
  };
  for (const auto& c : cas) {
    // A new filler for each case, so that its counters and its place in the answer table start
    // from zero.
    const auto remplisseur = Creer<TRemplisseurSessionEssai>(c.Concerne, c.PeutRemplir);
    const auto session =
        CreerSessionEssai(gsClientExecutable, QuiSessionEssai(), {Ref<IRemplisseurSessionUtilisateur>(remplisseur)});
    EXPECT_EQ(remplisseur->FRemplirAppels, c.RemplirApres[0]) << c.Nom;
    session->ReprendreRemplissage();
    EXPECT_EQ(remplisseur->FRemplirAppels, c.RemplirApres[1]) << c.Nom;
    session->ReprendreRemplissage();
    EXPECT_EQ(remplisseur->FRemplirAppels, c.RemplirApres[2]) << c.Nom;
    // An unconcerned filler is set aside before PeutRemplir is asked, at the creation and at both
    // resumptions.
    if (!c.Concerne) EXPECT_EQ(remplisseur->FPeutRemplirAppels, 0u) << c.Nom;
  }
}

// The exception of a filler crosses the session's constructor, so the caller gets the error and no
// half-filled session.
TEST(SessionUtilisateur, AFillerFailureLeavesTheCreation) {
  const auto remplisseur = Creer<TRemplisseurSessionEssai>(true, std::vector<bool>{true}, true);
  test::AttendreException<EConvertError>(
      [&] { CreerSessionEssai(gsApi, QuiSessionEssai(), {Ref<IRemplisseurSessionUtilisateur>(remplisseur)}); },
      u"Remplissage refusé");
}

TEST(SessionUtilisateur, BaseLoadSubscribersHearInOrderWithNothingPending) {
  std::vector<std::string> journal;
  const auto session = CreerSessionEssai(gsClientExecutable, QuiSessionEssai());
  // This extension is filed under IExtensionSessionLiberable, yet it hears the base load like the
  // next one: what counts is the interface the object implements, not the key or the reference
  // type it was added with.
  session->AjouterExtension(IExtensionSessionLiberable::IID,
                            Ref<IExtensionSessionLiberable>(Creer<TExtensionSessionEssai>(journal, "a")));
  session->AjouterExtension(IDroitAbonneChargementBase::IID,
                            Ref<IExtensionSessionLiberable>(Creer<TExtensionSessionEssai>(journal, "b")));
  // No filler is waiting, but each resumption still notifies the subscribers, so two calls give
  // two full rounds in the order of addition.
  session->ReprendreRemplissage();
  session->ReprendreRemplissage();
  EXPECT_EQ(journal, (std::vector<std::string>{"base a", "base b", "base a", "base b"}));
}

// Revalidation empties the extensions: the subscribers they were go with them, and only the one
// the fillers give again hears of the base.
TEST(SessionUtilisateur, RevalidationDropsTheSubscribersOfTheExtensionsItRemoves) {
  std::vector<std::string> journal;
  const Guid jeton = CreateGUID();
  const auto session =
      CreerSessionEssai(gsClientExecutable, QuiSessionEssai(),
                        {Ref<IRemplisseurSessionUtilisateur>(Creer<TRemplisseurAbonneEssai>(journal))}, jeton);
  // The creation already filled the session once and each turn fills it again, so the subscribers
  // are named 1, 2 and 3 in turn.
  for (int i = 0; i < 2; ++i) {
    session->Invalider();
    session->Revalider(jeton, Guid{}, {});
  }
  // Drops whatever the creation and the two turns wrote, so that the check sees the notifications
  // of this one resumption.
  journal.clear();
  session->ReprendreRemplissage();
  EXPECT_EQ(journal, (std::vector<std::string>{"base 3"}));
}

TEST(SessionUtilisateur, AnInvalidatedSessionIsFrozenAndGuarded) {
  // Declared before the session, so that the tracer is in place when the session is created and is
  // removed only after the local reference to it is gone.
  test::TraceurSessionsTemporaire traces;
  std::vector<std::string> journal;
  const Guid jeton = CreateGUID();
  const auto session = CreerSessionEssai(gsClientExecutable, QuiSessionEssai(&journal), {}, jeton);
  session->AjouterExtension(IExtensionSessionLiberable::IID,
                            Ref<IExtensionSessionLiberable>(Creer<TExtensionSessionEssai>(journal, "extension")));
  session->AjouterExtensionContexte(
      IExtensionSessionLiberable::IID,
      Ref<IExtensionSessionLiberable>(Creer<TExtensionSessionEssai>(journal, "contexte")));
  // A valid session is not frozen, even against the largest threshold.
  EXPECT_FALSE(session->EstGeleeAvant(INT64_MAX));

  // Invalider records the tick that EstGeleeAvant compares with later, so the fixed source is
  // needed around this call alone.
  DefinirSourceTickCount(&TickSessionEssai);
  session->Invalider();
  DefinirSourceTickCount(nullptr);

  // The identity is reset first, then the session's own extensions are released, then those of the
  // context.
  EXPECT_EQ(journal, (std::vector<std::string>{"qui", "liberer extension", "liberer contexte"}));
  EXPECT_FALSE(session->EstValide());
  // The token and the id stay readable on an invalid session, whereas GetQui and GetGenre pass
  // through the guard and raise.
  EXPECT_EQ(session->GetJeton(), jeton);
  const Guid id = session->GetId();
  test::AttendreException([&] { session->GetQui(); }, u"Session invalide");
  test::AttendreException([&] { session->GetGenre(); }, u"Session invalide");
  // The comparison is strict: a session frozen at 5000 is not frozen before 5000, but it is frozen
  // before 5001.
  const std::pair<int64_t, bool> seuils[] = {{4999, false}, {5000, false}, {5001, true}};
  for (const auto& [seuil, gelee] : seuils) EXPECT_EQ(session->EstGeleeAvant(seuil), gelee) << seuil;
  const std::string lignes = traces.Lire();
  // The first line comes from Invalider itself, the second from the accesses that the guard
  // refused.
  EXPECT_NE(lignes.find("La session " + UTF8Encode(id.ToString()) + " est invalide"), std::string::npos);
  EXPECT_NE(lignes.find("Session invalide : " + UTF8Encode(id.ToString())), std::string::npos);

  // A suspended session passes the guard but is not valid.
  session->Revalider(jeton, Guid{}, {});
  session->Suspendre();
  EXPECT_FALSE(session->EstValide());
  EXPECT_NE(session->GetQui(), nullptr);
}

TEST(SessionUtilisateur, RevalidationTracesTheTokenAsAFingerprint) {
  test::TraceurSessionsTemporaire traces;
  const Guid jeton = CreateGUID();
  const Guid autre = CreateGUID();
  const auto session = CreerSessionEssai(gsClientExecutable, QuiSessionEssai(), {}, jeton);
  const String id = session->GetId().ToString();
  session->Invalider();
  // The same token again is reported as unchanged; the next call brings another one, which
  // replaces it although the session is already valid.
  session->Revalider(jeton, Guid{}, TypeProfilSession(1, AutoriseModif, 0, 17, 2));
  session->Revalider(autre, Guid{}, {});
  EXPECT_EQ(session->GetJeton(), autre);
  const std::string lignes = traces.Lire();
  EXPECT_NE(lignes.find(UTF8Encode(u"La session " + id + u" est à nouveau valide. Le token de reconnexion est " +
                                   EmpreinteJetonReconnexion(jeton) + u" (inchangé)")),
            std::string::npos);
  // The line end right after the fingerprint proves that no "(inchangé)" follows the new token.
  EXPECT_NE(
      lignes.find(UTF8Encode(u"La session " + id + u" est à nouveau valide. Le nouveau token de reconnexion est " +
                             EmpreinteJetonReconnexion(autre) + u"\r\n")),
      std::string::npos);
  for (const Guid& g : {jeton, autre}) {
    const std::string texte = UTF8Encode(g.ToString());
    EXPECT_EQ(lignes.find(texte), std::string::npos);
    // The text of a Guid has 38 characters with its braces; taking 36 from position 1 also rules
    // out the token written without them.
    EXPECT_EQ(lignes.find(texte.substr(1, 36)), std::string::npos);
  }
}

TEST(SessionUtilisateur, TokenStackAndExtensionLookups) {
  // A null token is not kept: the session comes out with a token of its own.
  const auto sansJeton = CreerSessionEssai(gsApi, QuiSessionEssai(), {}, Guid{});
  EXPECT_FALSE(sansJeton->GetJeton().IsNull());

  const auto session = CreerSessionEssai(gsClientHttp, QuiSessionEssai());
  EXPECT_EQ(session->DepilerSession(), nullptr);
  // A null session takes a level like any other, which brings the level to 2 after the next push.
  session->EmpilerSession(nullptr);
  session->EmpilerSession(sansJeton);
  EXPECT_EQ(session->GetNiveauImpersonnalisation(), 2);
  EXPECT_EQ(session->DepilerSession(), sansJeton);
  // This null is the one that was pushed, not the answer of an empty stack; the level of 0 below
  // confirms that both entries are gone.
  EXPECT_EQ(session->DepilerSession(), nullptr);
  EXPECT_EQ(session->GetNiveauImpersonnalisation(), 0);

  Guid guid;
  Ref<IInterface> informations;
  // The genre of the session decides which information extension is looked up, and its absence
  // raises instead of returning false.
  test::AttendreException([&] { session->GetInformations(guid, informations); },
                          u"Extension non recensée {99B1762A-5A9B-4344-A220-A40164787372}");
  const Ref<IInterface> parExtension(
      Ref<IInformationsSessionClientHttp>(Creer<TInformationsSessionClientHttp>(true, u"extension")));
  const Ref<IInterface> parContexte(
      Ref<IInformationsSessionClientHttp>(Creer<TInformationsSessionClientHttp>(true, u"contexte")));
  session->AjouterExtension(IInformationsSessionClientHttp::IID, parExtension);
  EXPECT_TRUE(session->GetInformations(guid, informations));
  EXPECT_EQ(guid, IInformationsSessionClientHttp::IID);
  EXPECT_EQ(Interroger<IInformationsSessionClientHttp>(informations)->GetTexte(), u"extension");

  // For the same IID the context extension hides the session's one without replacing it: emptying
  // the context brings "extension" back.
  session->AjouterExtensionContexte(IInformationsSessionClientHttp::IID, parContexte);
  Ref<IInterface> trouvee;
  ASSERT_TRUE(session->TryGetExtension(IInformationsSessionClientHttp::IID, trouvee));
  EXPECT_EQ(Interroger<IInformationsSessionClientHttp>(trouvee)->GetTexte(), u"contexte");
  session->ViderExtensionsContexte();
  ASSERT_TRUE(session->TryGetExtension(IInformationsSessionClientHttp::IID, trouvee));
  EXPECT_EQ(Interroger<IInformationsSessionClientHttp>(trouvee)->GetTexte(), u"extension");
  // A failed lookup also clears the output reference, which still held the extension found just
  // before.
  EXPECT_FALSE(session->TryGetExtension(IInformationsSessionApi::IID, trouvee));
  EXPECT_EQ(trouvee, nullptr);

  const auto api = CreerSessionEssai(gsApi, QuiSessionEssai());
  api->AjouterExtension(IInformationsSessionApi::IID,
                        Ref<IInformationsSessionApi>(Creer<TInformationsSessionApi>(true, 42)));
  ASSERT_TRUE(api->GetInformations(guid, informations));
  EXPECT_EQ(Interroger<IInformationsSessionApi>(informations)->GetValeur(), 42);
}

TEST(SessionUtilisateur, AnonymousServerAdministrator) {
  const Ref<IInstanciateurQui> instanciateur(Creer<TInstanciateurQuiAdminServeurAnonyme>(true));
  for (const TypeGenreSession genre : {gsApplicative, gsClientExecutable, gsClientHttp, gsApi}) {
    for (const uint8_t genreUtilisateur : {0, 1}) {
      // 4294967294 is -2 read as an unsigned 32-bit number. Its neighbour 4294967295 and an
      // ordinary 7 check that only the exact value passes.
      for (const uint32_t ident : {4294967294u, 4294967295u, 7u}) {
        // Of the 24 combinations two are accepted: the executable client and the HTTP client, each
        // with user kind 0 and ident 4294967294.
        const bool attendu =
            (genre == gsClientExecutable || genre == gsClientHttp) && genreUtilisateur == 0 && ident == 4294967294u;
        // The casts matter for the message: a uint8_t sent to a stream prints as a character, not
        // as a number.
        EXPECT_EQ(instanciateur->Accepte(genre, Guid{}, nullptr, genreUtilisateur, ident), attendu)
            << static_cast<int>(genre) << ' ' << static_cast<int>(genreUtilisateur) << ' ' << ident;
      }
    }
  }
  const Ref<IRemplisseurSessionUtilisateur> remplisseur(Creer<TRemplisseurSessionAdminServeurAnonyme>(true));
  const auto session = CreerSessionEssai(
      gsClientHttp, instanciateur->CreerQui(gsClientHttp, Guid{}, nullptr, 0, kIdentAdminServeurAnonyme, 0),
      {remplisseur});
  Ref<IInterface> extension;
  ASSERT_TRUE(session->TryGetExtension(IDroitAdministrationServeur::IID, extension));
  const auto droit = Interroger<IDroitAdministrationServeur>(extension);
  // The filler grants the right of bit 3 and no other.
  EXPECT_EQ((std::vector<bool>{droit->DroitBit0(), droit->DroitBit1(), droit->DroitBit2(), droit->DroitBit3(),
                               droit->DroitBit4()}),
            (std::vector<bool>{false, false, false, true, false}));

  // Another administrator ident, or another identity, gets nothing.
  std::vector<std::unique_ptr<TQui>> autres;
  // unique_ptr cannot be copied out of a braced initializer list, so the vector is filled one
  // element at a time.
  autres.push_back(CreerPossede<TQuiAdminServeur>(7));
  autres.push_back(QuiSessionEssai());
  for (auto& qui : autres) {
    const auto autre = CreerSessionEssai(gsClientHttp, std::move(qui), {remplisseur});
    EXPECT_FALSE(autre->ConnaitExtension(IDroitAdministrationServeur::IID));
  }
}

}  // namespace
}  // namespace orv
