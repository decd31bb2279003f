// The HTTP client configuration of the machine's programs: User-Agent, TLS switches, the kind of
// proxy configuration in force, the system's and the programs' own proxies, the automatic
// configuration address, the lists of every proxy, exception and address ever met, and the
// credentials stored per proxy. A value record: the configuration thread owns the master copy,
// every other thread works on copies made by Dupliquer (which carry no credentials), and the
// revision counter tells whether two copies are in step. Also its XML form, the element
// "Version1" of the parameter file "ConfigClientsHttp.xcfg", and the proposed changes that the
// search of better configurations produces.
//
// Every list is kept sorted by the user locale's case-insensitive comparison, without two entries
// equal under it; values are trimmed on the way in. The record has no lock.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/TypeInfo.h"
#include "foundation/text/XmlDom.h"
#include "platform/rtl/String.h"
#include "system/http/ClientHttp.h"
#include "system/http/ProxyHttp.h"

namespace orv {

// The kind of proxy configuration in force: the system's default proxies (the fields ending in
// Systeme), the programs' own (ending in Kerbel), the automatic configuration script at
// FUrlConfigProxies, or the script found by WPAD. Written by name in the file.
ORV_ENUMERATION(TypeGenreConfigProxyClientsHttp, uint8_t, gcpConfigSysteme, gcpConfigKerbel, gcpUrlConfig, gcpWpad);

// The machine settings (HKEY_LOCAL_MACHINE "SOFTWARE\Kerbel\Systeme") of the test addresses: the
// built-in one that precedes the user's (empty by default: none), and the two that a new
// configuration starts with.
inline constexpr StringView kReglageUrlTestIntegree = u"UrlTestClientsHttpIntegree";
inline constexpr StringView kUrlTestIntegreeParDefaut = u"";
inline constexpr StringView kReglageUrlTestParDefaut1 = u"UrlTestClientsHttpParDefaut1";
inline constexpr StringView kUrlTestParDefaut1 = u"https://www.google.com/";
inline constexpr StringView kReglageUrlTestParDefaut2 = u"UrlTestClientsHttpParDefaut2";
inline constexpr StringView kUrlTestParDefaut2 = u"https://www.microsoft.com/";

// A proposed change of the configuration; Dupliquer shares nothing with the source.
struct TypePropositionModifConfigClientsHttp {
  TypeGenreConfigProxyClientsHttp GenreConfigProxy = gcpConfigSysteme;
  String ProxyHttpKerbel;
  String ProxyHttpsKerbel;
  std::vector<String> TabExceptionsProxiesKerbel;
  String UrlConfigProxies;

  TypePropositionModifConfigClientsHttp Dupliquer() const { return *this; }
};

using TypeTabPropositionsModifConfigClientsHttp = std::vector<TypePropositionModifConfigClientsHttp>;

struct TypeConfigClientsHttp {
  // Fields in the record's order. Read them freely; change them through the operations below,
  // which keep the lists sorted and move FRevision.
  int32_t FRevision = 0;
  String FUserAgent;
  bool FUtiliserVersionsTLSDuSysteme = false;
  bool FSansSupportTls1_3 = false;
  bool FAnciennesVersionsTLS = false;
  TypeGenreConfigProxyClientsHttp FGenreConfigProxy = gcpConfigSysteme;
  String FProxyHttpSysteme;
  String FProxyHttpsSysteme;
  std::vector<String> FTabExceptionsProxiesSysteme;
  String FProxyHttpKerbel;
  String FProxyHttpsKerbel;
  std::vector<String> FTabExceptionsProxiesKerbel;
  String FUrlConfigProxies;
  std::vector<String> FTabProxiesConnus;
  std::vector<String> FTabExceptionsProxiesConnues;
  std::vector<String> FTabUrlConfigProxiesConnues;
  std::vector<String> FTabUrlTest;
  std::vector<String> FTabProxiesAvecInfoAuth;
  std::vector<TypeInfoAuthHttp> FTabInfoAuth;  // parallel to FTabProxiesAvecInfoAuth

  // --- Properties: a value that differs (strings trimmed, then compared exactly) moves FRevision
  // once; a proxy also enters FTabProxiesConnus, an address FTabUrlConfigProxiesConnues, the
  // elements of an exception list FTabExceptionsProxiesConnues. A list is replaced by the list
  // rule (the same list changes nothing; another one empties it, one step, and adds each element).
  void SetUserAgent(StringView AUserAgent);
  void SetUtiliserVersionsTLSDuSysteme(bool AUtiliserVersionsTLSDuSysteme);
  void SetSansSupportTls1_3(bool ASansSupportTls13);
  void SetAnciennesVersionsTLS(bool AAnciennesVersionsTLS);
  void SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp AGenre);
  void SetProxyHttpSysteme(StringView AProxy);
  void SetProxyHttpsSysteme(StringView AProxy);
  void SetProxyHttpKerbel(StringView AProxy);
  void SetProxyHttpsKerbel(StringView AProxy);
  void SetUrlConfigProxies(StringView AUrl);
  void SetTabExceptionsProxiesSysteme(const std::vector<String>& ATabExceptions);
  void SetTabExceptionsProxiesKerbel(const std::vector<String>& ATabExceptions);
  void SetTabProxiesConnus(const std::vector<String>& ATabProxies);
  void SetTabExceptionsProxiesConnues(const std::vector<String>& ATabExceptions);
  void SetTabUrlConfigProxiesConnues(const std::vector<String>& ATabUrl);
  void SetTabUrlTest(const std::vector<String>& ATabUrl);

