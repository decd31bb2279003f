/*
 * Checks who receives an administrative identity and which rights its session then gets. The
 * instanciator decides from the kind of session, the kind of user and the ident; the filler then
 * adds the rights as session extensions, once the users base is loaded. One test goes through a
 * real sessions manager, where the session exists before the base is loaded and is filled on the
 * loading signal; the others call the instanciator or the filler directly. The bases and managers
 * are local to each test, so no state passes between them.
 */
#include "users/connexion/SessionsAdministrativesUTI.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/properties/tests/InformationApplicationEssai.h"
#include "users/connexion/DroitsUTI.h"
#include "users/connexion/tests/ConnexionEssai.h"
#include "users/sessions/GestionSessionsUtilisateurs.h"
#include "users/sessions/tests/SessionsEssais.h"

namespace orv {
namespace {

// The identifiers of the extensions a session was given, in the order they came.
class TSessionJournalEssai : public TSessionUtilisateur {
  ORV_CLASSE(TSessionJournalEssai, TSessionUtilisateur)
public:
  using TSessionUtilisateur::TSessionUtilisateur;
  void AjouterExtension(const Guid& AGuid, const Ref<IInterface>& AExtension) override {
    // Recorded before the session stores it, so an identifier given twice shows twice here,
    // whatever the session keeps.
    Ajouts.push_back(AGuid);
    TSessionUtilisateur::AjouterExtension(AGuid, AExtension);
  }
  std::vector<Guid> Ajouts;
};

// The session takes ownership of AQui. Its list of fillers is empty, so what Ajouts holds comes
// from the Remplir that the test calls itself.
Ref<TSessionJournalEssai> SessionJournal(std::unique_ptr<TQui> AQui) {
  return Creer<TSessionJournalEssai>(true, gsClientExecutable, CreateGUID(), CreateGUID(),
                                     std::vector<Ref<IInterface>>{}, Guid{}, std::move(AQui), TypeProfilSession{},
                                     std::vector<Ref<IRemplisseurSessionUtilisateur>>{}, 0);
}

// A sessions manager of the console (no frozen sessions) with the factory and one filler.
struct TGestionSessionsConnexionEssai {
  TGestionSessionsConnexionEssai(const Ref<IGestionBaseUtilisateurs>& AGestionBase,
                                 const Ref<IRemplisseurSessionUtilisateur>& ARemplisseur)
      : Gestion(Creer<TGestionSessionsUtilisateurs>(
            Ref<IInformationApplication>(
                Creer<test::TInformationApplicationEssai>(true, TypeVersion{2026, 1}, PKB_OV, GAI_ServeurDonnees)),
            CreerGestionSessionCourante(), Ref<INotifieurChangementSession>(Creer<TNotifieurChangementSession>()),
            Ref<INotifieurEventImpactantSession>(Creer<TNotifieurEventImpactantSession>()), 0, nullptr, nullptr)) {
    // Both are registered before Client can be called: the instanciator must be there to give the
    // new session its identity, and the filler to be found when the base is signalled as loaded.
    Gestion->AjouterInstanciateurQui(Ref<IInstanciateurQui>(Creer<TInstanciateurQuiAdministratifASUTI>(AGestionBase)));
    Gestion->AjouterRemplisseur(ARemplisseur);
  }
  // Stops the manager before Gestion is released, even when a failed ASSERT leaves the test early.
  ~TGestionSessionsConnexionEssai() { Gestion->Arreter(); }

  // User kind 0 with an executable client is a pair the instanciator accepts, so AIdent alone
  // varies between sessions. The session is not asked to become the current one.
  Ref<ISessionUtilisateur> Client(uint32_t AIdent) {
    return Gestion->CreerSessionClientExecutable(PKB_OV, GAI_Client, TypeVersion{2026, 2}, u"poste-1", true, Guid{},
                                                 false, CreateGUID(), CreateGUID(), CreateGUID(), nullptr, 0,
                                                 AutoriseModif, 0, AIdent, 0, ML_ModeAdministratif, false, 0);
  }

