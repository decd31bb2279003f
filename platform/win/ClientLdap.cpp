/*
 * Talks to a directory server through libldap and turns its C structures into plain C++ values,
 * and its error codes into EErreurLdap exceptions. The TClientLdap constructor does all the setup
 * in order (options, encryption, bind), so a constructed client is ready to search. Each search is
 * started with ldap_search_ext, then LireEntrees collects its messages one by one into TEntreeLdap
 * values. Schema() reads the server's class and attribute descriptions on first use and keeps them
 * in a TSchemaLdap, which answers later questions without the network.
 */
#include "platform/win/ClientLdap.h"

#include <ldap.h>
#include <ldap_schema.h>
#include <sys/time.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <unordered_map>
#include <utility>

namespace orv {
namespace {

// Gives the form in which schema names are indexed and looked up. The lambda takes unsigned char
// because tolower is undefined for negative values, which a byte above 127 would be in a signed
// char.
std::string Minuscules(std::string_view AS) {
  std::string s(AS);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char AC) { return static_cast<char>(std::tolower(AC)); });
  return s;
}

// Sizes are compared first: this form of std::equal would otherwise read past the end of a shorter
// right side.
bool MemesLettres(std::string_view AGauche, std::string_view ADroite) {
  return AGauche.size() == ADroite.size() &&
         std::equal(AGauche.begin(), AGauche.end(), ADroite.begin(),
                    [](unsigned char AG, unsigned char AD) { return std::tolower(AG) == std::tolower(AD); });
}

[[noreturn]] void LeverErreur(int ACode) {
  const char* texte = ldap_err2string(ACode);
  throw EErreurLdap(ACode, UTF8ToString(texte ? texte : ""));
}

void Verifier(int ACode) {
  if (ACode != LDAP_SUCCESS) LeverErreur(ACode);
}

// Copies one of libldap's null-terminated arrays, so the description that owns it can be freed
// afterwards. A null array gives an empty list.
std::vector<std::string> Noms(char** ANoms) {
  std::vector<std::string> noms;
  for (char** n = ANoms; n && *n; ++n) noms.emplace_back(*n);
  return noms;
}

constexpr std::string_view kStartTls = "1.3.6.1.4.1.1466.20037";

// A server writes each description with a numeric OID first (RFC 4512); the library's error paths
// leak what it took for a name in that place, so anything else is refused before it parses.
constexpr unsigned kAnalyseSchema = LDAP_SCHEMA_ALLOW_QUOTED | LDAP_SCHEMA_ALLOW_OUT_OF_ORDER_FIELDS;

bool CommenceParOid(std::string_view ADescription) {
  size_t p = ADescription.find_first_not_of(" \t\r\n");
  if (p == std::string_view::npos || ADescription[p] != '(') return false;
  p = ADescription.find_first_not_of(" \t\r\n", p + 1);
  const size_t fin = ADescription.find_first_not_of("0123456789.", p);
  return p != std::string_view::npos && fin != p && fin != std::string_view::npos &&
         (ADescription[fin] == ' ' || ADescription[fin] == '\t' || ADescription[fin] == '\n' ||
          ADescription[fin] == '\r');
}

}  // namespace

