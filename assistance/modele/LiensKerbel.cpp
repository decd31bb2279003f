/*
 * Builds the maker's web links and the contact block of a country from one shared set of settings.
 * The redirect links all pass through ConstruireUrlRedirection; the functions above it read the
 * application's product, version and country, choose a page or append a type. The stored contact
 * blocks lack their two service addresses, which GetInfosKerbelPays derives from the hosts and the
 * country at each call. Nothing built is kept, so settings replaced through
 * DefinirParametresKerbel show in the next link or block.
 */
#include "assistance/modele/LiensKerbel.h"

#include "foundation/properties/I_InformationApplication.h"

namespace orv {

namespace {

constexpr StringView kCheminRedirection = u"/redirect.php";
constexpr StringView kCheminAssistance = u"/assistance/v1/";
constexpr StringView kCheminInterventionFR = u"/FR/InterventionSAVClient.asmx";
constexpr StringView kCheminInterventionIT = u"/IT/InterventionSAVClient.asmx";

// The single copy of the settings, built from the defaults at the first call. It is returned as
// modifiable because DefinirParametresKerbel assigns through it; the public reader exposes it as
// const.
TypeParametresKerbel& Parametres() {
  static TypeParametresKerbel parametres = ParametresKerbelParDefaut();
  return parametres;
}

// Percent-encoding of a query value: UTF-8, everything but the unreserved
// characters of RFC 3986 escaped.
void AjouterEncode(String& AUrl, StringView AValeur) {
  static constexpr char16_t kHexa[] = u"0123456789ABCDEF";
  // Works on UTF-8 bytes, not on characters: "é" is the two bytes C3 A9 and becomes "%C3%A9". The
  // unsigned type matters, as a negative byte would give a wrong index into kHexa below.
  for (const unsigned char octet : UTF8Encode(AValeur)) {
    if ((octet >= 'A' && octet <= 'Z') || (octet >= 'a' && octet <= 'z') || (octet >= '0' && octet <= '9') ||
        octet == '-' || octet == '.' || octet == '_' || octet == '~') {
      AUrl += static_cast<char16_t>(octet);
    } else {
      AUrl += u'%';
      AUrl += kHexa[octet >> 4];
      AUrl += kHexa[octet & 0xF];
    }
  }
}

// ANom is copied unescaped because it carries its own separators, as in "&page="; it must
// therefore be a fixed text and never a value received from a caller.
void AjouterParametre(String& AUrl, StringView ANom, StringView AValeur) {
  AUrl += ANom;
  AjouterEncode(AUrl, AValeur);
}

// Leaves UrlAssistance and UrlServiceWebRGPD empty, as they depend on the country and are filled
// in by GetInfosKerbelPays. Products without a line here keep an empty support address.
TypeInfosKerbel SiegeKerbel(StringView ATelephone, StringView AFax) {
  TypeInfosKerbel infos;
  infos.Nom = u"Kerbel";
  infos.Adresse1 = u"1 rue de l'Exemple";
  infos.Adresse2 = u"00000 Exemple";
  infos.SiteWEB = u"https://www.kerbel.example";
  infos.Telephone = String(ATelephone);
  infos.Fax = String(AFax);
  infos.AdresseMailSAV[PKB_TABRIX] = u"assistance-tabrix@kerbel.example";
  infos.AdresseMailSAV[PKB_NORVANE] = u"assistance-norvane@kerbel.example";
  infos.AdresseMailSAV[PKB_OV] = u"assistance-ov@kerbel.example";
  infos.AdresseMailSAV[PKB_SOLVIRE] = u"assistance-solvire@kerbel.example";
  infos.SiteWEBML = u"https://www.kerbel.example/mentions-legales";
  return infos;
}

TypeInfosKerbel Distributeur(StringView ANom, StringView ASite, StringView ATelephone) {
  TypeInfosKerbel infos;
  infos.Nom = String(ANom);
  infos.SiteWEB = String(ASite);
  infos.Telephone = String(ATelephone);
  infos.AdresseMailSAV[PKB_TABRIX] = u"assistance@" + String(ASite.substr(ASite.find(u"//") + 2));
  infos.SiteWEBML = String(ASite) + u"/mentions-legales";
  return infos;
}

}  // namespace

TypeParametresKerbel ParametresKerbelParDefaut() {
  TypeParametresKerbel p;
  p.HoteRedirection = u"https://services.kerbel.example";
  p.HoteServiceSAV = u"https://sav.kerbel.example";
  p.HoteAssistance = u"https://assistance.kerbel.example";
  p.HoteAssistanceItalie = u"https://assistenza.kerbel.example";
  p.CleApiAssistance =
      u"A1B2C3D4E5F60718293A4B5C6D7E8F900A1B2C3D4E5F60718293A4B5C6D7E8F9102132435465768798A9BACBDCEDFE0F1F2E3D4C5B6A7"
      u"9880F1E";
  p.HoteForum = u"https://forum.kerbel.example";
  p.HoteForumItalie = u"https://forum.kerbel-italia.example";
  p.CleSignatureForum = u"5E8A1C3F9B2D4E6A7C0B1D2E3F4A5B6C";
  p.Contacts[FRANCE] = SiegeKerbel(u"00 00 00 00 00", u"00 00 00 00 01");
  // The countries served by the head office share the French block, apart from the phone and fax
  // numbers in their international form.
  for (const TypePaysDistribution pays : {SUISSE, ALLEMAGNE, ANGLETERRE, MAROC, USA})
    p.Contacts[pays] = SiegeKerbel(u"+33 0 00 00 00 00", u"+33 0 00 00 00 01");
  // Italy starts from the head office block, so what is not replaced below (postal address,
  // support mails, legal page) stays that of the head office.
  p.Contacts[ITALIE] = SiegeKerbel(u"+39 000 000 000", u"+39 000 000 001");
  p.Contacts[ITALIE].Nom = u"Kerbel Italia";
  p.Contacts[ITALIE].SiteWEB = u"https://www.kerbel-italia.example";
  p.Contacts[BELGIQUE] =
      Distributeur(u"Distributeur Belgique", u"https://www.distributeur-be.example", u"+32 0 000 00 00");
  p.Contacts[PAYSBAS] =
      Distributeur(u"Distributeur Pays-Bas", u"https://www.distributeur-nl.example", u"+31 0 000 00 00");
  p.Contacts[CANADA] = Distributeur(u"Distributeur Canada", u"https://www.distributeur-ca.example", u"+1 000 000 0000");
  return p;
}

const TypeParametresKerbel& ParametresKerbel() { return Parametres(); }
// Assigns into the same object, so a reference obtained earlier from ParametresKerbel sees the new
// values.
void DefinirParametresKerbel(const TypeParametresKerbel& AParametres) { Parametres() = AParametres; }

String CodeProduitRedirection(TypeProduitKerbel AProduit) {
  switch (AProduit) {
    case PKB_TABRIX: return u"tabrix";
    case PKB_NORVANE: return u"vaq";
    case PKB_OV: return u"ov";
    // These two products share one code: the redirect page cannot tell them apart.
    case PKB_DALQUINE:
    case PKB_BELVISSE: return u"dalquine";
    case PKB_FERMIXO: return u"fermixo";
    case PKB_SOLVIRE: return u"solvire";
    case PKB_FARNOLE: return u"farnole";
    default: return u"inconnu";
  }
}

String CodePaysDistribution(TypePaysDistribution APays) {
  switch (APays) {
    case FRANCE: return u"FR";
    case ITALIE: return u"IT";
    case BELGIQUE: return u"BE";
    case SUISSE: return u"CH";
    case PAYSBAS: return u"NL";
    case ALLEMAGNE: return u"DE";
    case ANGLETERRE: return u"GB";
    case MAROC: return u"MA";
    case CANADA: return u"CA";
    case USA: return u"US";
  }
  // Reached only for a value outside the enumeration; the link then carries an empty "&distrib=".
  return {};
}

String ConstruireUrlRedirection(TypeProduitKerbel AProduit, const TypeVersion& AVersion, TypePaysDistribution APays,
                                StringView APage, StringView ALangue, StringView AFlag) {
  String url = ParametresKerbel().HoteRedirection;
  url += kCheminRedirection;
  // Must come first, as it brings the "?" that the following "&" parameters rely on.
  AjouterParametre(url, u"?produit=", CodeProduitRedirection(AProduit));
  AjouterParametre(url, u"&page=", APage);
  AjouterParametre(url, u"&version=", TypeVersion(AVersion, 4, true).EnChaine(u".", 0));
  AjouterParametre(url, u"&distrib=", CodePaysDistribution(APays));
  AjouterParametre(url, u"&lg=", ALangue);
  if (!AFlag.empty()) AjouterParametre(url, u"&flag=", AFlag);
  return url;
}

String ConstruireUrlRedirectionApplication(const Ref<IInformationApplication>& AInformationApplication,
                                           StringView APage, StringView ALangue, StringView AFlag) {
  // Without application information the link is still built: the product falls to "inconnu", the
  // version is a default one and the country is France.
  if (!AInformationApplication)
    return ConstruireUrlRedirection(PKB_NONASSIGNE, TypeVersion(), FRANCE, APage, ALangue, AFlag);
  return ConstruireUrlRedirection(AInformationApplication->GetProduit(), AInformationApplication->GetVersion(),
                                  AInformationApplication->GetPaysDistribution(), APage, ALangue, AFlag);
}

// AUrl must already have a "?" part, since the type is added with "&"; addresses from
// ConstruireUrlRedirection do.
String AjouterTypeLien(StringView AUrl, StringView AType) {
  String url(AUrl);
  AjouterParametre(url, u"&type=", AType);
  return url;
}

String ConstruireLienDocProduit(const Ref<IInformationApplication>& AInformationApplication, StringView APage,
                                StringView ALangue, StringView AFlag) {
  return AjouterTypeLien(ConstruireUrlRedirectionApplication(AInformationApplication, APage, ALangue, AFlag),
                         u"LienDocProduit");
}

String LienRenforcerSecurite(const Ref<IInformationApplication>& AInformationApplication, StringView ALangue,
                             StringView AFlag) {
  return ConstruireLienDocProduit(AInformationApplication, u"comment-renforcer-securite", ALangue, AFlag);
}

String LienTelechargementMiseAJour(const Ref<IInformationApplication>& AInformationApplication, StringView ALangue,
                                   StringView AFlag) {
  return ConstruireUrlRedirectionApplication(AInformationApplication, u"TelechMAJ", ALangue, AFlag);
}

// Both paths hang on the same host, HoteServiceSAV; the country selects only the path.
String UrlServiceInterventionSAV(TypePaysDistribution APays) {
  switch (APays) {
    case FRANCE:
    case SUISSE:
    case ALLEMAGNE:
    case ANGLETERRE:
    case MAROC:
    case USA: return ParametresKerbel().HoteServiceSAV + String(kCheminInterventionFR);
    case ITALIE: return ParametresKerbel().HoteServiceSAV + String(kCheminInterventionIT);
    case BELGIQUE:
    case PAYSBAS:
    case CANADA: return {};
  }
  return {};
}

TypeInfosKerbel GetInfosKerbelPays(TypePaysDistribution APays) {
  // The conversion to an unsigned type also turns a negative value into a huge one, so the single
  // test below covers both ends of the table.
  const size_t indice = static_cast<size_t>(APays);
  if (indice >= kNombrePaysDistribution) return {};
  const TypeParametresKerbel& parametres = ParametresKerbel();
  // A copy: the addresses set below must not end up in the shared settings.
  TypeInfosKerbel infos = parametres.Contacts[indice];
  switch (APays) {
    case ITALIE: infos.UrlAssistance = parametres.HoteAssistanceItalie + String(kCheminAssistance); break;
    case BELGIQUE:
    case PAYSBAS:
    // Cleared rather than left alone, so that an address put in Contacts by
    // DefinirParametresKerbel does not survive for a country without the service.
    case CANADA: infos.UrlAssistance.clear(); break;
    default: infos.UrlAssistance = parametres.HoteAssistance + String(kCheminAssistance); break;
  }
  infos.UrlServiceWebRGPD = UrlServiceInterventionSAV(APays);
  return infos;
}

// Unlike the links, there is no fallback to France here: without application information the whole
// block is empty.
TypeInfosKerbel GetInfosKerbel(const Ref<IInformationApplication>& AInformationApplication) {
  if (!AInformationApplication) return {};
  return GetInfosKerbelPays(AInformationApplication->GetPaysDistribution());
}

}  // namespace orv
