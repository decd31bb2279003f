/*
 * Checks how a batch of HTML mails becomes a list of SMTP mails: who receives them, what a
 * duplicate holds, which date they carry and which sender identity they show. The converter tests
 * build mails and SMTP parameters, run Convertir, then read header values back out of the
 * generated text, so the final output is what gets compared. A single fixed sender account feeds
 * them, and its name is the one part that varies.
 */
#include "mail/ConvertisseurEMail.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/Format.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

TypeNomEtAdresseEMail ConvertisseurPaire(StringView AAdresse) { return TypeNomEtAdresseEMail::Create(u"", AAdresse); }

TypeParametresSmtp ConvertisseurParametres(StringView ANom) {
  TypeInfoExpediteurSmtp info;
  info.NomEtAdresse = TypeNomEtAdresseEMail::Create(ANom, u"secretariat@ecole.fr");
  info.AdresseReponse = u"reponse@ecole.fr";
  TypeParametresSmtp parametres;
  parametres.ComptesExpediteur.AjouterInfoExpediteur(info);
  return parametres;
}

// The header lines of the mail text, up to the empty line.
std::vector<String> ConvertisseurEntetes(const String& ADonnees) {
  std::vector<String> lignes;
  // Stops at the empty line, where a line break is found right at the start of the line, or where
  // no line break is left. For "A: 1\r\n\r\n" the first break is at 4, the next line starts at 6,
  // and the break found at 6 ends the loop with one line collected.
  for (size_t debut = 0;;) {
    const size_t fin = ADonnees.find(u"\r\n", debut);
    if (fin == String::npos || fin == debut) return lignes;
    lignes.push_back(ADonnees.substr(debut, fin - debut));
    debut = fin + 2;
  }
}

// The match is case-sensitive and the first matching line wins. A folded header gives its first
// line alone, since continuation lines are separate entries. The fallback text keeps a missing
// header distinct from an empty one.
String ConvertisseurEntete(const String& ADonnees, StringView ANom) {
  for (const String& ligne : ConvertisseurEntetes(ADonnees))
    if (ligne.starts_with(String(ANom) + u": ")) return ligne.substr(ANom.size() + 2);
  return u"(absent)";
}

TEST(CourrierSmtp, AdressesDestinatairesTrieesSansDoublons) {
  const struct {
    TypeDestinatairesEMail Destinataires;
    std::vector<String> Attendu;
  } cas[] = {
      {{{{ConvertisseurPaire(u"a@x.fr")}, {}, {ConvertisseurPaire(u"a@x.fr")}}}, {u"a@x.fr"}},
      {{{{ConvertisseurPaire(u"a@x.fr")}, {}, {ConvertisseurPaire(u"A@x.fr")}}}, {u"A@x.fr", u"a@x.fr"}},
      {{{{ConvertisseurPaire(u"")}, {}, {}}}, {}},
      {{{{ConvertisseurPaire(u"c@x.fr"), ConvertisseurPaire(u"")},
         {ConvertisseurPaire(u"b@x.fr")},
         {ConvertisseurPaire(u"a@x.fr"), ConvertisseurPaire(u"c@x.fr")}}},
       {u"a@x.fr", u"b@x.fr", u"c@x.fr"}},
      {{{{}, {}, {ConvertisseurPaire(u"z@x.fr"), ConvertisseurPaire(u"\u00e9@x.fr"), ConvertisseurPaire(u"Z@x.fr")}}},
       {u"Z@x.fr", u"z@x.fr", u"\u00e9@x.fr"}},
  };
  for (const auto& c : cas) {
    TypeCourrierSmtp courrier;
    courrier.Destinataires = c.Destinataires;
    EXPECT_EQ(courrier.AdressesDestinataires(), c.Attendu);
  }
  // No recipient at all is an error, unlike the third row above, where a recipient with an empty
  // address yields an empty list without an exception.
  test::AttendreException([] { TypeCourrierSmtp().AdressesDestinataires(); },
                          u"Impossible d'envoyer un courrier \u00e9lectronique sans destinataire.");
}

TEST(CourrierSmtp, CopieComplete) {
  const TypeCourrierSmtp courrier = TypeCourrierSmtp::Create(
      u"id", TypeNomEtAdresseEMail::Create(u"E", u"e@x.fr"),
      {{{ConvertisseurPaire(u"a@x.fr")}, {ConvertisseurPaire(u"b@x.fr")}, {ConvertisseurPaire(u"c@x.fr")}}}, u"objet",
      true, u"donnees", u"compl");
  const TypeCourrierSmtp copie = courrier.Dupliquer();
  EXPECT_EQ(std::tie(copie.Identifiant, copie.Expediteur.Nom, copie.Expediteur.Adresse, copie.Objet,
                     copie.AvecAttachement, copie.Donnees, copie.ComplErreur),
            std::tie(courrier.Identifiant, courrier.Expediteur.Nom, courrier.Expediteur.Adresse, courrier.Objet,
                     courrier.AvecAttachement, courrier.Donnees, courrier.ComplErreur));
  for (size_t genre = 0; genre < copie.Destinataires.size(); ++genre)
    EXPECT_EQ(NomsEtAdressesEnChaines(copie.Destinataires[genre]),
              NomsEtAdressesEnChaines(courrier.Destinataires[genre]));
  // Equal text at a different address: the duplicate must own its buffer and not share the one of
  // the source.
  EXPECT_NE(copie.Donnees.data(), courrier.Donnees.data());
}

