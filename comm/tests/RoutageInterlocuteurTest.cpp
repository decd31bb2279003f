// Route declarations between interlocutors: what a declaration teaches (images, image
// identifiers, echoes), withdrawals and probes, the refusal of a channel that declares an
// interlocutor still reached through an older one, and the declarations that travel between
// three interlocutors over two channels.
#include "comm/interlocutor/Interlocuteur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>

#include "comm/interlocutor/Chaines_Interlocuteur.h"
#include "tests/support/Fichiers.h"

namespace orv {
namespace {

constexpr Guid kRoutageDeclarant = Guid::Litteral("{1D2C3B4A-5F6E-4708-9A1B-2C3D4E5F6A7B}");
constexpr Guid kRoutageOrig = Guid::Litteral("{2E3D4C5B-6A7F-4819-8B2C-3D4E5F6A7B8C}");
constexpr Guid kRoutageCle1 = Guid::Litteral("{3F4E5D6C-7B8A-4920-9C3D-4E5F6A7B8C9D}");
constexpr Guid kRoutageCle2 = Guid::Litteral("{40F5E6D7-8C9B-4A31-8D4E-5F6A7B8C9DAE}");
constexpr Guid kRoutageInconnu = Guid::Litteral("{51A6F7E8-9DAC-4B42-9E5F-6A7B8C9DAEBF}");
constexpr Guid kRoutageIsolation = Guid::Litteral("{62B7A8F9-AEBD-4C53-8F6A-7B8C9DAEBFC0}");

Ref<IRefJsonObject> RoutageJson(std::string_view ATexte) { return RefJsonObjectDepuisOctets(test::Octets(ATexte)); }

// One end of a channel between two interlocutors of the tests. It records every message it is
// handed, notes a declaration that names a route its owner has through this very end, and
// passes the messages to the interlocutor at the other end when the test delivers them (a
// delivery that fails is noted, as the channel would close with that text).
class TRoutageCanal : public TObjetInterfacable, public IIntermediaireCommunication {
  ORV_CLASSE(TRoutageCanal, TObjetInterfacable, IIntermediaire, IIntermediaireCommunication)
public:
  struct Message {
    Guid Source;
    Guid Cible;
    int32_t IdEchange;
    uint32_t Autorisations;
    TBytes Donnees;
  };
  TRoutageCanal(bool AAutoLiberation, TInterlocuteur* AProprietaire, std::string_view ANom)
      : TObjetInterfacable(AAutoLiberation),
        Proprietaire(AProprietaire),
        FDescripteur(RoutageJson(R"({"type":"essai","id":")" + std::string(ANom) + R"("})")) {}

  TInterlocuteur* Proprietaire;
  TRoutageCanal* Autre = nullptr;  // nil: the messages are only recorded
  std::vector<Message> Messages;
  std::deque<Message> EnAttente;
  std::vector<String> Retours;  // keys declared back through the end they were learned from
  std::vector<String> Echecs;   // failures of the deliveries that reached this end's owner
  bool EchecSilencieux = false;

  Ref<IIntermediaire> Moi() { return Ref<IIntermediaire>(static_cast<IIntermediaire*>(this)); }
  Ref<IRefJsonObject> GetInfoProtection() override { return FDescripteur; }
  void Transmettre(const Ref<IIntermediaire>&, const Guid& AIdSource, const Guid& AIdCible, int32_t AIdEchange,
                   uint32_t AAutorisations, const TBytes& ADonnees) override {
    if (AAutorisations == kAutMessageDeclaration)
      for (const auto& entree : LireDeclaration(ADonnees).Infos) {
        auto route = Proprietaire->Table().find(entree.Identifiant);
        if (route != Proprietaire->Table().end() && route->second.Intermediaire.get() == this)
          Retours.push_back(entree.Identifiant.ToString());
      }
    Messages.push_back({AIdSource, AIdCible, AIdEchange, AAutorisations, ADonnees});
    if (Autre) EnAttente.push_back(Messages.back());
  }
  void DefinirCleChiffrement(const TBytes&) override {}
  void FermerCanal() override {}