  Ref<TGestionSessionsUtilisateurs> Gestion;
};

// The rights a session holds, in a fixed order of interfaces.
std::vector<Guid> DroitsDeSession(ISessionUtilisateur& ASession) {
  std::vector<Guid> droits;
  // The result follows this list, not the order in which the rights were granted. Expected vectors
  // compared with it must keep the same order, since vector equality depends on position.
  for (const Guid& guid :
       {IDroitGestionServeur::IID, IDroitAdministrationServeur::IID, IDroitGestionSecuriteUTI::IID,
        IDroitAdministrationUtilisateurs::IID, IDroitsAdministrationMetier::IID, IDroitHebergement::IID})
    if (ASession.ConnaitExtension(guid)) droits.push_back(guid);
  return droits;
}

}  // namespace

TEST(SessionsAdministrativesUTI, AcceptationParLInstanciateur) {
  struct Cas {
    TypeGenreSession Genre;
    uint8_t GenreUtilisateur;
    uint32_t Ident;
    bool Attendu;
  };
  // 4294967294 and 4294967295 are -2 and -1 as signed 32-bit values: both are refused where ident
  // 102 passes, while 4294967293, just below them, is accepted and marks the limit. User kind 1 is
  // refused even with the accepted ident 102.
  const Cas cas[] = {
      {gsClientExecutable, 0, 102, true},    {gsClientHttp, 0, 102, true},
      {gsApplicative, 0, 102, false},        {gsApi, 0, 102, false},
      {gsClientExecutable, 1, 102, false},   {gsClientExecutable, 0, 4294967294u, false},
      {gsClientHttp, 0, 4294967295u, false}, {gsClientHttp, 0, 4294967293u, true},
  };
  // No users base is given: neither the acceptance nor the creation of the identity below needs
  // one.
  const Ref<IInstanciateurQui> instanciateur = Creer<TInstanciateurQuiAdministratifASUTI>(nullptr);
  for (const Cas& c : cas) {
    // The casts make the trace print numbers; a uint8_t sent to a stream would come out as a
    // character.
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.Genre) << " " << static_cast<int>(c.GenreUtilisateur) << " "
                                    << c.Ident);
    EXPECT_EQ(instanciateur->Accepte(c.Genre, Guid{}, nullptr, c.GenreUtilisateur, c.Ident), c.Attendu);
  }
  const std::unique_ptr<TQui> qui = instanciateur->CreerQui(gsClientHttp, Guid{}, nullptr, 0, 102, 0);
  // The cast only looks at the object, which qui still owns. The ASSERT must come before the ident
  // is read, as a failed cast gives null.
  auto* admin = dynamic_cast<TQuiAdminServeurUTI*>(qui.get());
  ASSERT_NE(admin, nullptr);
  EXPECT_EQ(admin->GetIdentUtilisateur(), 102u);
}

TEST(SessionsAdministrativesUTI, RemplisseurConcerneLesSeulesIdentitesAdministratives) {
  test::TBaseConnexionEssai base;
  base.Base->SetChargee(1);
  const Ref<IRemplisseurSessionUtilisateur> remplisseur = Creer<TRemplisseurSessionAdministratifASUTIOV>(base.Gestion);
  const auto administrative = test::CreerSessionEssai(
      gsClientExecutable, CreerPossede<TQuiAdminServeurUTI>(base.Gestion, test::kIdentAdminConnexion));
  // Same base and same ident as the first session, so only the class of the identity can explain
  // the different answer.
  const auto autreUTI =
      test::CreerSessionEssai(gsClientExecutable, CreerPossede<TQuiUTI>(base.Gestion, test::kIdentAdminConnexion));
  const auto adminServeur = test::CreerSessionEssai(gsClientExecutable, CreerPossede<TQuiAdminServeur>(-2));
  EXPECT_TRUE(remplisseur->Concerne(administrative.get()));
  EXPECT_FALSE(remplisseur->Concerne(autreUTI.get()));
  EXPECT_FALSE(remplisseur->Concerne(adminServeur.get()));
}

