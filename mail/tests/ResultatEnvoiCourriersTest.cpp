/*
 * Checks how the outcome of a mail sending is counted, worded and carried from one place to
 * another. Successes, failures and recipients are fed into result objects, and the French
 * summaries, error state and sub-results they yield are compared with literal texts. The server
 * answer and the journal event are then written to bytes or to an XML element, compared with a
 * hand-built form, and read back into new objects that must give the same message. Damaged input
 * must raise an exception on reading. The helpers at the top build expected bytes and flatten
 * sub-results into comparable lists.
 */
#include "mail/ResultatEnvoiCourriers.h"

#include <gtest/gtest.h>

#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/text/XMLUtils.h"
#include "system/crypto/Offuscation.h"
#include "tests/support/AttendreException.h"
#include "tests/support/Fichiers.h"

namespace orv {
namespace {

// The binary form of a string: Int32 byte count, then its UTF-8 bytes.
TBytes ResultatEnvoiOctetsChaine(std::string_view AUtf8) {
  const auto n = static_cast<uint32_t>(AUtf8.size());
  TBytes octets{static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                static_cast<uint8_t>(n >> 24)};
  octets.insert(octets.end(), AUtf8.begin(), AUtf8.end());
  return octets;
}

// Appends in place, so expected streams can be built piece by piece in wire order. ASuite must be
// another buffer than AOctets, since growing the target could invalidate the range being copied.
void ResultatEnvoiAjouter(TBytes& AOctets, const TBytes& ASuite) {
  AOctets.insert(AOctets.end(), ASuite.begin(), ASuite.end());
}

// Keeps the order of the sub-results, so a comparison with a literal list checks number, order and
// text at once.
std::vector<String> ResultatEnvoiMessages(const TableauResultats& AResultats) {
  std::vector<String> messages;
  for (const Ref<IResultat>& r : AResultats) messages.push_back(r->GetMessage());
  return messages;
}

// Feeds the console result one mail at a time and checks the composed text. The total is successes
// plus failures; a failure replaces the success sentence with a ratio and the recipients
// concerned.
TEST(ResultatEnvoiCourriers, SummaryOfTheConsoleSending) {
  Ref<TResultatEnvoiCourriersHtml> quatre = Creer<TResultatEnvoiCourriersHtml>(true);
  for (int i = 0; i < 4; ++i) quatre->AjouterSucces();
  // Setting the flag after the mails were counted still changes the message. Copies are reckoned
  // as half of the total: 4 mails give 2 copies, and the 2 mails further down give "1 copie" in
  // the singular.
  quatre->SetAvecCopies(true);
  EXPECT_EQ(quatre->GetMessage(),
            u"Envoi d'e-mails : 4 (dont 2 copies pour conservation)\r\n\r\nL'envoi s'est bien déroulé.");
  EXPECT_FALSE(quatre->EstErreur());

  Ref<TResultatEnvoiCourriersHtml> un = Creer<TResultatEnvoiCourriersHtml>(true);
  un->AjouterSucces();
  un->AjouterSucces();
  // Two successes and this failure make 3 mails, hence 1/3. With a single recipient the sentence
  // is singular and stays on one line, and the name and address are shown as given.
  un->AjouterEchec(u"Boîte pleine", {u"\"Élève\" <e@ecole.fr>"});
  EXPECT_EQ(un->GetMessage(), u"Envoi d'e-mails : 3\r\n\r\nDes e-mails n'ont pas pu être envoyés : 1/3\r\n"
                              u"Le destinataire concerné est \"Élève\" <e@ecole.fr>.");
  EXPECT_TRUE(un->EstErreur());
  EXPECT_EQ(ResultatEnvoiMessages(un->GetResultats()), std::vector<String>{u"Boîte pleine"});

  // One recipient failing in two mails is listed once; an error without text adds no sub-result.
  Ref<TResultatEnvoiCourriersHtml> deux = Creer<TResultatEnvoiCourriersHtml>(true);
  deux->SetAvecCopies(true);
  // Failures are counted per call, not per recipient: these two calls give 2/2 although three
  // addresses are passed. The addresses come back sorted, a before b, even though b is given
  // first.
  deux->AjouterEchec(u"", {u"b@ecole.fr", u"a@ecole.fr"});
  deux->AjouterEchec(u"Refusé", {u"a@ecole.fr"});
  EXPECT_EQ(deux->GetMessage(),
            u"Envoi d'e-mails : 2 (dont 1 copie pour conservation)\r\n\r\nDes e-mails n'ont pas pu être envoyés : "
            u"2/2\r\nLes destinataires concernés sont :\r\n\ta@ecole.fr\r\n\tb@ecole.fr");
  EXPECT_EQ(deux->GetNbEchecs(), 2);
  EXPECT_EQ(deux->GetDestinatairesEnEchec(), (std::vector<String>{u"a@ecole.fr", u"b@ecole.fr"}));
  EXPECT_EQ(deux->NbResultats(), 1);

  // The server refused the connection before any mail: an error, never "bien déroulé".
  Ref<TResultatEnvoiCourriersHtml> refus = Creer<TResultatEnvoiCourriersHtml>(true);
  // Adding a result directly does not count a mail, so the total stays 0, yet the error state
  // follows from the added error and its message takes the place of the closing sentence.
  refus->AjouterResultat(Ref<IResultat>(Creer<TErreur>(true, u"Connexion refusée")->CommeIResultat()));
  EXPECT_TRUE(refus->EstErreur());
  EXPECT_EQ(refus->GetMessage(), u"Envoi d'e-mails : 0\r\n\r\nConnexion refusée");

  // No recipient recorded: the heading stands alone.
  Ref<IResultatEnvoiCourriersHtml> seul = Creer<TResultatEnvoiCourriersHtml>(true);
  static_cast<TResultatEnvoiCourriersHtml*>(seul.get())->AjouterEchec(u"x", {});
  EXPECT_EQ(seul->GetMessage(), u"Envoi d'e-mails : 1\r\n\r\nDes e-mails n'ont pas pu être envoyés : "
                                u"1/1\r\nLes destinataires concernés sont :");
}

// Runs the same pair of counts through the server answer and the journal event, whose wordings
// differ slightly, for instance "au serveur" appears in the first only.
TEST(ResultatEnvoiCourriers, SummariesOfAServer) {
  struct Cas {
    uint32_t S, E;
    const char16_t* Serveur;  // TResultatEnvoiMailServeur
    const char16_t* Resume;   // TResultatEnvoiCourrier::GetTexteResume
    const char16_t* Html;     // its HTML summary
  };
  // The rows cover the wording branches: nothing sent, one or several successes, mixed, and
  // failures alone. In the mixed case the event's text depends on the number of failures: 1 of 2
  // has its own sentence, while 2 of 5 becomes "Certains e-mails ... 2/5". A null Html means the
  // HTML is not compared for that row.
  const Cas cas[] = {
      {0, 0, u"Aucun e-mail n'a été envoyé", u"Aucun e-mail n'a été envoyé",
       u"<p><span style=\"font-size: 24px;font-weight: bold;\"></span><br/><span style=\"color: ;\">"
       u"Aucun e-mail n'a été envoyé</span></p>"},
      {1, 0, u"Le courrier électronique a été envoyé au serveur avec succès.",
       u"Le courrier électronique a été envoyé avec succès.",
       u"<p><span style=\"font-size: 24px;font-weight: bold;\">L'envoi est terminé</span><br/>"
       u"<span style=\"color: #000000;\">Le courrier électronique a été envoyé avec succès.</span></p>"},
      {3, 0, u"Les 3 courriers électroniques ont été envoyés au serveur avec succès.",
       u"Les 3 courriers électroniques ont été envoyés avec succès.", nullptr},
      {1, 1,
       u"Un courrier électronique sur 2 a été envoyé au serveur avec succès.\r\n"
       u"Un courrier électronique sur 2 n'a pas pu être envoyé.",
       u"Un courrier électronique sur 2 a été envoyé avec succès.\r\n"
       u"Un courrier électronique sur 2 n'a pas pu être envoyé.",
       u"<p><span style=\"font-size: 24px;font-weight: bold;\">L'envoi a échoué</span><br/>"
       u"<span style=\"color: #FF0000;\">Certains e-mails n'ont pas été envoyés : 1/2.</span></p>"},
      {3, 2,
       u"3 courriers électroniques sur 5 ont été envoyés au serveur avec succès.\r\n"
       u"2 courriers électroniques sur 5 n'ont pas pu être envoyés.",
       u"3 courriers électroniques sur 5 ont été envoyés avec succès.\r\n"
       u"Certains e-mails n'ont pas été envoyés : 2/5.",
       nullptr},
      {0, 1, u"L'e-mail n'a pas pu être envoyé.", u"L'e-mail n'a pas pu être envoyé.",
       u"<p><span style=\"font-size: 24px;font-weight: bold;\">L'envoi a échoué</span><br/>"
       u"<span style=\"color: #FF0000;\">L'e-mail n'a pas pu être envoyé.</span></p>"},
      {0, 4, u"Aucun e-mail n'a été envoyé (0/4).", u"Aucun e-mail n'a été envoyé (0/4).", nullptr},
  };
  for (const Cas& c : cas) {
    // One address is given however many mails failed, so the suffix stays singular even for 0/4.
    // Without failures the list is empty and no suffix is expected.
    const std::vector<String> destinataires = c.E ? std::vector<String>{u"d@ecole.fr"} : std::vector<String>{};
    const String suite = c.E ? String(u"\r\nLe destinataire concerné est d@ecole.fr.") : String();
    Ref<TResultatEnvoiMailServeur> serveur = Creer<TResultatEnvoiMailServeur>(true, c.S, c.E, destinataires);
    EXPECT_EQ(serveur->GetMessage(), c.Serveur + suite) << c.S << "/" << c.E;
    EXPECT_EQ(serveur->EstErreur(), c.E != 0);
    Ref<TResultatEnvoiCourrier> evenement = Creer<TResultatEnvoiCourrier>(true, 1, 7, c.S, c.E, destinataires);
    // The short summary leaves out the recipients; the full message is that summary followed by
    // the recipients' sentence.
    EXPECT_EQ(evenement->GetTexteResume(), c.Resume) << c.S << "/" << c.E;
    EXPECT_EQ(evenement->GetMessage(), c.Resume + suite);
    if (c.Html) {
      EXPECT_EQ(evenement->GetResumeHtml(), c.Html) << c.S << "/" << c.E;
    }
  }
}

// Pins the exact byte layout, so a change in field order or width fails here even if writing and
// reading still agree with each other.
TEST(ResultatEnvoiCourriers, ServerAnswerOnTheWire) {
  TResultatEnvoiMailServeur resultat(false, 2, 1, {u"é@ecole.fr"});
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  // Writing as an object puts the class name, in capitals, before the fields, which is what lets
  // the reader find the class again.
  f.EcrireObjet(&resultat, TFSTout::Classe());
  TBytes attendu = ResultatEnvoiOctetsChaine("TRESULTATENVOIMAILSERVEUR");
  // Four little-endian Int32 values: after the leading zero come 2 successes, 1 failure and a list
  // count of 1, then the address as a counted string.
  ResultatEnvoiAjouter(attendu, test::Hex("00 00 00 00 02 00 00 00 01 00 00 00 01 00 00 00"));
  ResultatEnvoiAjouter(attendu, ResultatEnvoiOctetsChaine("\xC3\xA9@ecole.fr"));
  EXPECT_EQ(flux.Bytes(), attendu);

  // Read back by its name, as an answer is.
  flux.SetPosition(0);
  std::unique_ptr<TResultatEnvoiMailServeur> lu = LireObjet<TResultatEnvoiMailServeur>(f, TFSTout::Classe());
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->GetMessage(), resultat.GetMessage());
  EXPECT_EQ(lu->DestinatairesEnEchec().EnTableau(), std::vector<String>{u"é@ecole.fr"});

