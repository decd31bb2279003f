/*
 * Checks the byte formats of the messages exchanged between interlocutors: the kind found in a
 * message word, the payloads of requests, responses, channel keys and closings, route
 * declarations, endpoint descriptors and serialized exceptions. Writers are compared with bytes
 * laid out by hand and then read back, so a mistake shared by a writer and its reader still shows.
 * Malformed payloads are built by altering a few bytes of valid ones, and the error is recognized
 * by its message. Integers are little-endian throughout.
 */
#include "comm/interlocutor/FormatsMessagesInterlocuteur.h"

#include "comm/tests/FauxInterlocuteur.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>


namespace orv {
namespace {

// Builds a payload of zeros with a few bytes set: Octets(6, {{1, 2}}) gives 00 02 00 00 00 00.
// Positions are not checked and must be below ANombre.
TBytes Octets(size_t ANombre, std::initializer_list<std::pair<size_t, uint8_t>> AValeurs = {}) {
  TBytes resultat(ANombre, 0);
  for (auto [position, valeur] : AValeurs) resultat[position] = valeur;
  return resultat;
}

// Turns the outcome into a text that tables can compare, with "(aucune)" when nothing is thrown.
// An exception not derived from Exception passes through and fails the test.
String MessageDe(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const Exception& e) {
    return e.Message();
  }
  return u"(aucune)";
}

// The order is not simply from the lowest bit up: 0x4004 holds 0x4 and 0x4000 and is a route
// probe, so 0x4000 is tested before 0x4. Elsewhere 0x3 is a declaration, 0x10000C a request since
// 0x4 goes before 0x8, and 0x600000 a key since 0x200000 goes before 0x400000.
TEST(FormatsMessagesInterlocuteur, KindIsTheFirstBitInTheFixedOrder) {
  const struct {
    uint32_t Mot;
    TypeGenreMessageInterlocuteur Genre;
  } cas[] = {{0x521, gmiDeclaration},   {0x122, gmiRetrait},       {0x4100, gmiSondeRoute},
             {0x4004, gmiSondeRoute},   {0x3, gmiDeclaration},     {0x6, gmiRetrait},
             {0x80004, gmiRequete},     {0x10000C, gmiRequete},    {0x8, gmiReponse},
             {0x200000, gmiCleCanal},   {0x600000, gmiCleCanal},   {0x400000, gmiFermetureCanal}};
  for (const auto& c : cas) EXPECT_EQ(GenreMessage(c.Mot), c.Genre) << std::hex << c.Mot;
  // The word 0x1030 has bits set, but none that names a kind; it is refused with the message used
  // for requests.
  EXPECT_EQ(MessageDe([] { GenreMessage(0x10 | 0x20 | 0x1000); }), u"La requête a un format incorrect.");
}

TEST(FormatsMessagesInterlocuteur, PayloadLengthsAreCheckedExactly) {
  const String requete = u"La requête a un format incorrect.";
  const String reponse = u"La réponse a un format incorrect.";
  // A request is 28 bytes plus P plus A, with P at byte 20 and A at byte 24: P=1 and A=2 need 31.
  // A response is 5 plus L, with L at byte 1; a key is 20 plus L, with L at byte 16; a closing is
  // exactly 16. Missing and surplus bytes are both refused. In "P huge", bytes 23 and 27 are the
  // high bytes of the two lengths, giving 0xFF000000 twice, a sum that overflows 32 unsigned bits
  // and must not pass for a small one.
  const struct {
    const char* Nom;
    std::function<void(const TBytes&)> Lire;
    TBytes Donnees;
    String Erreur;  // empty: valid
  } cas[] = {
      {"request 28", [](const TBytes& AD) { LireRequete(AD); }, Octets(28), u""},
      {"request 27", [](const TBytes& AD) { LireRequete(AD); }, Octets(27), requete},
      {"request P=1 missing", [](const TBytes& AD) { LireRequete(AD); }, Octets(28, {{20, 1}}), requete},
      {"request P=1, A=2", [](const TBytes& AD) { LireRequete(AD); }, Octets(31, {{20, 1}, {24, 2}}), u""},
      {"request P huge", [](const TBytes& AD) { LireRequete(AD); }, Octets(28, {{23, 0xFF}, {27, 0xFF}}), requete},
      {"request one too many", [](const TBytes& AD) { LireRequete(AD); }, Octets(29), requete},
      {"response 5, L=0", [](const TBytes& AD) { LireReponse(AD); }, Octets(5), u""},
      {"response 4", [](const TBytes& AD) { LireReponse(AD); }, Octets(4), reponse},
      {"response L=2, 1 byte", [](const TBytes& AD) { LireReponse(AD); }, Octets(6, {{1, 2}}), reponse},
      {"key 20, L=0", [](const TBytes& AD) { LireCleCanal(AD); }, Octets(20), u""},
      {"key 19", [](const TBytes& AD) { LireCleCanal(AD); }, Octets(19), reponse},
      {"key L=4, 3 bytes", [](const TBytes& AD) { LireCleCanal(AD); }, Octets(23, {{16, 4}}), reponse},
      {"close 16", [](const TBytes& AD) { LireFermetureCanal(AD); }, Octets(16), u""},
      {"close 15", [](const TBytes& AD) { LireFermetureCanal(AD); }, Octets(15), reponse},
      {"close 17", [](const TBytes& AD) { LireFermetureCanal(AD); }, Octets(17), reponse},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    // An empty expected error stands for a valid payload, hence the exchange with the text
    // MessageDe gives when nothing is thrown.
    EXPECT_EQ(MessageDe([&] { c.Lire(c.Donnees); }), c.Erreur.empty() ? String(u"(aucune)") : c.Erreur);
  }
  // Zero lengths are valid and read as empty arrays.
  const TypeRequeteInterlocuteur vide = LireRequete(Octets(28));
  EXPECT_TRUE(vide.Parametres.empty());
  EXPECT_TRUE(vide.DonneesAnnexes.empty());
}

TEST(FormatsMessagesInterlocuteur, PayloadsReadBackWhatWasWritten) {
  const Guid g = Guid::Litteral("{00112233-4455-6677-8899-AABBCCDDEEFF}");
  const TypeRequeteInterlocuteur requete{g, 7, {1, 2, 3}, {9}};
  const TBytes octets = EcrireRequete(requete);
  // 16 for the GUID, 4 for the exchange number, 4 for each of the two lengths, then 3 and 1 bytes
  // of data.
  ASSERT_EQ(octets.size(), 32u);
  // The first field of a GUID is written low byte first, so 00112233 becomes 33 22 11 00.
  EXPECT_EQ(TBytes(octets.begin(), octets.begin() + 4), (TBytes{0x33, 0x22, 0x11, 0x00}));
  EXPECT_EQ(LireRequete(octets), requete);
  const TypeReponseInterlocuteur reponse{1, {4, 5}};
  // One leading byte, the length 2 on four bytes, then the two bytes of data.
  EXPECT_EQ(EcrireReponse(reponse), (TBytes{1, 2, 0, 0, 0, 4, 5}));
  EXPECT_EQ(LireReponse(EcrireReponse(reponse)), reponse);
  const TypeCleCanalInterlocuteur cle{g, {0xAA}};
  EXPECT_EQ(LireCleCanal(EcrireCleCanal(cle)), cle);
  EXPECT_EQ(LireFermetureCanal(EcrireFermetureCanal(g)), g);
}

// One entry with two steps: an interlocutor, then a channel whose descriptor is {"a":1}.
constexpr uint8_t kDeclaration[] = {
    0x02, 0x00, 0x00, 0x00,                                                                          // version
    0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                               // declarant
    0x01, 0x00, 0x00, 0x00,                                                                          // N
    0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                               // Identifiant
    0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                               // IdCible
    0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                               // IdInterlocuteurOrig
    0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                               // IdInterlocuteurDeclarant
    0x54, 0x00, 0x00, 0x00,                                                                          // Roles
    0x00, 0x00, 0x00, 0x00,                                                                          // InfoProtection: none
    0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                               // IdIsolation
    0x02, 0x00, 0x00, 0x00,                                                                          // M
    0x00, 0x00, 0x00, 0x00, 0x01, 0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                 // interlocutor
    0x07, 0x00, 0x00, 0x00, '{', '"', 'a', '"', ':', '1', '}', 0x00,                                 // channel, no GUID
};

// Gives a GUID whose first byte is ANumero and whose other fifteen are zero, as in the GUID rows
// of kDeclaration, so that a field written in the wrong place is seen at once.
Guid G(uint8_t ANumero) {
  uint8_t octets[16] = {ANumero};
  return Guid::FromBytes(octets);
}

// Fills a declaration with the values of kDeclaration, a different number for each GUID that is
// set, then goes from structure to bytes, back to a structure, and to bytes again.
TEST(FormatsMessagesInterlocuteur, DeclarationMatchesItsFixtureAndReadsBack) {
  TypeInfoInterlocuteursConnectesPortableEtDeclarant declaration;
  declaration.IdInterlocuteurDeclarant = G(1);
  TypeInfoInterlocuteurConnectePortable entree;
  entree.Identifiant = G(2);
  entree.IdCible = G(3);
  entree.IdInterlocuteurOrig = G(4);
  entree.Roles = 0x54;
  entree.IdIsolation = G(5);
  TypeInfoEtapeItineraire interlocuteur;
  interlocuteur.EstInterlocuteur = true;
  interlocuteur.IDInterlocuteur = G(6);
  // The channel step leaves EstInterlocuteur false: it is written as its descriptor, 7 bytes here,
  // then a zero flag with no GUID after it. The interlocutor step has an empty descriptor, a flag
  // of 1 and its GUID.
  TypeInfoEtapeItineraire canal;
  canal.InfoProtection_ = RefJsonObjectDepuisTexte(u"{\"a\":1}");
  entree.InfoItineraire = {interlocuteur, canal};
  declaration.Infos.push_back(entree);

  const TBytes octets = EcrireDeclaration(declaration);
  // An assertion that stops the test, since reading back wrong bytes would tell nothing more.
  ASSERT_EQ(octets, TBytes(std::begin(kDeclaration), std::end(kDeclaration)));

  const auto relue = LireDeclaration(octets);
  EXPECT_EQ(relue.IdInterlocuteurDeclarant, G(1));
  ASSERT_EQ(relue.Infos.size(), 1u);
  const auto& e = relue.Infos[0];
  EXPECT_EQ(e.Identifiant, G(2));
  EXPECT_EQ(e.IdCible, G(3));
  EXPECT_EQ(e.IdInterlocuteurOrig, G(4));
  EXPECT_EQ(e.Roles, 0x54u);
  EXPECT_FALSE(e.InfoProtection);  // an empty descriptor reads back as nil
  EXPECT_EQ(e.IdIsolation, G(5));
  ASSERT_EQ(e.InfoItineraire.size(), 2u);
  EXPECT_TRUE(e.InfoItineraire[0].EstInterlocuteur);
  EXPECT_EQ(e.InfoItineraire[0].IDInterlocuteur, G(6));
  // The object itself does not travel: the reader gets the identifier of the step and leaves the
  // reference null.
  EXPECT_FALSE(e.InfoItineraire[0].Interlocuteur);
  EXPECT_FALSE(e.InfoItineraire[1].EstInterlocuteur);
  ASSERT_TRUE(e.InfoItineraire[1].InfoProtection_);
  EXPECT_EQ((*e.InfoItineraire[1].InfoProtection_->GetJsonObject())["a"], 1);
  // Writing what was read must give the same bytes, which also covers the fields not compared one
  // by one.
  EXPECT_EQ(EcrireDeclaration(relue), octets);
}

TEST(FormatsMessagesInterlocuteur, RouteRecordsBecomeEntriesOfTheirTarget) {
  auto cible = Creer<essais::TFauxInterlocuteur>(0x30);
  // The route's own identifier differs from its target's, which shows where each field of the
  // entry comes from.
  TypeInfoInterlocuteurConnecte route{G(9), cible->Moi(), G(8), {TypeInfoEtapeItineraire::EtapeInterlocuteur(cible->Moi())},
                                      false};
  TypeInfoInterlocuteurConnectePortable entree = VersPortable(route);
  EXPECT_EQ(entree.Identifiant, G(9));
  // IdCible, IdInterlocuteurOrig and Roles are asked of the target interlocutor, while Identifiant
  // and IdIsolation are copied from the route.
  EXPECT_EQ(entree.IdCible, cible->GetId());
  EXPECT_EQ(entree.IdInterlocuteurOrig, cible->GetIdCible());
  EXPECT_EQ(entree.Roles, 0x30u);
  EXPECT_EQ(entree.IdIsolation, G(8));
  EXPECT_EQ(entree.InfoItineraire.size(), 1u);
  route.InfoItineraireProvisoire = true;  // a provisional itinerary is not declared
  EXPECT_TRUE(VersPortable(route).InfoItineraire.empty());
}

TEST(FormatsMessagesInterlocuteur, DeclarationCountsAreCheckedBeforeAllocating) {
  const String routage = u"Les informations de routage ont un format incorrect";
  // Overwrites bytes of a copy of the valid declaration, starting at APosition. The replaced bytes
  // must fit within it, as std::copy checks nothing.
  auto avec = [](size_t APosition, std::initializer_list<uint8_t> AOctets) {
    TBytes d(std::begin(kDeclaration), std::end(kDeclaration));
    std::copy(AOctets.begin(), AOctets.end(), d.begin() + static_cast<ptrdiff_t>(APosition));
    return d;
  };
  // N stands at byte 20, after the version (4) and the declarant (16). M stands at byte 112: the
  // entry starts at 24 and has 88 bytes before it, five GUIDs, the roles and an empty descriptor's
  // length. Huge counts must be refused from the size of the payload, before any room is reserved
  // for them. With N = 0 the header alone is valid. Cutting the last byte leaves both counts
  // plausible, so the error comes from reading the stream and carries another message.
  const struct {
    const char* Nom;
    TBytes Donnees;
    String Erreur;
  } cas[] = {
      {"version 3", avec(0, {3}), routage},
      {"N beyond the payload", avec(20, {0xFF, 0xFF, 0xFF, 0xFF}), routage},
      {"N = 2 with one entry", avec(20, {2}), routage},
      {"M huge", avec(112, {0xFF, 0xFF, 0xFF, 0x7F}), routage},
      {"N = 0", TBytes{2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, u"(aucune)"},
      {"cut short", TBytes(std::begin(kDeclaration), std::end(kDeclaration) - 1), u"Erreur de lecture du flux"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(MessageDe([&] { LireDeclaration(c.Donnees); }), c.Erreur);
  }
}

TEST(FormatsMessagesInterlocuteur, EndpointDescriptorAddsTypeIdAndRoles) {
  const Guid id = Guid::Litteral("{9610F1A5-4631-47BF-9BE7-4295802E5F43}");
  const Ref<IRefJsonObject> descripteur =
      CreerInfoProtectionInterlocuteur(RefJsonObjectDepuisTexte(u"{\"a\":1}"), id, 0x54);
  // The given members first, then "type", "id" and "roles" in that order.
  const TBytes texte = RefJsonObjectEnOctets(descripteur);
  // Compared as text because the order of the members matters, which a comparison of parsed
  // objects could miss. The roles 0x54 appear in decimal, as 84.
  EXPECT_EQ(std::string(texte.begin(), texte.end()),
            R"({"a":1,"type":"endpoint","id":"{9610F1A5-4631-47BF-9BE7-4295802E5F43}","roles":84})");
  // The given object is copied, not changed; nil gives an object of the three pairs only.
  const Ref<IRefJsonObject> donne = RefJsonObjectDepuisTexte(u"{\"a\":1}");
  // The result is dropped on purpose: what matters is that donne still has its single member
  // afterwards.
  CreerInfoProtectionInterlocuteur(donne, id, 1);
  EXPECT_EQ(donne->GetJsonObject()->size(), 1u);
  EXPECT_EQ(CreerInfoProtectionInterlocuteur(nullptr, id, 1)->GetJsonObject()->size(), 3u);
}

TEST(FormatsMessagesInterlocuteur, ExceptionsTravelAsTheirClassOrAsRenderedOnes) {
  const TBytes interruption =
      SerialiserExceptionInterlocuteur(nullptr, EInterruptionAttenteReponse(u"Arrêt demandé."));
  std::unique_ptr<Exception> relue = DeserialiserExceptionInterlocuteur(nullptr, interruption);
  // A class the reader can rebuild comes back as itself, so the receiver can still catch it by
  // type.
  ASSERT_TRUE(dynamic_cast<EInterruptionAttenteReponse*>(relue.get()));
  EXPECT_EQ(relue->Message(), u"Arrêt demandé.");

  // A standard exception does not come back under its own type: it returns as
  // EExceptionRendueSerialisable and keeps its text.
  const TBytes autre = SerialiserExceptionInterlocuteur(nullptr, std::runtime_error("panne"));
  relue = DeserialiserExceptionInterlocuteur(nullptr, autre);
  // Borrowed from relue, which must stay alive while rendue is used.
  auto* rendue = dynamic_cast<EExceptionRendueSerialisable*>(relue.get());
  ASSERT_TRUE(rendue);
  EXPECT_EQ(rendue->Message(), u"panne");
}

}  // namespace
}  // namespace orv