TEST(ConvertisseurEMail, UneDatePourLeLotEtMailsVides) {
  int lectures = 0;
  // The injected clock returns D1, D2 and so on, one step per call, so a second reading during the
  // batch would show up in the dates as well as in the counter.
  const Ref<IConvertisseurEMail> convertisseur =
      Creer<TConvertisseurEMail>(true, ConvertisseurParametres(u"Secretariat"),
                                 std::function<String()>([&lectures] { return u"D" + IntToStr(++lectures); }));
  std::vector<std::unique_ptr<TCourrierHtml>> mails;
  for (int i = 0; i < 3; ++i) {
    auto& mail = mails.emplace_back(std::make_unique<TCourrierHtml>(u"B" + IntToStr(i)));
    mail->SetIdentifiant(u"id" + IntToStr(i));
    mail->SetObjet(u"objet" + IntToStr(i));
    mail->AjouterDestinataireDeGenre(ConvertisseurPaire(u"d" + IntToStr(i) + u"@x.fr"), gdeDirect);
    mail->SetContenuHtml(u"<p>" + IntToStr(i) + u"</p>");
  }
  // Even an attachment without content counts as one, and it must mark the second mail alone.
  mails[1]->AjouterPieceJointe({}, u"a.txt");
  // The batch holds plain pointers; the mails vector keeps ownership and has to outlive the
  // conversion.
  const std::vector<TCourrierHtml*> lot{mails[0].get(), mails[1].get(), mails[2].get()};
  const TypeCourriersSmtp courriers = convertisseur->Convertir(lot, {});
  ASSERT_EQ(courriers.size(), 3u);
  for (size_t i = 0; i < courriers.size(); ++i) {
    const TypeCourrierSmtp& c = courriers[i];
    const String n = IntToStr(static_cast<int32_t>(i));
    EXPECT_EQ(ConvertisseurEntete(c.Donnees, u"Date"), u"D1");
    EXPECT_EQ(ConvertisseurEntete(c.Donnees, u"Message-ID"), u"<id" + n + u">");
    EXPECT_EQ(c.Identifiant, u"id" + n);
    EXPECT_EQ(c.Objet, u"objet" + n);
    EXPECT_EQ(c.AvecAttachement, i == 1);
    EXPECT_EQ(c.AdressesDestinataires(), std::vector<String>{u"d" + n + u"@x.fr"});
    EXPECT_EQ(c.Expediteur.Adresse, u"secretariat@ecole.fr");
    EXPECT_EQ(c.ComplErreur, u"");
    EXPECT_NE(c.Donnees.find(u"<p>" + n + u"</p>"), String::npos);
    // Conversion empties the sections of the source mails but leaves their date set, so the
    // content has to be read from the result afterwards.
    EXPECT_EQ(mails[i]->NombreSections(), 0);
    EXPECT_EQ(mails[i]->DateRfc822(), u"D1");
  }
  EXPECT_EQ(lectures, 1);
}

TEST(ConvertisseurEMail, IdentiteDEnvoi) {
  // An identity counts when it has an address; a name alone falls back to the configured account.
  // With an identity address, replies go to the account's own address instead of its reply
  // address. The two names are joined by "via" when both are given, and without a configured name
  // the identity's name is left out too.
  const struct {
    StringView NomConfigure;
    TypeNomEtAdresseEMail Identite;
    StringView From;
    StringView ReplyTo;
  } cas[] = {
      {u"Secretariat", {}, u"\"Secretariat\" <secretariat@ecole.fr>", u"reponse@ecole.fr"},
      {u"Secretariat", {u"Anne", u""}, u"\"Secretariat\" <secretariat@ecole.fr>", u"reponse@ecole.fr"},
      {u"Secretariat",
       {u"Anne Martin", u"anne@ecole.fr"},
       u"\"Secretariat via Anne Martin\" <anne@ecole.fr>",
       u"secretariat@ecole.fr"},
      {u"Secretariat", {u"", u"anne@ecole.fr"}, u"\"Secretariat\" <anne@ecole.fr>", u"secretariat@ecole.fr"},
      {u"", {u"Anne Martin", u"anne@ecole.fr"}, u"anne@ecole.fr", u"secretariat@ecole.fr"},
  };
  for (const auto& c : cas) {
    const Ref<IInstanciateurConvertisseurEMail> instanciateur = Creer<TInstanciateurConvertisseurStandard>(true);
    TypeParametresSmtp parametres = ConvertisseurParametres(c.NomConfigure);
    const Ref<IConvertisseurEMail> convertisseur = instanciateur->CreerConvertisseur(parametres);
    // Changing the parameters after the converter exists must not alter the From line, so the
    // converter needs its own copy of the sender data.
    parametres.ComptesExpediteur.InfoExpediteurs.front().NomEtAdresse.Nom = u"modifie apres coup";
    TCourrierHtml mail(u"B");
    mail.AjouterDestinataireDeGenre(ConvertisseurPaire(u"d@x.fr"), gdeDirect);
    TCourrierHtml* const lot[] = {&mail};
    const TypeCourriersSmtp courriers = convertisseur->Convertir(lot, c.Identite);
    ASSERT_EQ(courriers.size(), 1u);
    EXPECT_EQ(ConvertisseurEntete(courriers[0].Donnees, u"From"), c.From) << UTF8Encode(c.From);
    EXPECT_EQ(ConvertisseurEntete(courriers[0].Donnees, u"Reply-To"), c.ReplyTo);
    EXPECT_EQ(static_cast<String>(courriers[0].Expediteur), c.From);
  }
}

}  // namespace
}  // namespace orv