TypeValeurLdap TypeValeurSyntaxeLdap(std::string_view AOidSyntaxe) {
  static const std::unordered_map<std::string_view, TypeValeurLdap> kSyntaxes = {
      {"1.3.6.1.4.1.1466.115.121.1.7", TypeValeurLdap::Booleen},
      {"1.3.6.1.4.1.1466.115.121.1.27", TypeValeurLdap::Entier},
      {"1.3.6.1.4.1.1466.115.121.1.24", TypeValeurLdap::Temps},
      {"1.3.6.1.4.1.1466.115.121.1.53", TypeValeurLdap::Temps},
      {"1.3.6.1.4.1.1466.115.121.1.40", TypeValeurLdap::ChaineOctets},
      {"1.3.6.1.4.1.1466.115.121.1.5", TypeValeurLdap::ChaineOctets},
      {"1.3.6.1.4.1.1466.115.121.1.4", TypeValeurLdap::ChaineOctets},
      {"1.3.6.1.4.1.1466.115.121.1.8", TypeValeurLdap::ChaineOctets},
      {"1.3.6.1.4.1.1466.115.121.1.9", TypeValeurLdap::ChaineOctets},
      {"1.3.6.1.4.1.1466.115.121.1.10", TypeValeurLdap::ChaineOctets},
      {"1.3.6.1.4.1.1466.115.121.1.28", TypeValeurLdap::ChaineOctets},
      {"1.2.840.113556.1.4.906", TypeValeurLdap::GrandEntier},
      {"1.2.840.113556.1.4.907", TypeValeurLdap::DescripteurSecurite},
  };
  // The match is exact, and a syntax that is not listed, or an empty one, is treated as text.
  const auto trouve = kSyntaxes.find(AOidSyntaxe);
  return trouve == kSyntaxes.end() ? TypeValeurLdap::Chaine : trouve->second;
}

bool DecouperCheminLdap(std::string_view AChemin, std::string& AUri, std::string& ARacine) {
  std::string_view reste;
  std::string schema;
  for (const std::string_view prefixe : {"ldap://", "ldaps://"}) {
    if (AChemin.size() >= prefixe.size() && MemesLettres(AChemin.substr(0, prefixe.size()), prefixe)) {
      schema = std::string(prefixe);
      reste = AChemin.substr(prefixe.size());
      break;
    }
  }
  if (schema.empty()) return false;
  const size_t barre = reste.find('/');
  const std::string_view hote = reste.substr(0, barre);
  if (hote.empty() || hote.find_first_of(" \t\r\n?#@") != std::string_view::npos) return false;
  AUri = schema + std::string(hote);
  ARacine = barre == std::string_view::npos ? std::string() : std::string(reste.substr(barre + 1));
  return true;
}

// The pointer leads into Attributs, so it is valid only while the entry lives and that list does
// not change.
const TEntreeLdap::Attribut* TEntreeLdap::Chercher(std::string_view ANom) const {
  for (const Attribut& attribut : Attributs)
    if (MemesLettres(attribut.Nom, ANom)) return &attribut;
  return nullptr;
}

// --- Schema ---

struct TSchemaLdap::TDonnees {
  std::vector<TClasseLdap> Classes;
  // Lower-case name to position in Classes. Positions, unlike pointers, stay right when the vector
  // grows and when the whole structure is copied.
  std::unordered_map<std::string, size_t> IndexClasses;
  struct TypeAttribut {
    std::string Syntaxe;
    std::string Superieur;
  };
  // Keyed by lower-case name and by OID. An empty Syntaxe means that the type takes the syntax of
  // its Superieur.
  std::unordered_map<std::string, TypeAttribut> Types;
};

TSchemaLdap::TSchemaLdap() : F(std::make_unique<TDonnees>()) {}
TSchemaLdap::~TSchemaLdap() = default;
TSchemaLdap::TSchemaLdap(const TSchemaLdap& AAutre) : F(std::make_unique<TDonnees>(*AAutre.F)) {}
// A schema that has been moved from no longer has its data: it may only be destroyed or assigned
// to.
TSchemaLdap::TSchemaLdap(TSchemaLdap&&) noexcept = default;
TSchemaLdap& TSchemaLdap::operator=(TSchemaLdap&&) noexcept = default;

// The pointer leads into the vector of classes, so a later AjouterClasse may invalidate it.
const TClasseLdap* TSchemaLdap::Classe(std::string_view ANom) const {
  const auto trouve = F->IndexClasses.find(Minuscules(ANom));
  return trouve == F->IndexClasses.end() ? nullptr : &F->Classes[trouve->second];
}