  // Hands the oldest waiting message to the other end's owner; false when none waits.
  bool Livrer() {
    if (EnAttente.empty() || !Autre) return false;
    const Message m = EnAttente.front();
    EnAttente.pop_front();
    const Ref<IInterlocuteur> destinataire = Autre->Proprietaire->Moi();
    try {
      destinataire->Transmettre(Autre->Moi(), m.Source, m.Cible, m.IdEchange, m.Autorisations, m.Donnees);
    } catch (const ERoutageImpossibleSilencieux& e) {
      Autre->Echecs.push_back(e.Message());
      Autre->EchecSilencieux = true;
    } catch (const Exception& e) {
      Autre->Echecs.push_back(e.Message());
    }
    return true;
  }

private:
  Ref<IRefJsonObject> FDescripteur;
};

// The keys a declaration or withdrawal names.
std::vector<Guid> RoutageCles(const TRoutageCanal::Message& AMessage) {
  std::vector<Guid> cles;
  for (const auto& entree : LireDeclaration(AMessage.Donnees).Infos) cles.push_back(entree.Identifiant);
  return cles;
}

// "<A>" the 16 bytes of A's GUID, '...' text as it is with $A for A's braced GUID text, anything
// else pairs of hexadecimal digits.
TBytes RoutageFixture(std::string_view AModele, const std::map<char, Guid>& AGuids) {
  TBytes resultat;
  size_t i = 0;
  while (i < AModele.size()) {
    const char c = AModele[i];
    if (c == ' ' || c == '\n') {
      ++i;
    } else if (c == '<') {
      const auto octets = AGuids.at(AModele[i + 1]).ToBytes();
      resultat.insert(resultat.end(), octets.begin(), octets.end());
      i += 3;
    } else if (c == '\'') {
      const size_t fin = AModele.find('\'', i + 1);
      std::string texte(AModele.substr(i + 1, fin - i - 1));
      for (size_t p; (p = texte.find('$')) != std::string::npos;)
        texte.replace(p, 2, UTF8Encode(AGuids.at(texte[p + 1]).ToString()));
      resultat.insert(resultat.end(), texte.begin(), texte.end());
      i = fin + 1;
    } else {
      const TBytes octet = test::Hex(AModele.substr(i, 2));
      resultat.insert(resultat.end(), octet.begin(), octet.end());
      i += 2;
    }
  }
  return resultat;
}

class RoutageInterlocuteur : public testing::Test {
protected:
  void TearDown() override {
    for (const Ref<TRoutageCanal>& canal : canaux) canal->Autre = nullptr;
    for (const Ref<TInterlocuteur>& interlocuteur : ouverts) interlocuteur->Fermer();
  }

  Ref<TInterlocuteur> Nouveau(uint32_t ARoles = 1, bool AIsolation = false, std::optional<Guid> AOrigine = {},
                              Ref<IRefJsonObject> ADescripteur = nullptr) {
    Ref<TInterlocuteur> interlocuteur =
        Creer<TInterlocuteur>(true, ARoles, nullptr, ADescripteur, AIsolation, AOrigine);
    ouverts.push_back(interlocuteur);
    return interlocuteur;
  }
  // An end of channel of AProprietaire that only records.
  Ref<TRoutageCanal> Canal(TInterlocuteur& AProprietaire, std::string_view ANom) {
    canaux.push_back(Creer<TRoutageCanal>(true, &AProprietaire, ANom));
    return canaux.back();
  }
  // A channel between A and B, opened as a channel is: each declares its routes through it.
  std::pair<Ref<TRoutageCanal>, Ref<TRoutageCanal>> Ouvrir(TInterlocuteur& AA, TInterlocuteur& AB,
                                                           std::string_view ANom) {
    Ref<TRoutageCanal> finA = Canal(AA, std::string(ANom) + "a");
    Ref<TRoutageCanal> finB = Canal(AB, std::string(ANom) + "b");
    finA->Autre = finB.get();
    finB->Autre = finA.get();
    AA.DeclarerRoutes(finA->Moi());
    AB.DeclarerRoutes(finB->Moi());
    Acheminer();
    return {finA, finB};
  }
  // A channel that closes: each end's owner withdraws what went through it.
  void FermerCanal(TRoutageCanal& AFin) {
    TRoutageCanal& autre = *AFin.Autre;
    AFin.Autre = nullptr;
    autre.Autre = nullptr;
    for (TRoutageCanal* fin : {&AFin, &autre})
      fin->Proprietaire->RetirerInterlocuteursConnectes(fin->Proprietaire->GetInterlocuteursConnectes(nullptr, false),
                                                        fin->Moi());
    Acheminer();
  }
  // Delivers every waiting message, those that the deliveries send included.
  void Acheminer() {
    for (int tours = 0; tours < 10000; ++tours) {
      bool livre = false;
      for (size_t i = 0; i < canaux.size(); ++i) livre = canaux[i]->Livrer() || livre;
      if (!livre) return;
    }
    FAIL() << "the declarations never end";
  }
  // A declaration of kRoutageDeclarant arriving through ACanal.
  void Declarer(TInterlocuteur& AA, TRoutageCanal& ACanal, std::vector<TypeInfoInterlocuteurConnectePortable> AEntrees,
                uint32_t AAutorisations = kAutMessageDeclaration) {
    AA.Transmettre(ACanal.Moi(), kRoutageDeclarant, VoisinDirect, 0, AAutorisations,
                   EcrireDeclaration({kRoutageDeclarant, std::move(AEntrees)}));
  }
  static TypeInfoInterlocuteurConnectePortable Entree(const Guid& AIdentifiant, const Guid& AIdCible, const Guid& AOrig,
                                                      TypeItineraire AItineraire = {}) {
    TypeInfoInterlocuteurConnectePortable entree;
    entree.Identifiant = AIdentifiant;
    entree.IdCible = AIdCible;
    entree.IdInterlocuteurOrig = AOrig;
    entree.Roles = 0x30;
    entree.InfoProtection = RoutageJson(R"({"type":"endpoint","roles":48})");
    entree.InfoItineraire = std::move(AItineraire);
    return entree;
  }
  static TypeItineraire Itineraire(const Guid& AInterlocuteur) {
    TypeInfoEtapeItineraire etape;
    etape.EstInterlocuteur = true;
    etape.IDInterlocuteur = AInterlocuteur;
    return {etape};
  }