  // A recipients' count larger than the data fails before anything is read by it.
  TBytes tronque = ResultatEnvoiOctetsChaine("TRESULTATENVOIMAILSERVEUR");
  // FF FF FF 7F is 2147483647 recipients, while only four bytes follow. The reader must raise the
  // stream read error rather than trust the count.
  ResultatEnvoiAjouter(tronque, test::Hex("00 00 00 00 02 00 00 00 01 00 00 00 FF FF FF 7F 00 00 00 00"));
  TBytesStream fluxTronque(tronque);
  auto lecteur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &fluxTronque, false);
  IBinaryFormatter& l = *lecteur;
  test::AttendreException<EReadError>([&] { LireObjet<TResultatEnvoiMailServeur>(l, TFSTout::Classe()); },
                                      RS_ErreurLectureFlux);

  // The journal event travels the same way, without its user.
  TResultatEnvoiCourrier evenement(false, 3, 12, 2, 1, {u"é@ecole.fr"});
  TBytesStream fluxEvenement;
  auto formateurEvenement = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &fluxEvenement, false);
  IBinaryFormatter& fe = *formateurEvenement;
  // Serialiser is called directly here, so no class name precedes the fields. The 3 and 12 given
  // to the constructor must not appear in the bytes.
  evenement.Serialiser(fe, TFSTout::Classe());
  TBytes contenu = test::Hex("00 00 00 00 02 00 00 00 01 00 00 00 01 00 00 00");
  ResultatEnvoiAjouter(contenu, ResultatEnvoiOctetsChaine("\xC3\xA9@ecole.fr"));
  EXPECT_EQ(fluxEvenement.Bytes(), contenu);
}