std::vector<std::string> TSchemaLdap::Attributs(std::string_view AClasse, bool AFacultatives) const {
  std::vector<std::string> attributs;
  std::set<std::string> vus;
  std::set<std::string> classesVues;
  // The classes above a class, breadth first; a loop or a deep chain in a damaged schema ends.
  std::vector<const TClasseLdap*> aVoir;
  if (const TClasseLdap* classe = Classe(AClasse)) aVoir.push_back(classe);
  // If A and B each name the other as superior, the queue becomes A, B, A and the third is skipped
  // as already seen. The limit of 64 counts queue positions, skipped ones included.
  for (size_t i = 0; i < aVoir.size() && i < 64; ++i) {
    if (!classesVues.insert(Minuscules(aVoir[i]->Nom)).second) continue;
    // The class's own attributes come before the inherited ones. A name met twice, whatever its
    // case, is kept once in its first spelling.
    for (const std::string& nom : AFacultatives ? aVoir[i]->Facultatives : aVoir[i]->Obligatoires)
      if (vus.insert(Minuscules(nom)).second) attributs.push_back(nom);
    for (const std::string& superieure : aVoir[i]->Superieures)
      if (const TClasseLdap* classe = Classe(superieure)) aVoir.push_back(classe);
  }
  return attributs;
}

TypeValeurLdap TSchemaLdap::TypeAttribut(std::string_view ANom) const {
  std::string nom = Minuscules(ANom);
  // Climbs to the superior type until one states a syntax: cn, declared as a subtype of name,
  // takes the syntax of name. The limit of 16 steps ends a loop between types, and the result is
  // then text, as for an unknown name.
  for (int profondeur = 0; profondeur < 16; ++profondeur) {
    const auto trouve = F->Types.find(nom);
    if (trouve == F->Types.end()) break;
    if (!trouve->second.Syntaxe.empty()) return TypeValeurSyntaxeLdap(trouve->second.Syntaxe);
    nom = Minuscules(trouve->second.Superieur);
  }
  return TypeValeurLdap::Chaine;
}

void TSchemaLdap::AjouterClasse(std::string_view ADescription) {
  if (!CommenceParOid(ADescription)) return;
  // The parser needs a terminated string, which a string_view does not guarantee.
  const std::string texte(ADescription);
  int code = 0;
  const char* erreur = nullptr;
  LDAPObjectClass* description = ldap_str2objectclass(texte.c_str(), &code, &erreur, kAnalyseSchema);
  // A description that does not parse is skipped, so one bad element does not cost the rest of the
  // schema.
  if (!description) return;
  TClasseLdap classe;
  const std::vector<std::string> noms = Noms(description->oc_names);
  // A class declared without a name is known by its OID.
  classe.Nom = noms.empty() ? std::string(description->oc_oid ? description->oc_oid : "") : noms.front();
  classe.Superieures = Noms(description->oc_sup_oids);
  classe.Obligatoires = Noms(description->oc_at_oids_must);
  classe.Facultatives = Noms(description->oc_at_oids_may);
  ldap_objectclass_free(description);
  if (classe.Nom.empty()) return;
  // Taken before the push_back below, so it is the position the class is about to get. As emplace
  // keeps an existing entry, the first class to claim a name keeps it.
  const size_t index = F->Classes.size();
  for (const std::string& nom : noms) F->IndexClasses.emplace(Minuscules(nom), index);
  F->IndexClasses.emplace(Minuscules(classe.Nom), index);
  F->Classes.push_back(std::move(classe));
}

void TSchemaLdap::AjouterTypeAttribut(std::string_view ADescription) {
  if (!CommenceParOid(ADescription)) return;
  const std::string texte(ADescription);
  int code = 0;
  const char* erreur = nullptr;
  LDAPAttributeType* description = ldap_str2attributetype(texte.c_str(), &code, &erreur, kAnalyseSchema);
  if (!description) return;
  TDonnees::TypeAttribut type{description->at_syntax_oid ? description->at_syntax_oid : "",
                              description->at_sup_oid ? description->at_sup_oid : ""};
  for (const std::string& nom : Noms(description->at_names)) F->Types.emplace(Minuscules(nom), type);
  // The OID is indexed as well, since a subtype may name its superior by number.
  if (description->at_oid) F->Types.emplace(Minuscules(description->at_oid), type);
  ldap_attributetype_free(description);
}