  std::vector<Ref<TInterlocuteur>> ouverts;
  std::vector<Ref<TRoutageCanal>> canaux;
};

// Two entries naming one distant interlocutor get one image, made with the entry's roles,
// descriptor and the declarant, isolated by the entry or by the declarant when this
// interlocutor isolates its routes; the image is linked, and its identifier told back.
TEST_F(RoutageInterlocuteur, EntriesNamingOneInterlocutorShareOneImage) {
  const struct {
    bool Isolation;
    Guid IsolationEntree;
    Guid Attendue;
  } cas[] = {{false, Guid(), Guid()}, {true, Guid(), kRoutageDeclarant}, {true, kRoutageIsolation, kRoutageIsolation}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Isolation);
    Ref<TInterlocuteur> a = Nouveau(1, c.Isolation);
    Ref<TRoutageCanal> x = Canal(*a, "x");
    auto e1 = Entree(kRoutageCle1, kRoutageCle1, kRoutageOrig, Itineraire(kRoutageOrig));
    auto e2 = Entree(kRoutageCle2, kRoutageCle1, kRoutageOrig);
    e1.IdIsolation = e2.IdIsolation = c.IsolationEntree;
    Declarer(*a, *x, {e1, e2});

    const auto relies = a->GetInterlocuteursRelies();
    ASSERT_EQ(relies.size(), 1u);
    auto* image = dynamic_cast<TInterlocuteur*>(relies[0].get());
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->EstImage());
    EXPECT_EQ(image->GetIdCible(), kRoutageOrig);
    EXPECT_EQ(image->GetIdDeclarant(), kRoutageDeclarant);
    EXPECT_EQ(image->GetRoles(), 0x30u);
    EXPECT_EQ(RefJsonObjectEnOctets(image->GetInfoProtection()), RefJsonObjectEnOctets(e1.InfoProtection));
    EXPECT_FALSE(image->EstIsole());
    EXPECT_EQ(image->GetIdOrigine(), c.Attendue);

    // Each key the entries name goes through the channel to the image; the one with an
    // itinerary is definitive, the others wait for one.
    for (const auto& [cle, provisoire, etapes] :
         {std::tuple{kRoutageCle1, false, 2u}, std::tuple{kRoutageCle2, true, 1u},
          std::tuple{kRoutageOrig, true, 1u}}) {
      const auto& route = a->Table().at(cle);
      EXPECT_EQ(route.Cible.get(), relies[0].get());
      EXPECT_EQ(route.Intermediaire.get(), x.get());
      EXPECT_EQ(route.IdIsolation, c.Attendue);
      EXPECT_EQ(route.InfoItineraireProvisoire, provisoire);
      ASSERT_EQ(route.InfoItineraire.size(), etapes);
      EXPECT_EQ(route.InfoItineraire.back().InfoProtection_, x->GetInfoProtection());
    }
    // Linked: each knows the other, and the image's own identifier is told through the channel.
    EXPECT_EQ(a->Table().at(image->GetId()).Intermediaire.get(), static_cast<IIntermediaire*>(image));
    EXPECT_TRUE(image->Table().contains(a->GetId()));
    EXPECT_EQ(image->Table().at(kRoutageOrig).Cible.get(), relies[0].get());
    ASSERT_EQ(x->Messages.size(), 1u);
    EXPECT_EQ(x->Messages[0].Autorisations, kAutMessageDeclaration);
    EXPECT_EQ(x->Messages[0].Source, a->GetId());
    EXPECT_EQ(x->Messages[0].Cible, VoisinDirect);
    EXPECT_EQ(x->Messages[0].IdEchange, 0);
    const auto retour = LireDeclaration(x->Messages[0].Donnees);
    EXPECT_EQ(retour.IdInterlocuteurDeclarant, a->GetId());
    ASSERT_EQ(retour.Infos.size(), 1u);
    EXPECT_EQ(retour.Infos[0].Identifiant, image->GetId());
    EXPECT_EQ(retour.Infos[0].IdInterlocuteurOrig, kRoutageOrig);
    EXPECT_EQ(retour.Infos[0].IdInterlocuteurDeclarant, kRoutageDeclarant);
    EXPECT_TRUE(x->Retours.empty());

