/*
 * Exercises the static factory that builds parameter sets by protocol, and the separate route by
 * which a set is rebuilt from a stream by its class. The first route needs an instanciator
 * registered for the protocol and gives nothing without one. The second goes through the class's
 * meta-information, where a kind can declare its own instanciator. The factory's registrations are
 * shared by the whole process, so the fixture clears them around each test.
 */
#include <gtest/gtest.h>

#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/Formateur.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Stream.h"
#include "users/delegation/FabriqueDelegationAuthentification.h"

namespace orv {

namespace {

// The Id and the source Id differ, so a set that exchanged the two would be noticed.
constexpr Guid kFabriqueDelegIdEssai = Guid::Litteral("{01020304-0506-0708-090A-0B0C0D0E0F10}");
constexpr Guid kFabriqueDelegSourceEssai = Guid::Litteral("{F1F2F3F4-F5F6-F7F8-F9FA-FBFCFDFEFF00}");

// A kind of the tests that declares a CAS instanciator for itself.
class TParametresFabriqueDelegEssai : public TParametresDelegationAuthentification {
  ORV_CLASSE(TParametresFabriqueDelegEssai, TParametresDelegationAuthentification)
public:
  using TParametresDelegationAuthentification::TParametresDelegationAuthentification;
  // Called with the class being declared, which it passes on so that the instanciator builds this
  // class and not the general one. The counter lets a test see how often this happens.
  static void DeclarerInstanciateur(const ClassInfo* AClasse, IMetaInfoClasse& AMetaInfo) {
    ++FDeclarations;
    AMetaInfo.AjouterExtension(IInstanciateur::IID, Creer<TInstanciateurParametresDelegationCas>(AClasse));
  }
  // Lives as long as the process and is not reset by the fixture, so a test may only reason on its
  // difference from an earlier reading.
  static inline int FDeclarations = 0;

protected:
  // Returns a pointer to a function taking the class and its meta-information; the function is
  // handed over here, not called.
  void (*FonctionDeclarerInstanciateur() const)(const ClassInfo*, IMetaInfoClasse&) override {
    return &TParametresFabriqueDelegEssai::DeclarerInstanciateur;
  }
};

// Stand-alone accessor with constant answers: the tests only compare which accessor a set or the
// factory gives back.
class TAccesseurFabriqueDelegEssai : public TObjetInterfacable, public IAccesseurEspacesModesDeLogin {
  ORV_CLASSE(TAccesseurFabriqueDelegEssai, TObjetInterfacable, IAccesseurEspacesModesDeLogin)
public:
  TAccesseurFabriqueDelegEssai() : TObjetInterfacable(true) {}
  String GetNomEspace(uint8_t) override { return u"X"; }
  uint8_t GetOrdinalEspace(StringView) override { return 1; }
};

// Clearing before protects a test from earlier registrations; clearing after keeps its own from
// reaching later tests.
class FabriqueDelegation : public testing::Test {
protected:
  void SetUp() override { TFabriqueDelegationAuthentification::Nettoyer(); }
  void TearDown() override { TFabriqueDelegationAuthentification::Nettoyer(); }
};

}  // namespace

// Follows one factory through its states: nothing registered, one instanciator per protocol, a
// replaced one, then cleared again.
TEST_F(FabriqueDelegation, InstanciersNameTheSetsOfTheirKind) {
  EXPECT_FALSE(TFabriqueDelegationAuthentification::InstancierParametres(daCAS, kFabriqueDelegIdEssai, u"",
                                                                         kFabriqueDelegSourceEssai))
      << "no instanciator registered";
  const ClassInfo* classe = TParametresDelegationAuthentification::StaticClassType();
  struct Cas {
    TypeDelegationAuthentification protocole;
    Ref<IInstanciateurParametresDelegationAuthentification> instanciateur;
    // The name a set receives when it is requested with an empty name; two of the four kinds leave
    // it empty.
    const char16_t* nomVide;
  };
  const Cas cas[] = {
      {daCAS, Creer<TInstanciateurParametresDelegationCas>(classe), u"CAS"},
      {daWsFed, Creer<TInstanciateurParametresDelegationWsFed>(classe), u"ADFS"},
      {daSAML, Creer<TInstanciateurParametresDelegationSaml>(classe), u""},
      {daEduConnect, Creer<TInstanciateurParametresDelegationEduConnect>(classe), u""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.protocole));
    TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(c.protocole, c.instanciateur);
    auto p = TFabriqueDelegationAuthentification::InstancierParametres(c.protocole, kFabriqueDelegIdEssai, u"",
                                                                       kFabriqueDelegSourceEssai);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetProtocole(), c.protocole);
    EXPECT_EQ(p->GetNom(), c.nomVide);
    EXPECT_EQ(p->GetId(), kFabriqueDelegIdEssai);
    EXPECT_EQ(p->GetIdSourceIdentifiant(), kFabriqueDelegSourceEssai);
    // A name given by the caller is kept whatever the kind, so the default only fills an empty
    // one.
    EXPECT_EQ(TFabriqueDelegationAuthentification::InstancierParametres(c.protocole, Guid(), u"Nom", Guid())->GetNom(),
              u"Nom");
  }

  // A second registration replaces the first; the accessor goes to the sets built.
  Ref<IAccesseurEspacesModesDeLogin> accesseur = Creer<TAccesseurFabriqueDelegEssai>();
  // The loop above already registered daCAS. This instanciator is told to build the test class, so
  // the class of the next set shows which registration was used.
  TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(
      daCAS, Creer<TInstanciateurParametresDelegationCas>(TParametresFabriqueDelegEssai::StaticClassType(), accesseur));
  auto p = TFabriqueDelegationAuthentification::InstancierParametres(daCAS, Guid(), u"", Guid());
  // The factory returns an interface. Querying IAvecConteneur leads back to the object base, and
  // dynamic_cast then checks the actual class.
  auto* objet = dynamic_cast<TParametresFabriqueDelegEssai*>(
      static_cast<TObjetInterfacable*>(Interroger<IAvecConteneur>(p).get()));
  ASSERT_TRUE(objet);
  EXPECT_EQ(objet->Accesseur(), accesseur);
  // Rebuilding a serialised set: an empty set, without the accessor.
  Ref<IInstanciateur> reconstruction = Interroger<IInstanciateur>(
      Creer<TInstanciateurParametresDelegationCas>(TParametresFabriqueDelegEssai::StaticClassType(), accesseur));
  // Instancier takes no settings: the protocol stays daAucune and the name stays empty instead of
  // becoming "CAS", because the reading of the stream is to fill them.
  std::unique_ptr<TObject> vide = reconstruction->Instancier();
  auto* videParametres = dynamic_cast<TParametresFabriqueDelegEssai*>(vide.get());
  ASSERT_TRUE(videParametres);
  EXPECT_FALSE(videParametres->Accesseur());
  EXPECT_EQ(videParametres->GetProtocole(), daAucune);
  EXPECT_EQ(videParametres->GetNom(), u"");

  TFabriqueDelegationAuthentification::AjouterEspacesModesDeLoginSupportes(daCAS, accesseur);
  EXPECT_EQ(TFabriqueDelegationAuthentification::GetEspacesSupportes(daCAS), accesseur);
  EXPECT_FALSE(TFabriqueDelegationAuthentification::GetModesDeLoginSupportes(daSAML));
  // Instanciators of parameters do not serve here: no builder of delegations or clients was
  // registered, and the answer is null, not an exception.
  EXPECT_FALSE(TFabriqueDelegationAuthentification::InstancierDelegation(p));
  EXPECT_FALSE(TFabriqueDelegationAuthentification::InstancierClient(p, dcLeger));

  TFabriqueDelegationAuthentification::Nettoyer();
  EXPECT_FALSE(TFabriqueDelegationAuthentification::InstancierParametres(daCAS, Guid(), u"", Guid()));
}

