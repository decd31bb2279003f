/*
 * Checks that declaring the assistance classes registers the link service, and that the service
 * builds the complete address of the security page.
 */
#include "assistance/service/ServiceLiensKerbel.h"

#include <gtest/gtest.h>

#include "assistance/DeclarerClassesAssistance.h"
#include "assistance/modele/LiensKerbel.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/tests/InformationApplicationEssai.h"

namespace orv {
namespace {

TEST(ServiceLiensKerbel, RegisteredAtStartUpForTheSecurityLink) {
  // Starts from an empty slot, so that the service found below comes from the declaration under
  // test.
  TSingletonDictionnaireExtensions::SupprimerExtension(IServiceLiensAssistance::IID);
  DeclarerClassesAssistance();
  const Ref<IServiceLiensAssistance> service =
      TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IServiceLiensAssistance>(true);
  ASSERT_TRUE(service);
  // Declaring a second time must keep the same instance, since others may already hold it.
  DeclarerClassesAssistance();
  EXPECT_EQ(TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IServiceLiensAssistance>(true).get(),
            service.get());
  Ref<test::TInformationApplicationEssai> application =
      Creer<test::TInformationApplicationEssai>(true, TypeVersion{2026, 4}, PKB_TABRIX);
  const String lien =
      service->LienPageRenforcerSecurite(Ref<IInformationApplication>(application.get()), u"fr", u"clientlourd");
  // The version {2026, 4} is padded to four numbers, and the host comes from the parameters rather
  // than from a literal.
  EXPECT_EQ(lien, ParametresKerbel().HoteRedirection +
                      u"/redirect.php?produit=tabrix&page=comment-renforcer-securite&version=2026.4.0.0&distrib=FR"
                      u"&lg=fr&flag=clientlourd&type=LienDocProduit");
  // The dictionary is shared by the program, so the service is taken out again for the tests that
  // follow.
  TSingletonDictionnaireExtensions::SupprimerExtension(IServiceLiensAssistance::IID);
}

}  // namespace
}  // namespace orv