    // Once the distant interlocutor is withdrawn, the image goes, and so do its routes.
    a->Transmettre(x->Moi(), kRoutageDeclarant, VoisinDirect, 0, kAutMessageRetrait,
                   EcrireDeclaration({kRoutageDeclarant, {Entree(kRoutageOrig, kRoutageOrig, kRoutageOrig)}}));
    EXPECT_FALSE(image->EstActif());
    EXPECT_TRUE(a->GetInterlocuteursRelies().empty());
    EXPECT_EQ(a->Table().size(), 1u);
  }
}

// An entry this interlocutor declared itself, naming an interlocutor it no longer knows, is
// answered with a withdrawal naming that interlocutor and makes no image; one naming this
// interlocutor becomes an image identifier.
TEST_F(RoutageInterlocuteur, EchoesOfItsOwnDeclarationsAreWithdrawnWhenUnknown) {
  Ref<TInterlocuteur> a = Nouveau();
  Ref<TRoutageCanal> x = Canal(*a, "x");
  auto echo = Entree(kRoutageCle1, kRoutageCle1, kRoutageInconnu, Itineraire(kRoutageCle1));
  echo.IdInterlocuteurDeclarant = a->GetId();
  auto alias = Entree(kRoutageCle2, kRoutageCle2, a->GetIdCible(), Itineraire(kRoutageCle2));
  alias.IdInterlocuteurDeclarant = a->GetId();
  Declarer(*a, *x, {echo, alias});

  EXPECT_TRUE(a->GetInterlocuteursRelies().empty());
  EXPECT_EQ(a->GetIdentifiantsImage(), std::vector<Guid>{kRoutageCle2});
  EXPECT_FALSE(a->Table().contains(kRoutageCle1));
  EXPECT_FALSE(a->Table().contains(kRoutageInconnu));
  ASSERT_EQ(x->Messages.size(), 1u);
  EXPECT_EQ(x->Messages[0].Autorisations, kAutMessageRetrait);
  EXPECT_EQ(x->Messages[0].Source, a->GetId());
  EXPECT_EQ(x->Messages[0].Cible, VoisinDirect);
  const auto retrait = LireDeclaration(x->Messages[0].Donnees);
  EXPECT_EQ(retrait.IdInterlocuteurDeclarant, a->GetId());
  ASSERT_EQ(retrait.Infos.size(), 1u);
  EXPECT_EQ(retrait.Infos[0].Identifiant, kRoutageInconnu);
  EXPECT_EQ(retrait.Infos[0].IdCible, kRoutageInconnu);
  EXPECT_EQ(retrait.Infos[0].IdInterlocuteurOrig, kRoutageInconnu);
  EXPECT_EQ(retrait.Infos[0].Roles, 0x30u);
}