// Follows the event into an XML element and back: the user goes into attributes, the counts,
// errors and recipients into child elements.
TEST(ResultatEnvoiCourriers, JournalEventInXml) {
  Ref<TResultatEnvoiCourrier> evenement =
      Creer<TResultatEnvoiCourrier>(true, 2, 345, 1, 2, std::vector<String>{u"b@ecole.fr", u"a@ecole.fr"});
  Ref<IErreur> erreur = Creer<TErreur>(true, u"Boîte pleine");
  evenement->AjouterResultat(erreur);
  evenement->AjouterResultat(Ref<IResultat>(Creer<TResultat>(true)->CommeIResultat()));  // no text: left out
  Ref<IDOMDocument> document = TXMLUtils::NouveauDocumentAvecRacine(u"EVENT");
  Ref<IDOMElement> noeud = document->documentElement();
  evenement->SerialiserDansXml(noeud);

  EXPECT_EQ(TXMLUtils::ValeurAttribut(noeud, u"genreUtilisateur"), u"2");
  EXPECT_EQ(TXMLUtils::ValeurAttribut(noeud, u"identUtilisateur"), u"345");
  EXPECT_EQ(TXMLUtils::ValeurTexte(noeud, u"NbSucces", u""), u"1");
  EXPECT_EQ(TXMLUtils::ValeurTexte(noeud, u"NbEchec", u""), u"2");
  EXPECT_EQ(SelectionnerNoeuds(noeud, u"Erreurs/Erreur").size(), 1u);
  // The recipients only as obfuscated hexadecimal.
  const String xml = noeud->xml();
  // Searches the whole serialised element, so an address in clear would be caught wherever it was
  // written, attributes included.
  EXPECT_EQ(xml.find(u"ecole.fr"), String::npos);
  const TListeNoeudsDOM destinataires = SelectionnerNoeuds(noeud, u"Destinataires/Destinataire");
  ASSERT_EQ(destinataires.size(), 2u);
  for (const Ref<IDOMNode>& d : destinataires)
    for (char16_t c : d->text()) EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'));
  EXPECT_EQ(TypeLoginOffusque::CreateHexa(destinataires[0]->text()).ValeurEnClair(), u"a@ecole.fr");

  // Read back; children of other names are ignored.
  TXMLUtils::AjouterNoeudTexte(noeud, u"Autre", u"x");
  // Starts without user, counts or recipients, so the values checked below can only come from the
  // element.
  Ref<TResultatEnvoiCourrier> relu = Creer<TResultatEnvoiCourrier>(true);
  relu->DeserialiserDepuisXml(noeud);
  EXPECT_EQ(relu->GenreUtilisateur(), 2);
  EXPECT_EQ(relu->IdentUtilisateur(), 345);
  EXPECT_EQ(relu->GetMessage(), evenement->GetMessage());
  EXPECT_EQ(ResultatEnvoiMessages(relu->GetResultats()), std::vector<String>{u"Boîte pleine"});
  // The full text is the message, a "Détail" heading, then the message of the remaining
  // sub-result.
  EXPECT_EQ(relu->GetTexte(), relu->GetMessage() + u"\r\n\r\nDétail :\r\n\r\nBoîte pleine");

  // A count or an attribute that is no number, a recipient that is no storage form: raised.
  for (auto [chemin, valeur] : {std::pair<StringView, StringView>{u"NbSucces", u"un"},
                                {u"Destinataires/Destinataire", u"zz"}}) {
    // A new element is filled on each turn, so just one value is wrong at a time and the exception
    // can be put down to it.
    Ref<IDOMElement> autre = TXMLUtils::NouveauDocumentAvecRacine(u"EVENT")->documentElement();
    evenement->SerialiserDansXml(autre);
    TXMLUtils::AffecterTexte(SelectionnerNoeud(autre, chemin), valeur);
    EXPECT_THROW(Creer<TResultatEnvoiCourrier>(true)->DeserialiserDepuisXml(autre), EConvertError)
        << UTF8Encode(chemin);
  }
  // Spoiling the shared element comes last, because the earlier checks need it intact.
  TXMLUtils::AffecterAttribut(noeud, u"identUtilisateur", u"x");
  EXPECT_THROW(Creer<TResultatEnvoiCourrier>(true)->DeserialiserDepuisXml(noeud), EConvertError);
}

