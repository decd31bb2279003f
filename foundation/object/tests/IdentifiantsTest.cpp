// The interface identifiers of the object model, against the text of their
// definitions: they are the keys of queries and extensions, and some travel.
#include <gtest/gtest.h>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/object/MetaInfo.h"
#include "foundation/object/ObjetInterfacable.h"

namespace orv {
namespace {

TEST(Identifiants, InterfaceGuidsAreTheDefinedOnes) {
  struct Cas {
    const char* nom;
    Guid iid;
    const char16_t* texte;
  } cas[] = {
      {"IInterface", IInterface::IID, u"{00000000-0000-0000-C000-000000000046}"},
      {"IAvecConteneur", IAvecConteneur::IID, u"{9F05F894-1D75-4419-9290-49726A62FAA8}"},
      {"IInterfaceExtensible", IInterfaceExtensible::IID, u"{E9500582-8844-43F5-AF12-3923B0E5892D}"},
      {"IMetaInfo", IMetaInfo::IID, u"{BD0B6898-ECD0-4D46-A6B3-E849B318AFCF}"},
      {"IMetaInfoClasse", IMetaInfoClasse::IID, u"{1032C9E9-1AF3-4EB9-BB34-476839E930CA}"},
      {"IAvecMetaInfoClasse", IAvecMetaInfoClasse::IID, u"{754F21B9-99BF-4CA4-99E3-26A933E11CAA}"},
      {"IInstanciateur", IInstanciateur::IID, u"{5449CB8D-ED4A-4D07-BB78-D8E2E1175E9C}"},
  };
  for (const Cas& c : cas) EXPECT_EQ(c.iid.ToString(), c.texte) << c.nom;
  EXPECT_EQ(ObtenirGuidInterface<IMetaInfoClasse>(), IMetaInfoClasse::IID);
}

}  // namespace
}  // namespace orv
