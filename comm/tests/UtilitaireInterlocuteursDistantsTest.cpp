/*
 * Checks how the channel to encrypt is found along a route and how its key is sent. A route is a
 * list of steps, each an interlocutor or a channel. EtapeCanalAChiffrer looks in it for the holder
 * of the key, and ChiffrerCanal and EffacerCleCanal pass the key to RouterCleChiffrement. The fake
 * interlocutor returns a route set by the test and records the keys instead of sending them.
 */
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "comm/tests/FauxInterlocuteur.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

// An interlocutor whose route to its target is given, and that records the keys it routes.
class TInterlocuteurCleCanalEssai : public essais::TFauxInterlocuteur {
public:
  struct Cle {
    Guid Source, Cible, Detenteur;
    TBytes Materiau;
  };
  TypeItineraire Itineraire;
  std::vector<Cle> Cles;

  // The target is ignored: a test assigns Itineraire between calls to change the answer.
  TypeItineraire GetItineraire(const Guid&) override { return Itineraire; }
  void RouterCleChiffrement(const Guid& AIdSource, const Guid& AIdCible, const Guid& AIdDetenteur,
                            const TBytes& AMateriau) override {
    Cles.push_back({AIdSource, AIdCible, AIdDetenteur, AMateriau});
  }
};

TypeInfoEtapeItineraire EtapeInterlocuteurCleEssai(const Guid& AId, const Ref<IInterlocuteur>& AObjet = nullptr) {
  TypeInfoEtapeItineraire etape;
  etape.EstInterlocuteur = true;
  etape.IDInterlocuteur = AId;
  etape.Interlocuteur = AObjet;
  return etape;
}

// A step not marked as an interlocutor stands for a channel, so this relies on EstInterlocuteur
// being false by default.
TypeInfoEtapeItineraire EtapeCanalCleEssai() { return TypeInfoEtapeItineraire{}; }

TEST(UtilitaireInterlocuteursDistants, LeCanalAChiffrerEtSonDetenteurSelonLItineraire) {
  const Guid source = CreateGUID(), a = CreateGUID(), b = CreateGUID();
  // A function pointer loses the default argument, which is why nullptr is written out in the
  // table.
  const auto I = EtapeInterlocuteurCleEssai;
  const auto C = EtapeCanalCleEssai;
  struct Cas {
    const char* Nom;
    TypeItineraire Itineraire;
    std::optional<Guid> Detenteur;
  };
  const std::vector<Cas> cas{
      {"vide", {}, std::nullopt},
      {"I", {I(a, nullptr)}, std::nullopt},
      {"I C I", {I(a, nullptr), C(), I(b, nullptr)}, std::nullopt},
      {"I C", {I(a, nullptr), C()}, std::nullopt},
      {"I C C B", {I(a, nullptr), C(), C(), I(b, nullptr)}, b},
      {"I C C", {I(a, nullptr), C(), C()}, source},
      {"I C C B C I", {I(a, nullptr), C(), C(), I(b, nullptr), C(), I(a, nullptr)}, std::nullopt},
      {"I C C C", {I(a, nullptr), C(), C(), C()}, source},
  };
  for (const Cas& c : cas) {
    Guid detenteur;
    const bool trouve = EtapeCanalAChiffrer(source, c.Itineraire, detenteur);
    EXPECT_EQ(trouve, c.Detenteur.has_value()) << c.Nom;
    if (trouve && c.Detenteur) {
      EXPECT_EQ(detenteur, *c.Detenteur) << c.Nom;
    }
  }
}

TEST(UtilitaireInterlocuteursDistants, ChiffrerEtEffacerRoutentLaCleOuSignalentLAbsenceDeCanal) {
  Ref<TInterlocuteurCleCanalEssai> interlocuteur(Creer<TInterlocuteurCleCanalEssai>());
  const Guid b = CreateGUID();
  interlocuteur->Itineraire = {EtapeInterlocuteurCleEssai(interlocuteur->GetId()), EtapeCanalCleEssai(),
                               EtapeCanalCleEssai(), EtapeInterlocuteurCleEssai(b)};
  ChiffrerCanal(interlocuteur->Moi(), TBytes{1, 2, 3});
  EffacerCleCanal(interlocuteur->Moi());
  ASSERT_EQ(interlocuteur->Cles.size(), 2u);
  EXPECT_EQ(interlocuteur->Cles[0].Source, interlocuteur->GetId());
  EXPECT_EQ(interlocuteur->Cles[0].Cible, interlocuteur->GetIdCible());
  EXPECT_EQ(interlocuteur->Cles[0].Detenteur, b);
  EXPECT_EQ(interlocuteur->Cles[0].Materiau, (TBytes{1, 2, 3}));
  // Erasing is the same routing call as setting, with empty key material.
  EXPECT_TRUE(interlocuteur->Cles[1].Materiau.empty());

  // A single channel between the interlocutors leaves nothing to encrypt. TransmettreCleCanal
  // reports it with false, ChiffrerCanal with an exception, and the count of routed keys stays at
  // 2.
  interlocuteur->Itineraire = {EtapeInterlocuteurCleEssai(interlocuteur->GetId()), EtapeCanalCleEssai(),
                               EtapeInterlocuteurCleEssai(b)};
  EXPECT_FALSE(TransmettreCleCanal(interlocuteur->Moi(), TBytes{1}));
  test::AttendreException([&] { ChiffrerCanal(interlocuteur->Moi(), TBytes{1}); },
                          u"Le canal de communication à chiffrer n'a pas pu être identifié.");
  EXPECT_EQ(interlocuteur->Cles.size(), 2u);
}

TEST(UtilitaireInterlocuteursDistants, UnRoleEstChercheParmiLesInterlocuteursConnus) {
  Ref<essais::TFauxInterlocuteur> controleur(Creer<essais::TFauxInterlocuteur>(0x4u));
  const TypeItineraire itineraire{EtapeInterlocuteurCleEssai(CreateGUID()), EtapeCanalCleEssai(),
                                  EtapeInterlocuteurCleEssai(controleur->GetId(), controleur->Moi())};
  // Roles are bit masks and one common bit is enough: 0x4 & 0x6 is 0x4, whereas 0x4 & 0x2 is 0.
  // The first interlocutor has no object, so it cannot supply a role.
  EXPECT_TRUE(ItineraireAvecRole(itineraire, 0x6u));
  EXPECT_FALSE(ItineraireAvecRole(itineraire, 0x2u));
  EXPECT_FALSE(ItineraireAvecRole({}, 0xFFFFFFFFu));
}

}  // namespace
}  // namespace orv