// Here the caller does not name the class on reading: the object is rebuilt from what the element
// holds and returned as a bare interface, then queried for the ones expected.
TEST(ResultatEnvoiCourriers, JournalEventRecreatedFromItsElement) {
  Ref<TResultatEnvoiCourrier> evenement = Creer<TResultatEnvoiCourrier>(true, 1, 9, 0, 1, std::vector<String>{u"x@y.fr"});
  Ref<IDOMElement> noeud = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT")->documentElement();
  TFSSerialisationXml::SerialiserDansXml(noeud, static_cast<IEvenementJournal*>(evenement.get()));
  Ref<IInterface> objet = TFSSerialisationXml::DeserialiserDepuisXml(noeud);
  Ref<IEvenementEnvoiCourrier> relu = Interroger<IEvenementEnvoiCourrier>(objet.get());
  // Stops the test when the interface is not supported, before the pointer is used below.
  ASSERT_TRUE(relu);
  EXPECT_EQ(relu->GetMessage(), u"L'e-mail n'a pas pu être envoyé.\r\nLe destinataire concerné est x@y.fr.");
  // The same rebuilt object must also answer to the server result interface, not only to the
  // journal event's.
  EXPECT_TRUE(Interroger<IResultatEnvoiCourrierServeur>(objet.get()));
}

}  // namespace
}  // namespace orv
