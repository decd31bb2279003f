/*
 * Shapes the directory window's settings with text and index helpers that share no state and can
 * be called in any order. ElementClassesChoisies does depend on the item layout that
 * ElementsClassesLDAP produces, so the two change together.
 */
#include "import_export/fenetres/ParametresFenetreLDAP.h"

#include <algorithm>

#include "import_export/fenetres/Chaines_ImportLDAP_Fenetre.h"
#include "platform/rtl/Casse.h"
#include "platform/win/Ressources.h"

namespace orv {

namespace {

constexpr StringView kSchemaLDAP = u"LDAP://";

}  // namespace

String NormaliserUrlLDAP(StringView AUrl) {
  if (AUrl.empty()) return {};
  StringView reste = AUrl;
  if (reste.size() >= kSchemaLDAP.size() && EgalSansCasse(reste.substr(0, kSchemaLDAP.size()), kSchemaLDAP))
    reste.remove_prefix(kSchemaLDAP.size());
  String url = String(kSchemaLDAP) + String(reste);
  if (!url.ends_with(u'/')) url += u'/';
  return url;
}

String ExpressionFiltreLDAP(StringView AFiltre) {
  constexpr StringView kToutesClasses = u"(objectclass=*)";
  if (AFiltre.empty()) return String(kToutesClasses);
  // The parentheses around the typed filter are added here: cn=a* gives (&(objectclass=*)(cn=a*)).
  return u"(&" + String(kToutesClasses) + u"(" + String(AFiltre) + u"))";
}

std::vector<String> ElementsClassesLDAP(const std::vector<String>& AClasses) {
  std::vector<String> elements{LoadResString(RS_SelectionMultipleClasses)};
  elements.insert(elements.end(), AClasses.begin(), AClasses.end());
  return elements;
}

int32_t ElementClassesChoisies(const std::vector<String>& AClasses, const std::vector<String>& AChoisies) {
  if (AChoisies.size() >= 2) return 0;
  if (AChoisies.size() == 1) {
    const auto trouve = std::find(AClasses.begin(), AClasses.end(), AChoisies.front());
    // Item 0 is the multiple choice, hence the + 1: with the classes {user, person} and person
    // chosen, index 1 becomes item 2.
    return trouve == AClasses.end() ? 0 : static_cast<int32_t>(trouve - AClasses.begin()) + 1;
  }
  return AClasses.empty() ? 0 : 1;
}

}  // namespace orv