// --- Connection ---

struct TClientLdap::TConnexion {
  LDAP* Ld = nullptr;
  int DelaiSecondes = 30;
  // Runs even when the TClientLdap constructor throws, since the member holding the connection is
  // already built by then. The unbind also frees the handle, which is null when ldap_initialize
  // failed.
  ~TConnexion() {
    if (Ld) ldap_unbind_ext_s(Ld, nullptr, nullptr);
  }
  timeval Delai() const { return timeval{DelaiSecondes, 0}; }
};

namespace {

// Reads the entries of a search started with AMessage until its result.
std::vector<TEntreeLdap> LireEntrees(LDAP* ALd, int AMessage, int ADelaiSecondes) {
  std::vector<TEntreeLdap> entrees;
  for (;;) {
    // The delay is renewed for each message: it limits the server's silence, not the length of the
    // whole search.
    timeval delai{ADelaiSecondes, 0};
    LDAPMessage* reponse = nullptr;
    const int type = ldap_result(ALd, AMessage, LDAP_MSG_ONE, &delai, &reponse);
    if (type <= 0) {
      if (reponse) ldap_msgfree(reponse);
      // The server is told to stop, and answers that still arrive for this search are dropped.
      ldap_abandon_ext(ALd, AMessage, nullptr, nullptr);
      int code = type == 0 ? LDAP_TIMEOUT : LDAP_SERVER_DOWN;
      // A result of 0 means that the delay ran out; a negative one is a failure whose code is read
      // from the handle, LDAP_SERVER_DOWN remaining if it cannot be.
      if (type < 0) ldap_get_option(ALd, LDAP_OPT_RESULT_CODE, &code);
      LeverErreur(code);
    }
    // Frees the message on every way out of this turn, exceptions included; ldap_parse_result is
    // therefore told not to free it.
    std::unique_ptr<LDAPMessage, int (*)(LDAPMessage*)> garde(reponse, ldap_msgfree);
    if (type == LDAP_RES_SEARCH_RESULT) {
      int code = LDAP_SUCCESS;
      const int analyse = ldap_parse_result(ALd, reponse, &code, nullptr, nullptr, nullptr, nullptr, 0);
      Verifier(analyse);
      // Reaching the size limit is not an error: the entries received so far are returned.
      if (code != LDAP_SUCCESS && code != LDAP_SIZELIMIT_EXCEEDED) LeverErreur(code);
      return entrees;
    }
    // Other messages, such as references to other servers, are passed over.
    if (type != LDAP_RES_SEARCH_ENTRY) continue;
    // Bounds the memory used when no limit was asked for or the server ignores it: the entry after
    // number kMaxEntrees ends the search.
    if (static_cast<int>(entrees.size()) >= TClientLdap::kMaxEntrees) {
      ldap_abandon_ext(ALd, AMessage, nullptr, nullptr);
      return entrees;
    }
    TEntreeLdap& entree = entrees.emplace_back();
    // With LDAP_MSG_ONE a message carries a single entry, so this loop fills the one just added.
    for (LDAPMessage* e = ldap_first_entry(ALd, reponse); e; e = ldap_next_entry(ALd, e)) {
      if (char* dn = ldap_get_dn(ALd, e)) {
        entree.Dn = dn;
        ldap_memfree(dn);
      }
      BerElement* ber = nullptr;
      for (char* nom = ldap_first_attribute(ALd, e, &ber); nom; nom = ldap_next_attribute(ALd, e, ber)) {
        TEntreeLdap::Attribut& attribut = entree.Attributs.emplace_back();
        attribut.Nom = nom;
        ldap_memfree(nom);
        if (berval** valeurs = ldap_get_values_len(ALd, e, attribut.Nom.c_str())) {
          // Built from pointer and length, because values may be binary and contain zero bytes.
          for (berval** v = valeurs; *v; ++v) attribut.Valeurs.emplace_back((*v)->bv_val, (*v)->bv_len);
          ldap_value_free_len(valeurs);
        }
      }
      // The 0 keeps the underlying buffer, which belongs to the message.
      if (ber) ber_free(ber, 0);
    }
  }
}

// The one entry at ABase (a base-scope search).
std::vector<TEntreeLdap> ChercherBase(LDAP* ALd, int ADelaiSecondes, const char* ABase, const char* AFiltre,
                                      std::vector<const char*> ANoms) {
  // libldap expects a null-terminated array; the list is taken by value so that the terminator can
  // be added here.
  ANoms.push_back(nullptr);
  timeval delai{ADelaiSecondes, 0};
  int message = 0;
  Verifier(ldap_search_ext(ALd, ABase, LDAP_SCOPE_BASE, AFiltre, const_cast<char**>(ANoms.data()), 0, nullptr, nullptr,
                           &delai, 1, &message));
  return LireEntrees(ALd, message, ADelaiSecondes);
}

}  // namespace