// A route that arrives without itinerary takes the itinerary of the next declaration of its
// key; a definitive route keeps its first one.
TEST_F(RoutageInterlocuteur, AProvisionalRouteTakesTheNextItinerary) {
  Ref<TInterlocuteur> a = Nouveau();
  Ref<TRoutageCanal> x = Canal(*a, "x");
  Declarer(*a, *x, {Entree(kRoutageCle1, kRoutageCle1, kRoutageOrig, Itineraire(kRoutageOrig))});
  ASSERT_TRUE(a->Table().at(kRoutageOrig).InfoItineraireProvisoire);

  Declarer(*a, *x,
           {Entree(kRoutageOrig, kRoutageOrig, kRoutageOrig, Itineraire(kRoutageCle2)),
            Entree(kRoutageCle1, kRoutageCle1, kRoutageOrig, Itineraire(kRoutageCle2))});
  const auto& orig = a->Table().at(kRoutageOrig);
  EXPECT_FALSE(orig.InfoItineraireProvisoire);
  ASSERT_EQ(orig.InfoItineraire.size(), 2u);
  EXPECT_EQ(orig.InfoItineraire[0].IDInterlocuteur, kRoutageCle2);
  const auto& cle1 = a->Table().at(kRoutageCle1);
  ASSERT_EQ(cle1.InfoItineraire.size(), 2u);
  EXPECT_EQ(cle1.InfoItineraire[0].IDInterlocuteur, kRoutageOrig);
  EXPECT_EQ(a->GetInterlocuteursRelies().size(), 1u);

  // A provisional route that another intermediary confirms keeps its next hop, and is not
  // declared back to it.
  Ref<TRoutageCanal> y = Canal(*a, "y");
  Declarer(*a, *x, {Entree(kRoutageCle2, kRoutageCle2, kRoutageCle2, {})});
  ASSERT_TRUE(a->Table().at(kRoutageCle2).InfoItineraireProvisoire);
  x->Messages.clear();
  a->AjouterInterlocuteursConnectes(
      {{kRoutageCle2, a->Table().at(kRoutageCle2).Cible, Guid(), Itineraire(kRoutageInconnu), false}}, y->Moi(), false);
  EXPECT_FALSE(a->Table().at(kRoutageCle2).InfoItineraireProvisoire);
  EXPECT_EQ(a->Table().at(kRoutageCle2).Intermediaire.get(), x.get());
  EXPECT_TRUE(x->Messages.empty());

  // The interlocutor steps of an itinerary find the local objects the table knows them by.
  const TypeItineraire itineraire = a->GetItineraire(kRoutageCle1);
  ASSERT_EQ(itineraire.size(), 2u);
  EXPECT_EQ(itineraire[0].Interlocuteur, a->Table().at(kRoutageOrig).Cible);
  EXPECT_EQ(a->Table().at(kRoutageCle1).InfoItineraire[0].Interlocuteur, itineraire[0].Interlocuteur);
  EXPECT_TRUE(a->GetItineraire(kRoutageInconnu).empty());
}

// With isolation, an intermediary hears only of the routes of its own isolation groups, of those
// without group and of the interlocutor's own group; one that has a route without group hears of
// everything.
TEST_F(RoutageInterlocuteur, IsolationRestrictsWhatEachIntermediaryHearsOf) {
  Ref<TInterlocuteur> a = Nouveau(1, true, kRoutageIsolation);
  Ref<TInterlocuteur> distant = Nouveau();
  Ref<TRoutageCanal> x = Canal(*a, "x");
  Ref<TRoutageCanal> y = Canal(*a, "y");
  Ref<TRoutageCanal> z = Canal(*a, "z");
  a->AjouterInterlocuteursConnectes({{kRoutageCle1, distant->Moi(), kRoutageDeclarant, {}, false}}, x->Moi(), false);
  a->AjouterInterlocuteursConnectes(
      {{kRoutageCle2, distant->Moi(), kRoutageOrig, {}, false}, {kRoutageInconnu, distant->Moi(), Guid(), {}, false}},
      y->Moi(), false);
  const auto cles = [&](const Ref<TRoutageCanal>& ACanal) {
    std::vector<Guid> resultat;
    for (const auto& info : a->GetInterlocuteursConnectes(ACanal->Moi(), false)) resultat.push_back(info.Identifiant);
    std::sort(resultat.begin(), resultat.end());
    return resultat;
  };
  const auto trie = [](std::vector<Guid> AIds) {
    std::sort(AIds.begin(), AIds.end());
    return AIds;
  };
  EXPECT_EQ(cles(x), trie({a->GetId(), kRoutageCle1, kRoutageInconnu}));
  EXPECT_EQ(cles(y), trie({a->GetId(), kRoutageCle1, kRoutageCle2, kRoutageInconnu}));
  EXPECT_EQ(cles(z), trie({a->GetId(), kRoutageInconnu}));

  // A new route of the group of Y's routes is told to Y only; X hears of Y's route only when
  // it is of X's group.
  x->Messages.clear();
  y->Messages.clear();
  a->AjouterInterlocuteursConnectes({{kRoutageOrig, distant->Moi(), kRoutageOrig, {}, false}}, z->Moi(), false);
  EXPECT_TRUE(x->Messages.empty());
  ASSERT_EQ(y->Messages.size(), 1u);
  EXPECT_EQ(RoutageCles(y->Messages[0]), std::vector<Guid>{kRoutageOrig});
  a->AjouterInterlocuteursConnectes({{kRoutageDeclarant, distant->Moi(), kRoutageDeclarant, {}, false}}, z->Moi(),
                                    false);
  ASSERT_EQ(x->Messages.size(), 1u);
  EXPECT_EQ(RoutageCles(x->Messages[0]), std::vector<Guid>{kRoutageDeclarant});
  EXPECT_EQ(y->Messages.size(), 2u);
}

