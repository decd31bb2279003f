// The redirect links to the maker's web pages (documentation, security advice,
// update download...) and the maker's contact block for a distribution
// country. The hosts and contact data are settings (ParametresKerbel); the
// paths and query parameters are fixed by the maker's web services.
#pragma once

#include <array>

#include "foundation/object/Interface.h"
#include "foundation/properties/EnumerationsPartagees.h"
#include "foundation/serialisation/Version.h"
#include "platform/rtl/String.h"

namespace orv {

class IInformationApplication;

inline constexpr size_t kNombrePaysDistribution = static_cast<size_t>(USA) + 1;
inline constexpr size_t kNombreProduitsKerbel = static_cast<size_t>(PKB_BELVISSE) + 1;

// The maker's (or distributor's) contact block for one country.
struct TypeInfosKerbel {
  String Nom;
  String Adresse1;
  String Adresse2;
  String SiteWEB;
  String Telephone;
  String Fax;
  std::array<String, kNombreProduitsKerbel> AdresseMailSAV;
  String SiteWEBML;
  // Base address of the assistance web service; empty where the country has none.
  String UrlAssistance;
  // Address of the support-intervention web service; empty where the country has none.
  String UrlServiceWebRGPD;
};

// Where the links lead. Hosts are "https://name" without a final slash.
struct TypeParametresKerbel {
  String HoteRedirection;       // host of "/redirect.php"
  String HoteServiceSAV;        // host of the support-intervention web service
  String HoteAssistance;        // host of the assistance web service
  String HoteAssistanceItalie;  // the Italian office's own assistance host
  // The key the assistance web service asks of the program ("Api-Key"); never traced nor shown.
  String CleApiAssistance;
  String HoteForum;        // host of the forum's token page "/token/"
  String HoteForumItalie;  // the Italian forum's host
  // The key that signs the forum's sign-in requests; never sent, traced nor shown.
  String CleSignatureForum;
  // One contact block per country (UrlAssistance and UrlServiceWebRGPD are
  // derived from the hosts above).
  std::array<TypeInfosKerbel, kNombrePaysDistribution> Contacts;
};

// The settings in use (the built-in defaults until replaced). GUI thread.
const TypeParametresKerbel& ParametresKerbel();
void DefinirParametresKerbel(const TypeParametresKerbel& AParametres);
TypeParametresKerbel ParametresKerbelParDefaut();

// The code of a product in the redirect address ("inconnu" for a product without one).
String CodeProduitRedirection(TypeProduitKerbel AProduit);
// The two-letter code of a distribution country ("FR", "IT"...).
String CodePaysDistribution(TypePaysDistribution APays);

// The redirect address of a page: every value is percent-encoded, so that a
// page, language or flag can never add or change a parameter. The version is
// sent as exactly four numbers; "&flag=" only when AFlag is not empty.
String ConstruireUrlRedirection(TypeProduitKerbel AProduit, const TypeVersion& AVersion, TypePaysDistribution APays,
                                StringView APage, StringView ALangue, StringView AFlag);
String ConstruireUrlRedirectionApplication(const Ref<IInformationApplication>& AInformationApplication,
                                           StringView APage, StringView ALangue, StringView AFlag);
// The address followed by "&type=" and the (encoded) type.
String AjouterTypeLien(StringView AUrl, StringView AType);
String ConstruireLienDocProduit(const Ref<IInformationApplication>& AInformationApplication, StringView APage,
                                StringView ALangue, StringView AFlag);
String LienRenforcerSecurite(const Ref<IInformationApplication>& AInformationApplication, StringView ALangue,
                             StringView AFlag);
// The update download page, in the language of the interface (ALangue, ISO 639-1).
String LienTelechargementMiseAJour(const Ref<IInformationApplication>& AInformationApplication, StringView ALangue,
                                   StringView AFlag);

// The contact block of a country, or of the application's country.
TypeInfosKerbel GetInfosKerbelPays(TypePaysDistribution APays);
TypeInfosKerbel GetInfosKerbel(const Ref<IInformationApplication>& AInformationApplication);
// The support-intervention web service of a country; empty for BE, NL and CA.
String UrlServiceInterventionSAV(TypePaysDistribution APays);

}  // namespace orv