  // --- Known values ---
  void AjouterProxyConnu(StringView AProxy);
  void AjouterExceptionProxiesConnue(StringView AException);
  void AjouterUrlConfigProxiesConnue(StringView AUrl);
  void AjouterUrlTest(StringView AUrl);
  // False for an empty name and for the system's proxies.
  bool ProxyConnuModifiable(StringView AProxy) const;
  // Also empties the programs' proxies that name it and drops its credentials.
  void SupprimerProxyConnu(StringView AProxy);
  // False for the system's exceptions.
  bool ExceptionProxiesConnueModifiable(StringView AException) const;
  // From the known exceptions and from the programs' own.
  void SupprimerExceptionProxiesConnue(StringView AException);
  // Also empties FUrlConfigProxies when it names it.
  void SupprimerUrlConfigProxiesConnue(StringView AUrl);
  // True for the user's test addresses (the built-in one is not).
  bool UrlTestModifiable(StringView AUrl) const;
  void SupprimerUrlTest(StringView AUrl);

  // --- Credentials (the master copy only) ---
  // The scheme to answer AProxy with, among Digest then Basic: APremierSchema when it is one of
  // them, else the first of them in the set ASchemas, else 0 (the stored scheme is then taken when
  // it is one of them). False without stored credentials, and when the stored scheme is the one
  // retained and AInfoAuth already is a copy of the stored pair (it failed: the user must type it
  // again). A stored scheme that differs from the retained one is replaced (one revision step).
  // True gives AInfoAuth a copy of the stored credentials.
  bool TryGetInfoAuthProxy(StringView AProxy, uint32_t ASchemas, uint32_t APremierSchema, uint32_t& ASchemaRetenu,
                           TypeInfoAuthHttp& AInfoAuth);
  void SetInfoAuthProxy(StringView AProxy, const TypeInfoAuthHttp& AInfoAuth);
  std::vector<String> GetTabProxiesAvecInfoAuth() const { return FTabProxiesAvecInfoAuth; }
  void SupprimerInfoAuthDeProxy(StringView AProxy);

  // A copy for another thread: every field but the credentials, which stay empty.
  TypeConfigClientsHttp Dupliquer() const;

  // --- File form ---
  // Replaces the element "Version1" of ANoeudRacine by the record's.
  void EcrireXml(const Ref<IDOMNode>& ANoeudRacine) const;
  // Reads the element "Version1" of ANoeudRacine through the properties (nothing changes without
  // one) and always moves FRevision. Reads outside input: raises the conversion error on a bad
  // Boolean or scheme, or a bad obfuscated text, what was read before staying applied.
  void LireXml(const Ref<IDOMNode>& ANoeudRacine);

  // --- What the sessions are built from ---
  TypeInfoProxyHttp ConstruireInfoProxyDeGenre(TypeGenreConfigProxyClientsHttp AGenre) const;
  TypeInfoProxyHttp ConstruireInfoProxy() const { return ConstruireInfoProxyDeGenre(FGenreConfigProxy); }
  TypeInfoCreationSessionClientsHttp ConstruireInfoCreation(bool AAnciennesVersionsTLS) const;
  // Stores the system's default proxy setting.
  void AffecterInfoProxySysteme(const TypeInfoProxyHttp& AInfoProxy);
  void AppliquerPropositionModif(const TypePropositionModifConfigClientsHttp& AProposition);

  // The proxy of one server (empty: direct). False when it must be found by evaluating an automatic
  // configuration script: AUrlAutoProxy is then its address, or empty for WPAD.
  bool TryGetProxyEffectif(StringView ANomServeur, bool AHttps, String& AProxy, String& AUrlAutoProxy) const;
  String GetProxyEffectifConfigSysteme(StringView ANomServeur, bool AHttps) const;

  // The built-in test address (when set) followed by the user's.
  std::vector<String> GetTabUrlTestPlusBuiltIn() const;

  // Inserts AException as given at its sorted place when not present (no revision).
  static void InsererDansTabExceptions(StringView AException, std::vector<String>& ATabExceptions);
};

}  // namespace orv