// A withdrawal only removes the routes that go through the intermediary it came from; without
// intermediary, the local neighbours alone hear of a removal.
TEST_F(RoutageInterlocuteur, WithdrawalsFollowTheIntermediaryTheyComeFrom) {
  {
    Ref<TInterlocuteur> a = Nouveau();
    Ref<TRoutageCanal> x = Canal(*a, "x");
    Ref<TRoutageCanal> y = Canal(*a, "y");
    Declarer(*a, *y, {Entree(kRoutageOrig, kRoutageOrig, kRoutageOrig, Itineraire(kRoutageOrig))});
    const auto retrait = EcrireDeclaration({kRoutageDeclarant, {Entree(kRoutageOrig, kRoutageOrig, kRoutageOrig)}});
    a->Transmettre(x->Moi(), kRoutageDeclarant, VoisinDirect, 0, kAutMessageRetrait, retrait);
    EXPECT_EQ(a->Table().at(kRoutageOrig).Intermediaire.get(), y.get());
    EXPECT_EQ(a->GetInterlocuteursRelies().size(), 1u);
    a->Transmettre(y->Moi(), kRoutageDeclarant, VoisinDirect, 0, kAutMessageRetrait, retrait);
    EXPECT_FALSE(a->Table().contains(kRoutageOrig));
    EXPECT_TRUE(a->GetInterlocuteursRelies().empty());
  }
  const struct {
    bool ParLeVoisin;
    size_t MessagesParCanal;
  } cas[] = {{false, 0}, {true, 1}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.ParLeVoisin);
    Ref<TInterlocuteur> a = Nouveau();
    Ref<TInterlocuteur> local = Nouveau();
    Ref<TInterlocuteur> voisin = Nouveau();
    Ref<TInterlocuteur> distant = Nouveau();
    Ref<TRoutageCanal> x = Canal(*a, "x");
    Ref<TRoutageCanal> y = Canal(*a, "y");
    a->AjouterInterlocuteursConnectes({{kRoutageCle1, distant->Moi(), Guid(), {}, false}}, x->Moi(), false);
    a->AjouterInterlocuteursConnectes({{kRoutageCle2, distant->Moi(), Guid(), {}, false}}, y->Moi(), false);
    RelierInterlocuteurs(a->Moi(), local->Moi());
    RelierInterlocuteurs(a->Moi(), voisin->Moi());
    x->Messages.clear();
    y->Messages.clear();

    a->RetirerInterlocuteursConnectes({{voisin->GetId(), voisin->Moi(), Guid(), {}, false}},
                                      c.ParLeVoisin ? Ref<IIntermediaire>(voisin->Moi()) : nullptr);
    EXPECT_FALSE(a->Table().contains(voisin->GetId()));
    EXPECT_FALSE(local->Table().contains(voisin->GetId()));
    for (TRoutageCanal* canal : {x.get(), y.get()}) {
      ASSERT_EQ(canal->Messages.size(), c.MessagesParCanal);
      if (c.ParLeVoisin) {
        EXPECT_EQ(canal->Messages[0].Autorisations, kAutMessageRetrait);
        EXPECT_EQ(RoutageCles(canal->Messages[0]), std::vector<Guid>{voisin->GetId()});
      }
    }
  }
}

// A probe goes on along its route, ends where the route ends, and is answered with a withdrawal
// naming its target when that target is unknown.
TEST_F(RoutageInterlocuteur, ProbesGoOnOrAreAnsweredWithAWithdrawal) {
  Ref<TInterlocuteur> a = Nouveau();
  Ref<TRoutageCanal> x = Canal(*a, "x");
  Ref<TRoutageCanal> y = Canal(*a, "y");
  a->AjouterInterlocuteursConnectes({{kRoutageCle1, nullptr, Guid(), {}, false}}, y->Moi(), false);
  y->Messages.clear();

  a->Transmettre(x->Moi(), kRoutageDeclarant, a->GetId(), 0, kAutMessageSondeRoute, {});
  EXPECT_TRUE(x->Messages.empty());
  a->Transmettre(x->Moi(), kRoutageDeclarant, kRoutageCle1, 0, kAutMessageSondeRoute, {});
  ASSERT_EQ(y->Messages.size(), 1u);
  EXPECT_EQ(y->Messages[0].Source, kRoutageDeclarant);
  EXPECT_EQ(y->Messages[0].Cible, kRoutageCle1);
  EXPECT_EQ(y->Messages[0].Autorisations, kAutMessageSondeRoute);
  EXPECT_TRUE(y->Messages[0].Donnees.empty());
  EXPECT_TRUE(x->Messages.empty());

  a->Transmettre(x->Moi(), kRoutageDeclarant, kRoutageInconnu, 0, kAutMessageSondeRoute, {});
  ASSERT_EQ(x->Messages.size(), 1u);
  EXPECT_EQ(x->Messages[0].Source, a->GetId());
  EXPECT_EQ(x->Messages[0].Cible, VoisinDirect);
  EXPECT_EQ(x->Messages[0].Autorisations, kAutMessageRetrait);
  EXPECT_EQ(x->Messages[0].Donnees, RoutageFixture("02000000 <A> 01000000 <I> <I>"
                                                   "00000000000000000000000000000000 00000000000000000000000000000000"
                                                   "00000000 00000000 00000000000000000000000000000000 00000000",
                                                   {{'A', a->GetId()}, {'I', kRoutageInconnu}}));
}

