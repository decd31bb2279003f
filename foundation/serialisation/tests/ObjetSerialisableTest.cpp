/*
 * Checks how a serialisable class becomes known to the process. Declaring it attaches two ways of
 * making instances to its meta-information, and doing so again changes nothing. Reading an object
 * looks its class up by name and fails if the class is unknown, whereas writing one declares its
 * class on the way.
 */
#include "foundation/serialisation/ObjetSerialisable.h"

#include <gtest/gtest.h>

#include "foundation/serialisation/BinaryFormatter.h"

namespace orv {
namespace {

class TObjetSerialisableEssai : public TObjetSerialisable {
  ORV_CLASSE(TObjetSerialisableEssai, TObjetSerialisable)
public:
  using TObjetSerialisable::TObjetSerialisable;
};

// Written by this test only: nothing declares it beforehand.
class TJamaisDeclareEssai : public TObjetSerialisable {
  ORV_CLASSE(TJamaisDeclareEssai, TObjetSerialisable)
public:
  using TObjetSerialisable::TObjetSerialisable;
};

TEST(ObjetSerialisable, DeclaringAClassHangsItsInstanciatorsOnce) {
  Ref<IMetaInfoClasse> info = DeclarerClasseSerialisable<TObjetSerialisableEssai>();
  Ref<IInstanciateur> instanciateur = Interroger<IInstanciateur>(info);
  Ref<IInstanciateurObjetSerialisable> serialisable = Interroger<IInstanciateurObjetSerialisable>(info);
  ASSERT_TRUE(instanciateur);
  ASSERT_TRUE(serialisable);
  EXPECT_EQ(DeclarerClasseSerialisable<TObjetSerialisableEssai>(), info);
  EXPECT_EQ(Interroger<IInstanciateur>(info), instanciateur);
  EXPECT_EQ(Interroger<IInstanciateurObjetSerialisable>(info), serialisable);
  // The class is registered under its name in capitals, which is also the form written to the
  // stream.
  EXPECT_EQ(info->GetNom(), u"TOBJETSERIALISABLEESSAI");

  // This instanciator hands the object over to a unique_ptr, while the other one can make objects
  // governed by their reference count.
  std::unique_ptr<TObject> possede = instanciateur->Instancier();
  EXPECT_EQ(possede->ClassType(), TObjetSerialisableEssai::StaticClassType());
  // Auto-free: it goes with its last reference.
  Ref<IFSTout> autoLibere(serialisable->InstancierSerialisable(true));
  // One reference is held by autoLibere and one is added here; it must be given back or the object
  // would never be freed.
  EXPECT_EQ(autoLibere->_AddRef(), 2);
  autoLibere->_Release();
  // An object knows its class's meta-information.
  EXPECT_EQ(Interroger<IAvecMetaInfoClasse>(autoLibere)->GetMetaInfoClasse(), info);
}

TEST(ObjetSerialisable, AClassWrittenButNeverDeclaredIsReadOnlyOnceWritingDeclaredIt) {
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  // The class name alone is enough: the reader needs the class before it can read any content.
  f.WriteString(u"TJAMAISDECLAREESSAI");
  flux.SetPosition(0);
  EXPECT_THROW(f.LireObjet(TFSTout::Classe(), nullptr), Exception) << "unknown in this process";

  // This must come after the failed read, because writing the object declares its class for the
  // rest of the process.
  TJamaisDeclareEssai objet(false);
  flux.Clear();
  f.EcrireObjet(&objet, TFSTout::Classe());
  flux.SetPosition(0);
  std::unique_ptr<TObject> lu = f.LireObjet(TFSTout::Classe(), nullptr);
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->ClassType(), TJamaisDeclareEssai::StaticClassType());
}

}  // namespace
}  // namespace orv
