// The send guard: who gets one, what it lets through, what it asks, and that only the address
// of a recipient (not its display name) decides whether it is internal.
#include "mail/ProtectionEnvoi.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mail/Chaines_Messagerie.h"
#include "mail/CourrierHtml.h"
#include "platform/rtl/Format.h"

namespace orv {
namespace {

// One domain with a leading @ and one without, in mixed case: both spellings must be accepted and
// compared without regard to case.
const TDomainesInternes kDomainesProtectionEnvoi({u"@ecole.fr", u"Rectorat.FR"});

// The sender address is the only thing filled in, as it is what the factories use here to decide
// whether a guard is needed.
TypeParametresSmtp ParametresProtectionEnvoi(StringView AExpediteur) {
  TypeParametresSmtp parametres;
  TypeInfoExpediteurSmtp info;
  info.NomEtAdresse = TypeNomEtAdresseEMail::Create(u"", AExpediteur);
  parametres.ComptesExpediteur.AjouterInfoExpediteur(info);
  return parametres;
}

// A domain matches whole or as a parent after a dot: lycee.ecole.fr is internal, monecole.fr is
// not. Only the part after the last @ counts, so a quoted local part that contains an internal
// address changes nothing, and a text without @ is never internal.
TEST(ProtectionEnvoi, InternalAddresses) {
  const struct {
    StringView Adresse;
    bool Interne;
  } cas[] = {
      {u"a@ecole.fr", true},
      {u"a@ECOLE.fr", true},
      {u"a@lycee.ecole.fr", true},
      {u"a@rectorat.fr", true},
      {u"a@ecole.fr.attaquant.com", false},
      {u"a@monecole.fr", false},
      {u"ecole.fr", false},
      {u"\"x@ecole.fr\"@dehors.com", false},
      {u"a@dehors.com", false},
  };
  for (const auto& c : cas) EXPECT_EQ(kDomainesProtectionEnvoi.Contient(c.Adresse), c.Interne) << UTF8Encode(c.Adresse);
  // With no domain configured, no address is internal, which is also why a factory without domains
  // gives no guard below.
  EXPECT_FALSE(TDomainesInternes().Contient(u"a@ecole.fr"));
}

TEST(ProtectionEnvoi, GuardsAndQuestions) {
  std::vector<std::pair<String, String>> questions;
  // Makes the callback that stands for the user. The answer is captured by value because the
  // parameter ends when this function returns; the list is captured by reference so that every
  // question lands in the same place.
  auto repondre = [&](bool AReponse) {
    return [&questions, AReponse](const String& ATexte, const String& ATitre) {
      questions.emplace_back(ATexte, ATitre);
      return AReponse;
    };
  };
  // Recipients are added as blind copies, which shows that this kind is examined as well.
  auto courrier = [](std::vector<std::pair<StringView, StringView>> ADestinataires) {
    auto c = std::make_unique<TCourrierHtml>(u"B");
    for (const auto& [nom, adresse] : ADestinataires)
      c->AjouterDestinataireDeGenre(TypeNomEtAdresseEMail::Create(nom, adresse), gdeEnCopieCachee);
    return c;
  };

  // An outside sender gets no guard, from either factory; an internal one gets one.
  Ref<IInstanciateurProtectionEnvoi> strict = Creer<TInstanciateurProtectionEnvoi>(kDomainesProtectionEnvoi);
  Ref<IInstanciateurProtectionEnvoi> casParCas =
      Creer<TInstanciateurProtectionEnvoiCasParCas>(kDomainesProtectionEnvoi, repondre(true));
  EXPECT_FALSE(strict->CreerProtectionEnvoi(ParametresProtectionEnvoi(u"x@dehors.com")));
  EXPECT_FALSE(casParCas->CreerProtectionEnvoi(ParametresProtectionEnvoi(u"x@dehors.com")));
  EXPECT_FALSE(Creer<TInstanciateurProtectionEnvoi>(TDomainesInternes())
                   ->CreerProtectionEnvoi(ParametresProtectionEnvoi(u"x@ecole.fr")));

  const struct {
    const char* Nom;
    bool Strict, Reponse;
    std::vector<std::vector<std::pair<StringView, StringView>>> Courriers;
    bool Autorise;
    StringView Question;  // empty: none asked
  } cas[] = {
      {"all internal", true, false, {{{u"", u"a@ecole.fr"}, {u"B", u"b@lycee.rectorat.fr"}}}, true, u""},
      {"strict, one outside", true, true, {{{u"", u"a@ecole.fr"}, {u"", u"z@dehors.com"}}}, false, u""},
      {"outside address listed once",
       false,
       true,
       {{{u"", u"z@dehors.com"}, {u"", u"a@ecole.fr"}}, {{u"", u"z@dehors.com"}, {u"", u"y@ailleurs.org"}}},
       true,
       u"y@ailleurs.org, z@dehors.com"},
      {"refused by the user", false, false, {{{u"", u"z@dehors.com"}}}, false, u"z@dehors.com"},
      {"an internal domain in the name only",
       false,
       true,
       {{{u"x@ecole.fr", u"victime@dehors.com"}, {u"", u"bob@ecole.fr.attaquant.com"}}},
       true,
       u"\"x@ecole.fr\" <victime@dehors.com>, bob@ecole.fr.attaquant.com"},
  };
  for (const auto& c : cas) {
    questions.clear();
    Ref<IInstanciateurProtectionEnvoi> instanciateur =
        c.Strict ? Ref<IInstanciateurProtectionEnvoi>(Creer<TInstanciateurProtectionEnvoi>(kDomainesProtectionEnvoi))
                 : Ref<IInstanciateurProtectionEnvoi>(
                       Creer<TInstanciateurProtectionEnvoiCasParCas>(kDomainesProtectionEnvoi, repondre(c.Reponse)));
    Ref<IProtectionEnvoi> protection = instanciateur->CreerProtectionEnvoi(ParametresProtectionEnvoi(u"moi@ecole.fr"));
    ASSERT_TRUE(protection) << c.Nom;
    // This vector owns the mails and the next one only points to them. The pointers stay valid
    // when the vector grows, since the mails themselves do not move.
    std::vector<std::unique_ptr<TCourrierHtml>> courriers;
    std::vector<TCourrierHtml*> liste;
    for (const auto& destinataires : c.Courriers) {
      courriers.push_back(courrier(destinataires));
      liste.push_back(courriers.back().get());
    }
    protection->SetCourriers(liste);
    EXPECT_EQ(protection->AutoriserEnvoi(), c.Autorise) << c.Nom;
    // The guard is declared before the mails and so is destroyed after them; emptying its list
    // first keeps it from holding pointers to destroyed mails.
    protection->SetCourriers({});
    if (c.Question.empty()) {
      EXPECT_TRUE(questions.empty()) << c.Nom;
    } else {
      // A single question covers all the mails of a sending, however many outside addresses they
      // contain.
      ASSERT_EQ(questions.size(), 1u) << c.Nom;
      EXPECT_EQ(questions[0].first, Format(RS_ConfirmerEnvoiAdressesExternes, {String(c.Question)})) << c.Nom;
      EXPECT_EQ(questions[0].second, RS_TitreConfirmationEnvoiAdressesExternes);
    }
  }
}

}  // namespace
}  // namespace orv
