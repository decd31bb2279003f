// The e-mail field of a person and the values of an HTML mail come from users
// lists and imports. Whatever the text:
// - the field reader never crashes; what it accepts are well-formed addresses,
//   and the raising form agrees with it;
// - a mail whose subject, names, addresses, "Sender", "Reply-To", custom header
//   and attachment name are that text is pure ASCII, its lines end with CR LF
//   only in its headers, and its top header lines are exactly the expected
//   ones (the text never adds a header line);
// - an HTML body without "&" reads back as it was written (its characters
//   beyond ASCII travel as entities).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/Commun.h"
#include "mail/CourrierHtml.h"
#include "mail/OutilsAdresseMail.h"
#include "mail/ParametresSmtp.h"

namespace orv::fuzz {
namespace {

void Champ(StringView ATexte) {
  TypeNomsEtAdressesEMail lus;
  const bool correct = TCourrierHtml::TryConstruireNomsEtAdressesEMail(u"Anne", u"Martin", ATexte, lus);
  if (!correct) ORV_FUZZ_VERIFIER(lus.empty());
  for (const TypeNomEtAdresseEMail& lu : lus) {
    ORV_FUZZ_VERIFIER(TOutilsAdresseMail::EstCorrectementFormee(lu.Adresse));
    ORV_FUZZ_VERIFIER(lu.Nom == u"Anne Martin");
  }
  bool leve = false;
  try {
    ORV_FUZZ_VERIFIER(TCourrierHtml::ConstruireNomsEtAdressesEMail(u"Anne", u"Martin", ATexte).size() == lus.size());
  } catch (const Exception&) {
    leve = true;
  }
  ORV_FUZZ_VERIFIER(leve != correct);
}

// The names of the header lines before the first empty line; continuation lines (a tab or a space first, as
// long header lines are folded) are skipped.
std::vector<String> NomsEntetes(const String& ATexte) {
  std::vector<String> noms;
  for (size_t debut = 0;;) {
    const size_t fin = ATexte.find(u"\r\n", debut);
    ORV_FUZZ_VERIFIER(fin != String::npos);
    if (fin == debut) return noms;
    if (ATexte[debut] != u'\t' && ATexte[debut] != u' ') {
      const size_t deuxPoints = ATexte.find(u':', debut);
      ORV_FUZZ_VERIFIER(deuxPoints < fin);
      noms.push_back(ATexte.substr(debut, deuxPoints - debut));
    }
    debut = fin + 2;
  }
}

void Courrier(const String& ATexte) {
  TCourrierHtml courrier(u"B");
  courrier.SetObjet(ATexte);
  courrier.SetDeLaPartDe(u"d" + ATexte);
  courrier.SetNomMailer(ATexte);
  courrier.SetIdentifiant(ATexte);
  courrier.Finaliser(ATexte);
  courrier.AjouterEntetePersonnalise(u"X-A: " + ATexte);
  courrier.AjouterDestinataireDeGenre(TypeNomEtAdresseEMail::Create(ATexte, ATexte), gdeDirect);
  courrier.AjouterDestinataireDeGenre(TypeNomEtAdresseEMail::Create(ATexte, ATexte), gdeDirect);
  courrier.AjouterDestinataireDeGenre(TypeNomEtAdresseEMail::Create(ATexte, u"c" + ATexte), gdeEnCopie);
  courrier.AjouterDestinataireDeGenre(TypeNomEtAdresseEMail::Create(ATexte, ATexte), gdeEnCopieCachee);
  const std::string octets = UTF8Encode(ATexte);
  courrier.AjouterPieceJointe({reinterpret_cast<const uint8_t*>(octets.data()), octets.size()}, ATexte);
  bool avecHtml = true;
  try {
    courrier.SetContenuHtml(ATexte);
  } catch (const Exception&) {
    avecHtml = false;
  }
  if (avecHtml && ATexte.find(u'&') == String::npos) ORV_FUZZ_VERIFIER(courrier.ContenuHtml() == ATexte);

  TypeInfoExpediteurSmtp info;
  info.NomEtAdresse = TypeNomEtAdresseEMail::Create(ATexte, ATexte);
  info.AdresseReponse = u"r" + ATexte;
  const String texte = courrier.EntetesEtContenu(info);
  for (const char16_t c : texte) ORV_FUZZ_VERIFIER(c < 128);
  // The body keeps the HTML text's own line breaks; the headers end their lines with CR LF only.
  const size_t finEntetes = texte.find(u"\r\n\r\n");
  ORV_FUZZ_VERIFIER(finEntetes != String::npos);
  for (size_t i = 0; i < finEntetes; ++i) {
    if (texte[i] == u'\r') ORV_FUZZ_VERIFIER(texte[i + 1] == u'\n');
    if (texte[i] == u'\n') ORV_FUZZ_VERIFIER(i > 0 && texte[i - 1] == u'\r');
  }
  const std::vector<String> attendus{u"MIME-Version", u"Content-Type", u"From", u"Reply-To", u"Sender",     u"TO",
                                     u"CC",           u"Subject",      u"Date", u"X-Mailer", u"Message-ID", u"X-A"};
  ORV_FUZZ_VERIFIER(NomsEntetes(texte) == attendus);
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser();
  const String texte = fuzz::TexteUtf16(AOctets, ATaille);
  fuzz::Champ(texte);
  fuzz::Courrier(texte);
  return 0;
}