TEST(SessionsAdministrativesUTI, DroitsDonnesUneFoisApresLeChargement) {
  const std::vector<Guid> superAdmin = {IDroitGestionServeur::IID, IDroitAdministrationServeur::IID,
                                        IDroitGestionSecuriteUTI::IID, IDroitsAdministrationMetier::IID,
                                        IDroitHebergement::IID};
  const std::vector<Guid> admin = {IDroitGestionServeur::IID, IDroitGestionSecuriteUTI::IID,
                                   IDroitAdministrationUtilisateurs::IID, IDroitsAdministrationMetier::IID,
                                   IDroitHebergement::IID};
  const std::vector<Guid> serveurSeul = {IDroitGestionServeur::IID};
  struct Cas {
    const char* Nom;
    bool ClasseOV;
    uint32_t Ident;
    // A reference, so cases can share the vectors above. The vector written in braces for the
    // third case lives as long as the array, because brace initialisation of an aggregate extends
    // its life.
    const std::vector<Guid>& Droits;
  };
  // The same super administrator gets five rights from the console's filler and two from the base
  // one. With the base filler, an ident that is absent still gets IDroitGestionServeur, like a
  // simple user.
  const Cas cas[] = {
      {"super administrateur", true, test::kIdentSuperAdminConnexion, superAdmin},
      {"administrateur", true, test::kIdentAdminConnexion, admin},
      {"super administrateur, remplisseur de base",
       false,
       test::kIdentSuperAdminConnexion,
       {IDroitGestionServeur::IID, IDroitAdministrationServeur::IID}},
      {"simple, remplisseur de base", false, test::kIdentSimpleConnexion, serveurSeul},
      {"absent, remplisseur de base", false, test::kIdentAbsentConnexion, serveurSeul},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new base for each case: it must start unloaded for the checks made before SetChargee to
    // mean anything.
    test::TBaseConnexionEssai base;
    const Ref<IRemplisseurSessionUtilisateur> remplisseur =
        c.ClasseOV ? Ref<IRemplisseurSessionUtilisateur>(Creer<TRemplisseurSessionAdministratifASUTIOV>(base.Gestion))
                   : Ref<IRemplisseurSessionUtilisateur>(Creer<TRemplisseurSessionAdministratifASUTI>(base.Gestion));
    TGestionSessionsConnexionEssai sessions(Ref<IGestionBaseUtilisateurs>(base.Gestion), remplisseur);
    const Ref<ISessionUtilisateur> session = sessions.Client(c.Ident);
    ASSERT_TRUE(session);
    ASSERT_NE(dynamic_cast<TQuiAdminServeurUTI*>(session->GetQui()), nullptr);
    // The session already has its administrative identity, but no right may be given while the
    // base is not loaded.
    EXPECT_FALSE(remplisseur->PeutRemplir(session.get()));
    EXPECT_TRUE(DroitsDeSession(*session).empty());

    // The base must be marked as loaded before the signal, because the filler refuses to fill
    // until then.
    base.Base->SetChargee(1);
    sessions.Gestion->SignalerChargementBase();
    EXPECT_EQ(DroitsDeSession(*session), c.Droits);
    const size_t nombre = session->GetExtensions()->Values().size();
    // A second signal for the same loading must leave the number of extensions unchanged.
    sessions.Gestion->SignalerChargementBase();
    EXPECT_EQ(session->GetExtensions()->Values().size(), nombre);
  }
}

TEST(SessionsAdministrativesUTI, SansBaseRienARemplir) {
  // The manager exists but holds no base. The filler must answer false here, even for a null
  // session.
  const Ref<test::TGestionBaseConnexionEssai> gestion = Creer<test::TGestionBaseConnexionEssai>(nullptr);
  const Ref<IRemplisseurSessionUtilisateur> remplisseur = Creer<TRemplisseurSessionAdministratifASUTIOV>(gestion);
  EXPECT_FALSE(remplisseur->PeutRemplir(nullptr));
}

TEST(SessionsAdministrativesUTI, OrdreDesDroitsDuRemplisseurDeLaConsole) {
  test::TBaseConnexionEssai base;
  base.Base->SetChargee(1);
  const Ref<TSessionJournalEssai> session =
      SessionJournal(CreerPossede<TQuiAdminServeurUTI>(base.Gestion, test::kIdentAdminConnexion));
  // Remplir is called without a manager, so the journal holds this single filling, in the order of
  // the grants.
  Creer<TRemplisseurSessionAdministratifASUTIOV>(base.Gestion)->Remplir(session.get());
  // The parentheses around the vector keep the macro from splitting its braces at the commas.
  EXPECT_EQ(session->Ajouts, (std::vector<Guid>{IDroitGestionServeur::IID, IDroitGestionSecuriteUTI::IID,
                                                IDroitAdministrationUtilisateurs::IID, IDroitsAdministrationMetier::IID,
                                                IDroitHebergement::IID}));
  // The session hands its extension back as a plain IInterface, so it is queried for the typed
  // right before PeutGererSecurite can be called.
  const Ref<IDroitGestionSecuriteUTI> securite = Interroger<IDroitGestionSecuriteUTI>([&] {
    Ref<IInterface> extension;
    session->TryGetExtension(IDroitGestionSecuriteUTI::IID, extension);
    return extension;
  }());
  ASSERT_TRUE(securite);
  EXPECT_TRUE(securite->PeutGererSecurite());
}

}  // namespace orv