TClientLdap::TClientLdap(TParametresLdap AParametres) : FConnexion(std::make_unique<TConnexion>()) {
  // The password is needed only for the bind: wiped from the copy whatever happens.
  struct Effaceur {
    std::string& S;
    ~Effaceur() {
      std::fill(S.begin(), S.end(), '\0');
      S.clear();
    }
  } effaceur{AParametres.MotDePasse};
  // A zero or negative delay becomes one second.
  FConnexion->DelaiSecondes = std::max(1, AParametres.DelaiSecondes);
  // Only prepares the handle. The connection opens with the first operation, so the options below
  // already apply to it.
  Verifier(ldap_initialize(&FConnexion->Ld, AParametres.Uri.c_str()));
  LDAP* ld = FConnexion->Ld;
  const int version = LDAP_VERSION3;
  ldap_set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
  // Otherwise libldap would follow referrals to other servers by itself.
  ldap_set_option(ld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
  const timeval delai = FConnexion->Delai();
  ldap_set_option(ld, LDAP_OPT_NETWORK_TIMEOUT, &delai);
  ldap_set_option(ld, LDAP_OPT_TIMEOUT, &delai);
  // The session fails if the server shows no certificate or one that does not verify.
  const int exiger = LDAP_OPT_X_TLS_DEMAND;
  Verifier(ldap_set_option(ld, LDAP_OPT_X_TLS_REQUIRE_CERT, &exiger));
  if (!AParametres.FichierAutorites.empty())
    Verifier(ldap_set_option(ld, LDAP_OPT_X_TLS_CACERTFILE, AParametres.FichierAutorites.c_str()));
  const int serveur = 0;
  // Must follow the other TLS options, because it builds the context from them; 0 asks for the
  // client side.
  Verifier(ldap_set_option(ld, LDAP_OPT_X_TLS_NEWCTX, &serveur));
  Sockbuf* tampon = nullptr;
  if (ldap_get_option(ld, LDAP_OPT_SOCKBUF, &tampon) == LDAP_OPT_SUCCESS && tampon) {
    ber_len_t maximum = kMaxOctetsMessage;
    ber_sockbuf_ctrl(tampon, LBER_SB_OPT_SET_MAX_INCOMING, &maximum);
  }

  FChiffre = Minuscules(AParametres.Uri).rfind("ldaps://", 0) == 0;
  if (!FChiffre) {
    // The root entry tells whether the server offers StartTLS; a server that hides it is talked
    // to in clear, as one that does not offer it.
    bool offert = false;
    try {
      for (const TEntreeLdap& racine :
           ChercherBase(ld, FConnexion->DelaiSecondes, "", "(objectClass=*)", {"supportedExtension"}))
        if (const TEntreeLdap::Attribut* extensions = racine.Chercher("supportedExtension"))
          offert =
              std::find(extensions->Valeurs.begin(), extensions->Valeurs.end(), kStartTls) != extensions->Valeurs.end();
    } catch (const EErreurLdap& e) {
      // These codes mean that the server cannot be reached, so going on is pointless. After any
      // other error, offert stays false.
      if (e.FCode == LDAP_SERVER_DOWN || e.FCode == LDAP_TIMEOUT || e.FCode == LDAP_CONNECT_ERROR) throw;
    }
    if (offert) {
      // Once StartTLS has been offered, its failure throws and there is no return to clear text.
      Verifier(ldap_start_tls_s(ld, nullptr, nullptr));
      FChiffre = true;
    }
  }

  // The question is put only when a password would really travel in clear. A refusal throws before
  // the bind, so the password is not sent.
  if (!FChiffre && !AParametres.Anonyme && !AParametres.MotDePasse.empty() && AParametres.AccepterMotDePasseEnClair &&
      !AParametres.AccepterMotDePasseEnClair())
    throw EAbort(u"");

  // For an anonymous session the null name and empty secret stay as they are. Otherwise secret
  // points into AParametres, whose password is wiped only after the bind has ended.
  berval secret{0, nullptr};
  const char* dn = nullptr;
  if (!AParametres.Anonyme) {
    dn = AParametres.Login.c_str();
    secret.bv_val = AParametres.MotDePasse.data();
    secret.bv_len = AParametres.MotDePasse.size();
  }
  Verifier(ldap_sasl_bind_s(ld, dn, LDAP_SASL_SIMPLE, &secret, nullptr, nullptr, nullptr));
}

TClientLdap::~TClientLdap() = default;

std::vector<TEntreeLdap> TClientLdap::Chercher(const std::string& ABase, const std::string& AFiltre,
                                               const std::vector<std::string>* AAttributs, int ALimite) {
  // The array borrows the caller's strings, which outlive the call. A null AAttributs and an empty
  // list both ask for all user attributes.
  std::vector<char*> noms;
  if (AAttributs) {
    for (const std::string& nom : *AAttributs) noms.push_back(const_cast<char*>(nom.c_str()));
    noms.push_back(nullptr);
  }
  timeval delai = FConnexion->Delai();
  int message = 0;
  // A limit of 0 or less sends 0, meaning no limit requested; LireEntrees still stops at
  // kMaxEntrees. Larger requests are cut down to that maximum.
  const int limite = ALimite > 0 ? std::min(ALimite, kMaxEntrees) : 0;
  Verifier(ldap_search_ext(FConnexion->Ld, ABase.c_str(), LDAP_SCOPE_SUBTREE,
                           AFiltre.empty() ? nullptr : AFiltre.c_str(), AAttributs ? noms.data() : nullptr, 0, nullptr,
                           nullptr, &delai, limite, &message));
  return LireEntrees(FConnexion->Ld, message, FConnexion->DelaiSecondes);
}

const TSchemaLdap& TClientLdap::Schema() {
  // The reference returned stays valid as long as the client keeps this schema.
  if (FSchema) return *FSchema;
  auto schema = std::make_unique<TSchemaLdap>();
  LDAP* ld = FConnexion->Ld;
  std::string dnSchema;
  for (const TEntreeLdap& racine :
       ChercherBase(ld, FConnexion->DelaiSecondes, "", "(objectClass=*)", {"subschemaSubentry"}))
    if (const TEntreeLdap::Attribut* a = racine.Chercher("subschemaSubentry"); a && !a->Valeurs.empty())
      dnSchema = a->Valeurs.front();
  // Used when the root entry does not say where the schema is.
  if (dnSchema.empty()) dnSchema = "cn=Subschema";
  for (const TEntreeLdap& entree : ChercherBase(ld, FConnexion->DelaiSecondes, dnSchema.c_str(),
                                                "(objectClass=subschema)", {"objectClasses", "attributeTypes"})) {
    if (const TEntreeLdap::Attribut* types = entree.Chercher("attributeTypes"))
      for (const std::string& description : types->Valeurs) schema->AjouterTypeAttribut(description);
    if (const TEntreeLdap::Attribut* classes = entree.Chercher("objectClasses"))
      for (const std::string& description : classes->Valeurs) schema->AjouterClasse(description);
  }
  // Stored only once it is filled: if a read above throws, nothing is cached and the next call
  // tries again.
  FSchema = std::move(schema);
  return *FSchema;
}

}  // namespace orv