// A new channel that declares an interlocutor still reached through an older channel is refused
// with the silent routing error, and the older route is probed; once the older channel has
// closed, the same declaration is learned.
TEST_F(RoutageInterlocuteur, ANewChannelWaitsUntilTheOlderOneHasClosed) {
  Ref<TInterlocuteur> a = Nouveau();
  Ref<TInterlocuteur> b = Nouveau(2);
  auto [ancienA, ancienB] = Ouvrir(*a, *b, "ancien");
  ASSERT_TRUE(a->Table().contains(b->GetId()));
  const size_t relies = a->GetInterlocuteursRelies().size();
  const size_t routes = a->Table().size();
  ancienA->Messages.clear();

  Ref<TRoutageCanal> nouveau = Canal(*a, "nouveau");
  TypeInfoInterlocuteurConnectePortable entree =
      VersPortable({b->GetId(), b->Moi(), Guid(), Itineraire(b->GetId()), false});
  const TBytes declaration = EcrireDeclaration({b->GetId(), {entree}});
  try {
    // What the declaration taught before its refusal (a new image) is undone.
    a->Transmettre(
        nouveau->Moi(), b->GetId(), VoisinDirect, 0, kAutMessageDeclaration,
        EcrireDeclaration(
            {b->GetId(),
             {Entree(kRoutageInconnu, kRoutageInconnu, kRoutageInconnu, Itineraire(kRoutageInconnu)), entree}}));
    ADD_FAILURE() << "declaration accepted";
  } catch (const ERoutageImpossibleSilencieux& e) {
    EXPECT_EQ(e.Message(), RS_CanalPrecedentNonFerme);
  }
  // The probe; besides it, the older channel may only hear of withdrawals.
  std::vector<TRoutageCanal::Message> sondes;
  for (const auto& m : ancienA->Messages) {
    if (m.Autorisations == kAutMessageSondeRoute) {
      sondes.push_back(m);
    } else {
      EXPECT_EQ(m.Autorisations, kAutMessageRetrait);
    }
  }
  ASSERT_EQ(sondes.size(), 1u);
  EXPECT_EQ(sondes[0].Source, a->GetId());
  EXPECT_EQ(sondes[0].Cible, b->GetId());
  EXPECT_EQ(sondes[0].IdEchange, 0);
  EXPECT_TRUE(sondes[0].Donnees.empty());
  EXPECT_EQ(a->Table().size(), routes);
  EXPECT_FALSE(a->Table().contains(kRoutageInconnu));
  EXPECT_EQ(a->GetInterlocuteursRelies().size(), relies);
  EXPECT_EQ(a->Table().at(b->GetId()).Intermediaire.get(), ancienA.get());
  EXPECT_TRUE(nouveau->Messages.empty());

  FermerCanal(*ancienA);
  EXPECT_FALSE(a->Table().contains(b->GetId()));
  EXPECT_TRUE(a->GetInterlocuteursRelies().empty());
  a->Transmettre(nouveau->Moi(), b->GetId(), VoisinDirect, 0, kAutMessageDeclaration, declaration);
  EXPECT_EQ(a->Table().at(b->GetId()).Intermediaire.get(), nouveau.get());
}

