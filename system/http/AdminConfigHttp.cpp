/*
 * Reads URL reservations and certificate bindings from the HTTP configuration store, turns them
 * into display text, and writes additions and deletions back. Store records become
 * TypeReservationUrl or TypeLiaisonCertificat through DepuisEnregistrement and return through
 * EnEnregistrement, which drops the derived fields. TAdminConfigHttp makes the store calls and
 * converts their error codes into exceptions, while the helpers above it format addresses, look up
 * certificates and explain SDDL. Its constructor sets the support flags that the two listing
 * methods consult before reading anything. Bindings get their display texts while they are listed,
 * and the check of a port relies on those texts.
 */
#include "system/http/AdminConfigHttp.h"

#include <algorithm>
#include <cstring>

#include "foundation/properties/RestrictionsApiWindows.h"
#include "foundation/text/Hexa.h"
#include "foundation/text/TypesUtiles.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "platform/win/Systeme.h"
#include "system/crypto/MagasinCertificats.h"
#include "system/crypto/VerificationCertificatServeur.h"
#include "system/windows/DroitsWindows.h"

namespace orv {

namespace {

// Stands in for an empty NomMagasin at lookup time; the binding itself keeps the empty name, so it
// goes back to the store unchanged.
constexpr StringView kMagasinLiaisonParDefaut = u"MY";
constexpr StringView kSautLigneConfigHttp = u"\r\n";
// Account names longer than this did not fit the lookup's buffers: the SID is written instead.
constexpr size_t kLongueurMaxNomCompteSddl = 99;

// The pattern must take the code as argument 0 and the system's message as argument 1, as the
// texts ending in _DS do.
[[noreturn]] void LeverEchecConfigHttp(StringView AMotif, int ACode) {
  throw Exception(Format(LoadResString(AMotif), {ACode, MessageErreurSysteme(ACode)}));
}

// Here the object comes first, so the code is argument 1 and the message argument 2, the order of
// the _SDS texts. Swapping the two helpers would feed a text to a hexadecimal field.
[[noreturn]] void LeverEchecConfigHttpSur(StringView AMotif, StringView AObjet, int ACode) {
  throw Exception(Format(LoadResString(AMotif), {AObjet, ACode, MessageErreurSysteme(ACode)}));
}

// The first occurrence of ADe, case ignored, replaced by AVers.
String RemplacerPremierSansCasse(const String& ATexte, StringView ADe, StringView AVers) {
  const size_t position = MinusculesInvariant(ATexte).find(MinusculesInvariant(ADe));
  if (position == String::npos) return ATexte;
  String resultat = ATexte;
  resultat.replace(position, ADe.size(), AVers);
  return resultat;
}

// --- Addresses of the bindings ---

sockaddr_in IPv4DeLiaison(const sockaddr_storage& AAdresse) {
  // Copied out instead of reading through a cast pointer, which would break the aliasing rules.
  // The caller must have checked the family first.
  sockaddr_in a;
  std::memcpy(&a, &AAdresse, sizeof a);
  return a;
}

sockaddr_in6 IPv6DeLiaison(const sockaddr_storage& AAdresse) {
  sockaddr_in6 a;
  std::memcpy(&a, &AAdresse, sizeof a);
  return a;
}

// The address text of a socket address whose port is 0; raises for a family that is neither
// IPv4 nor IPv6.
String TexteAdresseLiaison(const sockaddr_storage& AAdresse) {
  if (AAdresse.ss_family == kFamilleIPv4) {
    const sockaddr_in a = IPv4DeLiaison(AAdresse);
    String texte;
    for (int i = 0; i < 4; ++i) texte += (i ? u"." : u"") + IntToStr(a.sin_addr[i]);
    return texte;
  }
  if (AAdresse.ss_family == kFamilleIPv6) {
    const sockaddr_in6 a = IPv6DeLiaison(AAdresse);
    String texte = UTF8ToString(OctetsIPv6VersTexte(a.sin6_addr));
    // The scope tells apart link-local addresses that exist on several interfaces, as in
    // "fe80::1%3"; zero means none and adds nothing.
    if (a.sin6_scope_id != 0) texte += u'%' + UIntToStr(a.sin6_scope_id);
    return texte;
  }
  RaiseOSError(EAFNOSUPPORT, u"WSAAddressToString");
}

bool OctetsNuls(const uint8_t* AOctets, size_t ATaille) {
  return std::all_of(AOctets, AOctets + ATaille, [](uint8_t AOctet) { return AOctet == 0; });
}

String HoteDeMasqueReseau(const sockaddr_storage& AMasqueReseau) {
  sockaddr_storage copie = AMasqueReseau;
  if (copie.ss_family == kFamilleIPv4) {
    sockaddr_in a = IPv4DeLiaison(copie);
    a.sin_port = 0;
    std::memcpy(&copie, &a, sizeof a);
    if (OctetsNuls(a.sin_addr, sizeof a.sin_addr)) return LoadResString(RS_DefautIpV4);
    return LoadResString(RS_MasqueReseauIpV4) + u' ' + TexteAdresseLiaison(copie);
  }
  if (copie.ss_family == kFamilleIPv6) {
    sockaddr_in6 a = IPv6DeLiaison(copie);
    a.sin6_port = 0;
    std::memcpy(&copie, &a, sizeof a);
    if (OctetsNuls(a.sin6_addr, sizeof a.sin6_addr)) return LoadResString(RS_DefautIpV6);
    return LoadResString(RS_MasqueReseauIpV6) + u' ' + TexteAdresseLiaison(copie);
  }
  return LoadResString(RS_MasqueReseauAutre) + u' ' + TexteAdresseLiaison(copie);
}

// The bound certificate in the machine's store; nil when the store cannot be opened or does not
// hold it (a hash of a length the store does not search by included).
Ref<ICertificat> CertificatDeLiaison(const TypeLiaisonCertificat& ALiaison) {
  try {
    // The second arm is converted to a view explicitly so that both arms have the same type and no
    // temporary string is made that the view would outlive.
    const StringView nom = ALiaison.NomMagasin.empty() ? kMagasinLiaisonParDefaut : StringView(ALiaison.NomMagasin);
    return OuvrirMagasinSysteme(nom, true)->ChercherParEmpreinte(ALiaison.EmpreinteCertificat);
  } catch (const Exception&) {
    return {};
  }
}

// --- Rights ---

String NomCompteSddl(const TypeSid& ASid) {
  String nom;
  // A failed lookup and a name of 100 characters or more both fall back to the literal SID, so the
  // line always identifies the account somehow.
  if (NomCompteLocal(ASid, nom) && nom.size() <= kLongueurMaxNomCompteSddl) return nom;
  return SidEnTexteLitteral(ASid);
}

// The line of one access entry; false for a type or rights the explanation does not know.
bool LigneAce(const TypeAce& AAce, String& ALigne) {
  if (AAce.Type != ACCESS_ALLOWED_ACE_TYPE && AAce.Type != ACCESS_DENIED_ACE_TYPE) return false;  // "Type inconnu"
  const bool accepte = AAce.Type == ACCESS_ALLOWED_ACE_TYPE;
  StringView motif;
  // The mask must equal one generic right exactly. GENERIC_READ | GENERIC_EXECUTE matches no case
  // and returns false, and ALigne is then left as it was.
  switch (AAce.Masque) {
    case GENERIC_READ: motif = accepte ? RS_AccepteRead_S : RS_RefuseRead_S; break;
    case GENERIC_WRITE: motif = accepte ? RS_AccepteWrite_S : RS_RefuseWrite_S; break;
    case GENERIC_EXECUTE: motif = accepte ? RS_AccepteExecute_S : RS_RefuseExecute_S; break;
    case GENERIC_ALL: motif = accepte ? RS_AccepteAll_S : RS_RefuseAll_S; break;
    default: return false;  // "Masque inconnu"
  }
  ALigne = Format(LoadResString(motif), {NomCompteSddl(AAce.Sid)});
  return true;
}

// The explanation of the descriptor; false when it cannot be explained.
bool ExpliquerSddl(StringView ASddl, String& ATexte) {
  Ref<IDroitsWindows> droits;
  try {
    droits = CreerDroitsWindows(ASddl, false);
  } catch (const Exception&) {
    return false;
  }
  // The reference points into the object held by droits, which must therefore stay alive until the
  // end of the function.
  const TypeDescripteurSecurite& descripteur = *droits->DescripteurSecurite();
  // The state of the list is settled before its entries are looked at: an absent list reads as no
  // right, a null one as unlimited rights. A list without entries falls through and gives an empty
  // text with true.
  switch (descripteur.EtatDacl) {
    case ED_Absente: ATexte = LoadResString(RS_DaclVide); return true;
    case ED_Nulle: ATexte = LoadResString(RS_DaclNulle); return true;
    case ED_Liste: break;
  }
  ATexte.clear();
  for (size_t i = 0; i < descripteur.Aces.size(); ++i) {
    String ligne;
    // One entry that cannot be put into words rejects the whole explanation, since a partial list
    // would misstate the rights. ATexte may already hold earlier lines at this point, so the
    // caller has to discard it.
    if (!LigneAce(descripteur.Aces[i], ligne)) return false;
    if (i) ATexte += kSautLigneConfigHttp;
    ATexte += ligne;
  }
  return true;
}

// --- Order of the reservations ---

// "+" first, named hosts, "*" last.
int RangHote(const String& AHote) {
  if (AHote == u"+") return 0;
  if (AHote == u"*") return 2;
  return 1;
}

}  // namespace

// --- Records ---

TypeReservationUrl TypeReservationUrl::Create(StringView APrefixeUrl, StringView ASddl) {
  TypeReservationUrl r;
  r.PrefixeUrl = String(APrefixeUrl);
  r.Sddl = String(ASddl);
  // A prefix that does not split is still kept as text and can be deleted by it; the parts are
  // reset so that nothing from a partial split takes part in sorting.
  if (!r.PrefixeUrlDecompose.TrySetUrlComplete(r.PrefixeUrl)) r.PrefixeUrlDecompose = TypeUrlDecomposee();
  return r;
}

TypeReservationUrl TypeReservationUrl::DepuisEnregistrement(const TypeReservationUrlStockee& AEnregistrement) {
  return Create(AEnregistrement.PrefixeUrl, AEnregistrement.Sddl);
}

// The split parts are not written: a change made to PrefixeUrlDecompose alone does not reach the
// store.
TypeReservationUrlStockee TypeReservationUrl::EnEnregistrement() const { return {PrefixeUrl, Sddl}; }

TypeLiaisonCertificat TypeLiaisonCertificat::DepuisEnregistrement(const TypeLiaisonCertificatStockee& AEnregistrement) {
  TypeLiaisonCertificat l;
  const sockaddr_storage& adresse = AEnregistrement.Adresse;
  // MasqueReseau starts zeroed and receives just the bytes its family defines, so stray bytes
  // after them in the record are not carried along. For another family the family number alone is
  // kept, enough for later code to recognise it as unsupported.
  if (adresse.ss_family == kFamilleIPv4)
    std::memcpy(&l.MasqueReseau, &adresse, sizeof(sockaddr_in));
  else if (adresse.ss_family == kFamilleIPv6)
    std::memcpy(&l.MasqueReseau, &adresse, sizeof(sockaddr_in6));
  else
    l.MasqueReseau.ss_family = adresse.ss_family;
  l.Hote = AEnregistrement.Hote;
  l.EmpreinteCertificat = AEnregistrement.EmpreinteCertificat;
  l.AppId = AEnregistrement.AppId;
  l.NomMagasin = AEnregistrement.NomMagasin;
  return l;
}

// The three display texts are left out, since MajChampsCalcules can rebuild them from the fields
// stored here.
TypeLiaisonCertificatStockee TypeLiaisonCertificat::EnEnregistrement() const {
  return {MasqueReseau, Hote, EmpreinteCertificat, AppId, NomMagasin};
}

// Must be called again after the address, host, hash or store name changes, as nothing else
// refreshes the texts. Ports are held in network order: 443 is the bytes 01 BB, which a
// little-endian machine would read as 47873 without ReseauVersHote16.
void TypeLiaisonCertificat::MajChampsCalcules() {
  if (MasqueReseau.ss_family == kFamilleIPv4)
    StrPortTcp = IntToStr(ReseauVersHote16(IPv4DeLiaison(MasqueReseau).sin_port));
  else if (MasqueReseau.ss_family == kFamilleIPv6)
    StrPortTcp = IntToStr(ReseauVersHote16(IPv6DeLiaison(MasqueReseau).sin6_port));
  else
    StrPortTcp.clear();

  // A host name takes precedence, and the address is then not formatted at all, so an unusable
  // address goes unmentioned for a binding by name.
  if (!Hote.empty()) {
    StrHote = Hote;
  } else {
    try {
      StrHote = HoteDeMasqueReseau(MasqueReseau);
    } catch (const Exception&) {
      // Caught here so that one malformed address does not make the listing of the other bindings
      // fail.
      StrHote = LoadResString(RS_MasqueReseauInvalide);
    }
  }

  if (const Ref<ICertificat> certificat = CertificatDeLiaison(*this))
    ObjetCertificat = certificat->NomSujet(CERT_SIMPLE_NAME_STR);
  else
    ObjetCertificat =
        Format(LoadResString(RS_CertificatIntrouvable_S), {ConvertirOctetsEnHexa(EmpreinteCertificat, true)});
}

int32_t TComparateurReservationsUrl::Compare(const TypeReservationUrl& AGauche,
                                             const TypeReservationUrl& ADroite) const {
  const TypeUrlDecomposee& g = AGauche.PrefixeUrlDecompose;
  const TypeUrlDecomposee& d = ADroite.PrefixeUrlDecompose;
  int32_t resultat = 0;
  // HTTPS first: true before false.
  if (ComparerBooleens(d.Https, g.Https, resultat)) return resultat;
  const int rangG = RangHote(g.NomServeur);
  const int rangD = RangHote(d.NomServeur);
  if (ComparerEntiers(rangG, rangD, resultat)) return resultat;
  // Names are compared for rank 1 alone: at rank 0 or 2 both sides hold the same single character.
  if (rangG == 1 && ComparerTextes(g.NomServeur, d.NomServeur, resultat)) return resultat;
  if (ComparerEntiers(g.PortTcp, d.PortTcp, resultat)) return resultat;
  if (ComparerTextes(g.ParamUrl, d.ParamUrl, resultat)) return resultat;
  ComparerTextes(g.ExtraInfo, d.ExtraInfo, resultat);
  return resultat;
}

// --- TAdminConfigHttp ---

TAdminConfigHttp::TAdminConfigHttp() {
  const TypeRestrictionsApiWindows& restrictions = RestrictionsApiWindows();
  FWSAStartupOk = true;
  FSupporteSni = !restrictions.SansSupportSni;
  FIpV4Actif = FamilleSocketDisponible(kFamilleIPv4);
  FIpV6Actif = FamilleSocketDisponible(kFamilleIPv6);
  // The store is not probed in this case: FHttpInitializeOk and FAccesRefuse both stay false, and
  // the listing methods return empty lists.
  if (restrictions.SansSupportHttpApi) {
    FSansSupportHttpApi = true;
    return;
  }
  const int code = VerifierEcritureConfigServeurHttp();
  // These codes mean that the store cannot be written, which is no reason to fail: the object is
  // still built and the lists can be read.
  if (code == EACCES || code == EPERM || code == EROFS)
    FAccesRefuse = true;
  else if (code != 0)
    LeverEchecConfigHttp(RS_EchecInitialisation_DS, code);
  else
    FHttpInitializeOk = true;
}

// The store is asked to add first, and the cause is looked for only if it answers that the
// reservation exists. Checking beforehand would leave a gap in which another process could reserve
// the prefix.
void TAdminConfigHttp::CreerReservation(const TypeReservationUrl& AReservation) {
  const int code = AjouterReservationUrl(AReservation.EnEnregistrement());
  if (code == 0) return;
  if (code == kConfigHttpExisteDeja) {
    String prefixe = AReservation.PrefixeUrl;
    if (prefixe.empty() || prefixe.back() != u'/') prefixe += u'/';
    if (PrefixeUrlDejaReserve(prefixe)) throw Exception(Format(LoadResString(RS_Doublon_S), {prefixe}));
    const std::pair<StringView, StringView> echanges[] = {{u"http:", u"https:"}, {u"https:", u"http:"}};
    for (const auto& [de, vers] : echanges) {
      const String autre = RemplacerPremierSansCasse(prefixe, de, vers);
      if (autre != prefixe && PrefixeUrlDejaReserve(autre))
        throw Exception(Format(LoadResString(RS_Conflit_SS), {prefixe, autre}));
    }
  }
  // Also reached when the store reports an existing reservation but none of the lookups finds
  // which one.
  LeverEchecConfigHttpSur(RS_EchecCreationReservation_SDS, AReservation.PrefixeUrl, code);
}

void TAdminConfigHttp::SupprimerReservation(const TypeReservationUrl& AReservation) {
  if (const int code = SupprimerReservationUrl(AReservation.PrefixeUrl))
    LeverEchecConfigHttpSur(RS_EchecSuppressionReservation_SDS, AReservation.PrefixeUrl, code);
}

std::vector<TypeReservationUrl> TAdminConfigHttp::ListerReservationsUrl() {
  std::vector<TypeReservationUrl> liste;
  if (FSansSupportHttpApi) return liste;
  for (uint32_t index = 0;; ++index) {
    TypeReservationUrlStockee enregistrement;
    const int code = LireReservationUrl(index, enregistrement);
    if (code == kConfigHttpFinEnumeration) break;
    // An error halfway raises and discards what was read, so a caller never takes a truncated list
    // for a complete one.
    if (code != 0) LeverEchecConfigHttp(RS_EchecInterrogation_DS, code);
    liste.push_back(TypeReservationUrl::DepuisEnregistrement(enregistrement));
  }
  return liste;
}

void TAdminConfigHttp::TrierListeReservationsUrl(std::vector<TypeReservationUrl>& AReservations) {
  const TComparateurReservationsUrl comparateur;
  // The stable sort keeps reservations that compare as equal, such as prefixes that do not split,
  // in the order they came in.
  std::stable_sort(AReservations.begin(), AReservations.end(),
                   [&](const TypeReservationUrl& AGauche, const TypeReservationUrl& ADroite) {
                     return comparateur.Compare(AGauche, ADroite) < 0;
                   });
}

bool TAdminConfigHttp::ChercherReservationParPrefixe(TypeReservationUrl& AReservation) {
  TypeReservationUrlStockee enregistrement;
  // AReservation is overwritten only after a successful lookup; otherwise the caller's prefix and
  // SDDL stay intact.
  if (ChercherReservationUrl(AReservation.PrefixeUrl, enregistrement) != 0) return false;
  AReservation = TypeReservationUrl::DepuisEnregistrement(enregistrement);
  return true;
}

bool TAdminConfigHttp::PrefixeUrlDejaReserve(StringView APrefixe) {
  TypeReservationUrlStockee enregistrement;
  // Any lookup error counts as not reserved, so false is no proof that the prefix is free.
  return ChercherReservationUrl(APrefixe, enregistrement) == 0;
}

void TAdminConfigHttp::CreerLiaisonCertificat(const TypeLiaisonCertificat& ALiaison) {
  // The message names the certificate by ObjetCertificat, which is blank unless MajChampsCalcules
  // has been called on the binding.
  if (const int code = AjouterLiaisonCertificat(ALiaison.EnEnregistrement()))
    LeverEchecConfigHttpSur(RS_EchecCreationLiaison_SDS, ALiaison.ObjetCertificat, code);
}

void TAdminConfigHttp::SupprimerLiaisonCertificat(const TypeLiaisonCertificat& ALiaison) {
  // The qualifier is required: inside the class the plain name finds this method, which hides the
  // store function of the same name.
  if (const int code = orv::SupprimerLiaisonCertificat(ALiaison.EnEnregistrement()))
    LeverEchecConfigHttpSur(RS_EchecSuppressionLiaison_SDS, ALiaison.ObjetCertificat, code);
}

std::vector<TypeLiaisonCertificat> TAdminConfigHttp::ListerLiaisonsCertificats() {
  std::vector<TypeLiaisonCertificat> liste;
  if (FSansSupportHttpApi) return liste;
  // Bindings by name and by address are numbered separately, so the index restarts at 0 for each
  // kind. Without SNI support the first kind is not queried.
  for (const bool parHote : {true, false}) {
    if (parHote && !FSupporteSni) continue;
    for (uint32_t index = 0;; ++index) {
      TypeLiaisonCertificatStockee enregistrement;
      const int code = LireLiaisonCertificat(parHote, index, enregistrement);
      if (code == kConfigHttpFinEnumeration) break;
      if (code != 0) LeverEchecConfigHttp(RS_EchecInterrogation_DS, code);
      TypeLiaisonCertificat liaison = TypeLiaisonCertificat::DepuisEnregistrement(enregistrement);
      liaison.MajChampsCalcules();
      liste.push_back(std::move(liaison));
    }
  }
  return liste;
}

void TAdminConfigHttp::VerifierLiaisonsCertificatsAveclePort(uint16_t APortTcp) {
  const String port = IntToStr(APortTcp);
  bool trouvee = false;
  for (const TypeLiaisonCertificat& liaison : ListerLiaisonsCertificats()) {
    // Ports are compared as text; a binding of an unsupported family has an empty StrPortTcp and
    // so cannot match.
    if (liaison.StrPortTcp != port) continue;
    trouvee = true;
    try {
      // A certificate that is not found reaches the check as nil.
      VerifierCertificatServeur(CertificatDeLiaison(liaison));
    } catch (Exception& e) {
      e.SetMessage(Format(LoadResString(RS_LiaisonIncorrecte_SSS), {liaison.StrHote, liaison.StrPortTcp, e.Message()}));
      // The caught object is changed by reference and rethrown, which keeps its original type
      // while adding the host and port to its message.
      throw;
    }
  }
  if (!trouvee) throw Exception(Format(LoadResString(RS_LiaisonNonTrouvee_D), {APortTcp}));
}

String TAdminConfigHttp::SddlEnClair(StringView ASddl, bool AInclureSddl) {
  String texte;
  // Removes the lines written before the entry that stopped the explanation.
  if (!ExpliquerSddl(ASddl, texte)) texte.clear();
  if (AInclureSddl) {
    texte += kSautLigneConfigHttp;
    texte += kSautLigneConfigHttp;
    texte += Format(LoadResString(RS_Sddl_S), {ASddl});
  }
  return texte;
}

std::vector<String> TAdminConfigHttp::DroitsEnClair(const std::vector<TypeReservationUrl>& AReservations,
                                                    bool AInclureSddl) {
  std::vector<String> droits;
  droits.reserve(AReservations.size());
  // One text is added per reservation, even an empty one, so index i of the result matches index i
  // of the input.
  for (const TypeReservationUrl& r : AReservations) droits.push_back(SddlEnClair(r.Sddl, AInclureSddl));
  return droits;
}

}  // namespace orv
