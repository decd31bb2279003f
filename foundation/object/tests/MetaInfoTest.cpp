#include "foundation/object/MetaInfo.h"

#include <gtest/gtest.h>

#include "foundation/DeclarerClasses.h"

namespace orv {
namespace {

class TResultatEssai : public TObjetInterfacable {
  ORV_CLASSE(TResultatEssai, TObjetInterfacable)
public:
  using TObjetInterfacable::TObjetInterfacable;
};

// Stands for the results' error class: the name is what the wire carries.
class TErreurMetaInfo : public TResultatEssai {
  ORV_CLASSE_NOMMEE(TErreurMetaInfo, u"TErreur", TResultatEssai)
public:
  using TResultatEssai::TResultatEssai;
};

// Another module's class of the same name.
class TErreurAutreModule : public TObjetInterfacable {
  ORV_CLASSE_NOMMEE(TErreurAutreModule, u"TErreur", TObjetInterfacable)
public:
  using TObjetInterfacable::TObjetInterfacable;
};

int instanciateursLiberes = 0;

// Builds owned instances through the class's factory.
class TInstanciateurEssai : public TCustomInstanciateur {
  ORV_CLASSE(TInstanciateurEssai, TCustomInstanciateur)
public:
  using TCustomInstanciateur::TCustomInstanciateur;
  ~TInstanciateurEssai() override { ++instanciateursLiberes; }
  std::unique_ptr<TObject> Instancier() override {
    return std::unique_ptr<TObject>(FClasse->Creer<TObjetInterfacable>(false));
  }
};

Ref<IInstanciateur> Declarer(TListeMetaInfo& AListe, const ClassInfo* AClasse) {
  Ref<IMetaInfoClasse> info = AListe.GetMetaInfoClasse(AClasse);
  if (!Supports<IInstanciateur>(info)) info->AjouterExtension(IInstanciateur::IID, Creer<TInstanciateurEssai>(AClasse));
  return Interroger<IInstanciateur>(info);
}

TEST(ListeMetaInfo, AClassIsFoundByItsNameInAnyCaseAndInstanciated) {
  instanciateursLiberes = 0;
  {
    TListeMetaInfo liste;
    Declarer(liste, TErreurMetaInfo::StaticClassType());
    Declarer(liste, TErreurMetaInfo::StaticClassType());  // declared twice: one meta-information

    const size_t noms = liste.NombreNoms();
    EXPECT_EQ(noms, 4u) << "TErreur, its parent, TObjetInterfacable, TObject";
    Ref<IMetaInfo> info = liste.GetMetaInfoParNom(u"terreur");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetNom(), u"TERREUR");
    Ref<IInstanciateur> instanciateur = Interroger<IInstanciateur>(info);
    ASSERT_TRUE(instanciateur);
    std::unique_ptr<TObject> objet = instanciateur->Instancier();
    ASSERT_TRUE(objet);
    EXPECT_EQ(objet->ClassType(), TErreurMetaInfo::StaticClassType());

    // Through InstancierInterface the object frees itself with its reference.
    Ref<IInterface> parInterface = instanciateur->InstancierInterface();
    ASSERT_TRUE(parInterface);
    EXPECT_EQ(dynamic_cast<TObjetInterfacable*>(parInterface.get())->ClassName(), u"TErreur");

    // Unknown names answer nil and leave nothing behind.
    for (StringView inconnu : {u"TInconnue", u"", u"terreurs"}) EXPECT_FALSE(liste.GetMetaInfoParNom(inconnu));
    EXPECT_EQ(liste.NombreNoms(), noms);
    EXPECT_EQ(instanciateursLiberes, 0);
  }
  EXPECT_EQ(instanciateursLiberes, 1) << "the registry frees the meta-informations and their instanciators";
}

TEST(ListeMetaInfo, ClassMetaInformationsChainUpToTheRoot) {
  TListeMetaInfo liste;
  Ref<IMetaInfoClasse> info = liste.GetMetaInfoClasse(TErreurMetaInfo::StaticClassType());
  EXPECT_EQ(liste.GetMetaInfoClasse(TErreurMetaInfo::StaticClassType()), info);
  EXPECT_FALSE(liste.GetMetaInfoClasse(nullptr));
  String chaine;
  for (Ref<IMetaInfoClasse> c = info; c; c = c->GetMetaInfoClasseParente()) chaine += c->GetNom() + u"/";
  EXPECT_EQ(chaine, u"TERREUR/TRESULTATESSAI/TOBJETINTERFACABLE/TOBJECT/");
  // The ancestors are registered, and reached by name.
  Ref<IMetaInfo> parent = liste.GetMetaInfoParNom(u"TResultatEssai");
  EXPECT_EQ(Interroger<IMetaInfoClasse>(parent)->GetClasse(), TResultatEssai::StaticClassType());
  EXPECT_EQ(Interroger<IMetaInfoClasse>(parent), info->GetMetaInfoClasseParente());

  // Two classes sharing a name: the name no longer designates one of them.
  Ref<IMetaInfoClasse> autre = liste.GetMetaInfoClasse(TErreurAutreModule::StaticClassType());
  EXPECT_NE(autre, info);
  EXPECT_EQ(liste.GetMetaInfoClasse(TErreurAutreModule::StaticClassType()), autre);
  EXPECT_FALSE(liste.GetMetaInfoParNom(u"TErreur"));
}

TEST(ListeMetaInfo, KindsDeclaredByIdentifierWithAliases) {
  constexpr Guid integer = Guid::Litteral("{E1964C5D-A1DE-4C43-B074-B4E5071FCDA2}");
  TListeMetaInfo liste;
  Ref<IMetaInfo> info = liste.GetMetaInfo(integer, u"INTEGER", {u"LONGINT"});
  EXPECT_EQ(liste.GetMetaInfoParNom(u"longint"), info);
  EXPECT_EQ(liste.GetMetaInfoParNom(u"Integer"), info);

  // The same identifier again: the first name stays, the new names go nowhere.
  EXPECT_EQ(liste.GetMetaInfo(integer, u"ENTIER", {u"NOMBRE"}), info);
  EXPECT_EQ(info->GetNom(), u"INTEGER");
  EXPECT_FALSE(liste.GetMetaInfoParNom(u"ENTIER"));
  EXPECT_FALSE(liste.GetMetaInfoParNom(u"NOMBRE"));
  EXPECT_EQ(liste.NombreNoms(), 2u);

  // Accented names match regardless of case.
  Ref<IMetaInfo> accentue =
      liste.GetMetaInfo(Guid::Litteral("{0D7E3B49-5C21-4AF2-9B16-3E8C4F6A2D57}"), u"Élève");
  EXPECT_EQ(liste.GetMetaInfoParNom(u"éLÈVE"), accentue);
  EXPECT_FALSE(Supports<IMetaInfoClasse>(accentue));
}

TEST(SingletonMetaInfo, ProcessWideRegistryWithItsLockAndFinaliser) {
  Ref<IMetaInfoClasse> info = TSingletonMetaInfo::GetMetaInfoClasse(TErreurMetaInfo::StaticClassType());
  const size_t noms = TSingletonMetaInfo::NombreNoms();
  {
    TVerrouMetaInfo verrou;  // readers hold it around lookups, which take it again
    EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom(u"TErreurInconnue"));
  }
  EXPECT_EQ(TSingletonMetaInfo::NombreNoms(), noms);

  // A meta-information knows its own class's meta-information.
  Ref<IMetaInfoClasse> propre = Interroger<IAvecMetaInfoClasse>(info)->GetMetaInfoClasse();
  EXPECT_EQ(propre->GetClasse(), TMetaInfoClasse::StaticClassType());
  propre = nullptr;

  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  DeclarerClassesFondation();
  EXPECT_EQ(info->GetNom(), u"TERREUR") << "still alive through its reference";
  EXPECT_NE(TSingletonMetaInfo::GetMetaInfoClasse(TErreurMetaInfo::StaticClassType()), info)
      << "a new registry after the finalisers";

  // This test's TErreur shares its name with the results' one: a registry
  // holding both could no longer read "TERREUR". The program's registry is
  // left as start-up declares it.
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  DeclarerClassesFondation();
}

}  // namespace
}  // namespace orv
