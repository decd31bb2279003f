// Fuzz target of the support mail's texts: arbitrary text in every field a user or the application
// fills, through the subject, the HTML body and the headers. No line of the body passes 998
// characters, no header value holds a line end, and a lenient HTML reader finds exactly the meta tags
// and the title the mail writes: no typed text adds a tag or an attribute.
#include <algorithm>

#include "assistance/courrier/CorpsCourrierAssistance.h"
#include "fuzz/Commun.h"
#include "platform/rtl/LectureHtml.h"

namespace {

using namespace orv;

std::vector<String> Champs(const String& ATexte) {
  std::vector<String> champs(1);
  for (char16_t c : ATexte) {
    if (c == u'\x1F')
      champs.emplace_back();
    else
      champs.back() += c;
  }
  champs.resize(std::max<size_t>(champs.size(), 20));
  return champs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv::fuzz;
  Initialiser();
  const std::vector<String> f = Champs(TexteUtf16(AOctets, ATaille));
  TypeContenuCourrierAssistance c;
  c.NomProduit = f[0];
  c.Gamme = f[1];
  c.DesignationApplication = f[2];
  c.NumeroClient = f[3];
  c.VersionHebergee = f[4].size() % 2 == 1;
  c.RneEtablissement = f[5];
  c.NomEtablissement = f[6];
  c.NomExpediteur = f[7];
  c.Telephone = TypeTelephone(f[8], f[9]);
  c.Portable = TypeTelephone(f[10], f[11]);
  c.TelephoneDirect = f[12].size() % 2 == 1;
  c.CodeFonction = static_cast<int32_t>(f[12].size()) - 1;
  c.FonctionDemande = f[13];
  c.NumTicket = f[14];
  c.ObjetDemande = f[15];
  c.VersionLogicielCourte = f[16];
  c.VersionLogiciel = f[16];
  c.AvecVersionBase = f[17].size() % 2 == 1;
  c.VersionBase = f[17];
  c.Plateforme = f[18];
  c.CodePays = f[18];
  c.Langue = f[19];
  c.Description = f.size() > 20 ? f[20] : String();

  const String corps = CorpsCourrierAssistance(c);
  size_t debut = 0;
  for (size_t fin; (fin = corps.find(u"\r\n", debut)) != String::npos; debut = fin + 2)
    ORV_FUZZ_VERIFIER(fin - debut <= 998);
  ORV_FUZZ_VERIFIER(corps.size() - debut <= 998);
  for (const String& entete : EntetesCourrierAssistance(c))
    ORV_FUZZ_VERIFIER(entete.find_first_of(u"\r\n") == String::npos);
  const String objet = ObjetCourrierAssistance(c);
  ORV_FUZZ_VERIFIER(objet.find_first_of(u"\r\n") == String::npos);

  std::vector<TypeElementHtml> elements;
  ORV_FUZZ_VERIFIER(LireElementsHtml(UTF8Encode(corps), elements));
  const auto nombre = [&](const char* ANom) {
    return std::count_if(elements.begin(), elements.end(),
                         [&](const TypeElementHtml& AElement) { return AElement.Nom == ANom; });
  };
  const auto rempli = [](const String& AValeur) { return !Trim(AValeur).empty(); };
  const long metas =
      9 + rempli(c.RneEtablissement) + rempli(c.NomEtablissement) + (c.CodeFonction > 0) + rempli(c.NumTicket);
  ORV_FUZZ_VERIFIER(nombre("meta") == metas);
  ORV_FUZZ_VERIFIER(nombre("title") == 1 && nombre("body") == 1 && nombre("script") == 0);
  for (const TypeElementHtml& element : elements)
    if (element.Nom == "meta") ORV_FUZZ_VERIFIER(element.Attributs.size() == 2);
  return 0;
}