TEST_F(FabriqueDelegation, ReadsASetOfARegisteredKind) {
  Ref<IDOMDocument> document = TLectureXmlDelegation::ChargerTexte(
      u"<P Protocole=\"daCAS\" Id=\"{01020304-0506-0708-090A-0B0C0D0E0F10}\" Nom=\"Lu\"/>");
  // The element is valid, but no kind is registered for its protocol, so the reading gives null.
  // The same element is read again once daCAS is known.
  EXPECT_FALSE(TFabriqueDelegationAuthentification::LireParametres(document->documentElement(), 3));
  TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(
      daCAS, Creer<TInstanciateurParametresDelegationCas>(TParametresDelegationAuthentification::StaticClassType()));
  auto p = TFabriqueDelegationAuthentification::LireParametres(document->documentElement(), 3);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->GetNom(), u"Lu");
  EXPECT_EQ(p->GetId(), kFabriqueDelegIdEssai);
}

TEST_F(FabriqueDelegation, AKindDeclaresItsInstanciatorOnFirstUseAndTravelsByName) {
  // An earlier test in the same process may already have caused the declaration. The count is
  // therefore compared with this starting value: it may grow by one or not at all.
  const int avant = TParametresFabriqueDelegEssai::FDeclarations;
  Ref<IMetaInfoClasse> info =
      TParametresDelegationAuthentification::GetMetaInfoClasseDe<TParametresFabriqueDelegEssai>();
  ASSERT_TRUE(info);
  EXPECT_TRUE(Supports<IInstanciateur>(info));
  auto p = Creer<TParametresFabriqueDelegEssai>(true);
  // The instance must give the same meta-information object as the request by class, not a second
  // one.
  EXPECT_EQ(Interroger<IAvecMetaInfoClasse>(p)->GetMetaInfoClasse(), info);
  EXPECT_LE(TParametresFabriqueDelegEssai::FDeclarations, avant + 1) << "declared once";

  p->Initialiser(kFabriqueDelegIdEssai, u"Voyage", kFabriqueDelegSourceEssai);
  p->SetProtocole(daCAS);
  p->SetEntityIdForce(u"urn:v");
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  // The factory is empty in this test, so the rebuilding below cannot rely on a registration by
  // protocol.
  f.EcrireObjet(p.get(), TFSTout::Classe());
  flux.SetPosition(0);
  // Only the base class is asked for; the concrete class comes from the name in the stream, as the
  // check on ClassType confirms.
  std::unique_ptr<TParametresDelegationAuthentification> lu =
      LireObjet<TParametresDelegationAuthentification>(f, TFSTout::Classe());
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->ClassType(), TParametresFabriqueDelegEssai::StaticClassType());
  EXPECT_EQ(lu->GetNom(), u"Voyage");
  EXPECT_EQ(lu->GetProtocole(), daCAS);
  EXPECT_EQ(lu->GetEntityIdForce(), u"urn:v");
  EXPECT_EQ(lu->GetIdSourceIdentifiant(), kFabriqueDelegSourceEssai);
}

}  // namespace orv