// Three interlocutors over two channels: after each step every one knows exactly the others that
// are reachable, and nothing is declared back through the channel it was learned from.
TEST_F(RoutageInterlocuteur, RoutesAreNeverDeclaredBackToWhereTheyCameFrom) {
  Ref<TInterlocuteur> a = Nouveau(1);
  Ref<TInterlocuteur> b = Nouveau(2);
  Ref<TInterlocuteur> c = Nouveau(4);
  Ref<TInterlocuteur> local = Nouveau(8);
  const auto connait = [](TInterlocuteur& AX, TInterlocuteur& AY) {
    auto route = AX.Table().find(AY.GetId());
    return route != AX.Table().end() && route->second.Cible->GetIdCible() == AY.GetId() &&
           route->second.Cible->GetRoles() == AY.GetRoles();
  };
  const auto verifier = [&](std::initializer_list<std::pair<TInterlocuteur*, TInterlocuteur*>> AConnus,
                            std::initializer_list<std::pair<TInterlocuteur*, TInterlocuteur*>> AInconnus) {
    for (const Ref<TRoutageCanal>& canal : canaux) {
      EXPECT_TRUE(canal->Retours.empty()) << UTF8Encode(canal->Retours.front());
      EXPECT_TRUE(canal->Echecs.empty()) << UTF8Encode(canal->Echecs.front());
    }
    for (const auto& [x, y] : AConnus) EXPECT_TRUE(connait(*x, *y)) << x->GetRoles() << " " << y->GetRoles();
    for (const auto& [x, y] : AInconnus) EXPECT_FALSE(connait(*x, *y)) << x->GetRoles() << " " << y->GetRoles();
  };

  auto [ab, ba] = Ouvrir(*a, *b, "ab");
  verifier({{a.get(), b.get()}, {b.get(), a.get()}}, {});
  auto [bc, cb] = Ouvrir(*b, *c, "bc");
  verifier({{a.get(), c.get()}, {c.get(), a.get()}, {c.get(), b.get()}}, {});
  RelierInterlocuteurs(c->Moi(), local->Moi());
  Acheminer();
  verifier({{a.get(), local.get()}, {local.get(), a.get()}, {b.get(), local.get()}}, {});
  // Each knows one image of every other one, the image of itself excepted.
  EXPECT_EQ(a->GetInterlocuteursRelies().size(), 3u);
  EXPECT_EQ(b->GetInterlocuteursRelies().size(), 3u);
  local->Fermer();
  Acheminer();
  verifier({{a.get(), c.get()}}, {{a.get(), local.get()}, {b.get(), local.get()}, {c.get(), local.get()}});
  FermerCanal(*bc);
  verifier({{a.get(), b.get()}}, {{a.get(), c.get()}, {c.get(), a.get()}, {c.get(), b.get()}, {b.get(), c.get()}});
  EXPECT_EQ(a->GetInterlocuteursRelies().size(), 1u);
  EXPECT_TRUE(c->GetInterlocuteursRelies().empty());
  EXPECT_EQ(c->Table().size(), 1u);
}

// The declaration B sends on a new channel once A and C are linked to it: every route with its
// target's identifiers, roles and descriptor, and the itinerary up to the channel.
TEST_F(RoutageInterlocuteur, TheDeclarationOfANewChannelMatchesItsFixture) {
  Ref<TInterlocuteur> a = Nouveau(0x11, false, kRoutageIsolation, RoutageJson(R"({"nom":"A"})"));
  Ref<TInterlocuteur> b = Nouveau(2);
  Ref<TInterlocuteur> c = Nouveau(0x2000);
  RelierInterlocuteurs(b->Moi(), a->Moi());
  RelierInterlocuteurs(b->Moi(), c->Moi());
  Ref<TRoutageCanal> x = Canal(*b, "x");
  b->DeclarerRoutes(x->Moi());

  const std::map<char, Guid> guids{{'A', a->GetId()}, {'B', b->GetId()}, {'C', c->GetId()}, {'Q', kRoutageIsolation}};
  const std::map<Guid, std::string> entrees{
      {a->GetId(),
       "<A> <A> <A> 00000000000000000000000000000000 11000000"
       "56000000 '{\"nom\":\"A\",\"type\":\"endpoint\",\"id\":\"$A\",\"roles\":17}' <Q>"
       "03000000 00000000 01 <A> 00000000 01 <B> 19000000 '{\"type\":\"essai\",\"id\":\"x\"}' 00"},
      {b->GetId(),
       "<B> <B> <B> 00000000000000000000000000000000 02000000"
       "4B000000 '{\"type\":\"endpoint\",\"id\":\"$B\",\"roles\":2}' 00000000000000000000000000000000"
       "02000000 00000000 01 <B> 19000000 '{\"type\":\"essai\",\"id\":\"x\"}' 00"},
      {c->GetId(),
       "<C> <C> <C> 00000000000000000000000000000000 00200000"
       "4E000000 '{\"type\":\"endpoint\",\"id\":\"$C\",\"roles\":8192}' 00000000000000000000000000000000"
       "03000000 00000000 01 <C> 00000000 01 <B> 19000000 '{\"type\":\"essai\",\"id\":\"x\"}' 00"}};
  std::string modele = "02000000 <B> 03000000";
  for (const auto& [id, entree] : entrees) modele += " " + entree;  // in the order of the keys

  ASSERT_EQ(x->Messages.size(), 1u);
  EXPECT_EQ(x->Messages[0].Source, b->GetId());
  EXPECT_EQ(x->Messages[0].Cible, VoisinDirect);
  EXPECT_EQ(x->Messages[0].Autorisations, kAutMessageDeclaration);
  EXPECT_EQ(x->Messages[0].Donnees, RoutageFixture(modele, guids));
}

}  // namespace
}  // namespace orv
