/*
 * Checks the descriptions of services: the stack layout computed for a method, the serialised
 * forms of a description, the search for methods, the couplings between parameters, and the limits
 * set on what a peer sends. Most tests build a method by hand with the helpers below, which set
 * modes and serialisers first and let CalculerPile derive the offsets and the effective modes.
 * Others take the description of a test service, write it to memory and read it back. The last
 * ones feed in counts and sizes that the reading or the layout must refuse, and check that a
 * description read from a peer cannot drive a call.
 */
#include "foundation/serialisation/InfoServiceInvocable.h"

#include <gtest/gtest.h>

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/serialisation/FormateurTexte.h"
#include "foundation/serialisation/SerialisateurParametreRecord.h"
#include "foundation/serialisation/SerialisateurParametreSimple.h"
#include "foundation/serialisation/SerialisateurParametreTableau.h"
#include "foundation/serialisation/tests/BoucleServices.h"
#include "platform/rtl/Format.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using namespace essai;

// Shorthand for the tables below, used both for declared and for expected modes. E32 is E with the
// 32-bit rule, which changes how a value of 3 bytes is passed.
const TypeModesParametre E{mpEntrant};
const TypeModesParametre ER{mpEntrant, mpParReference};
const TypeModesParametre E32{mpEntrant, mpRegles32En64};
const TypeModesParametre SR{mpSortant, mpParReference};
const TypeModesParametre S{mpSortant};

Ref<ISerialisateurParametre> Raw(int32_t ATaille) { return Creer<TSerialisateurParametreRaw>(true, ATaille); }
Ref<ISerialisateurParametre> Flottant(int32_t ATaille) { return Creer<TSerialisateurParametreFlottant>(true, ATaille); }
Ref<ISerialisateurParametre> Chaine() { return Creer<TSerialisateurParametreString>(true); }
// A record of ATaille one-byte fields, or of two 8-byte fields for 16.
Ref<ISerialisateurParametre> Record(int32_t ATaille) {
  Ref<TSerialisateurParametreRecord> record = Creer<TSerialisateurParametreRecord>(true);
  // A size of 16 gives two fields of 8 bytes; 3 gives three fields of one byte and 8 gives eight
  // of them.
  const int32_t taille = ATaille == 16 ? 8 : 1;
  record->AjouterChamps(ATaille / taille);
  // Each field needs its serialiser before CalculerDisposition, which works from their sizes and
  // alignments.
  for (int32_t i = 0; i < record->NombreChamps(); ++i) record->Champ(i)->SetSerialisateur(Raw(taille));
  record->CalculerDisposition();
  return record;
}

// What a declaration supplies for one parameter; offset and effective modes are left for
// CalculerPile to find.
struct ParametreEssai {
  TypeModesParametre ModesAPriori;
  Ref<ISerialisateurParametre> Serialisateur;
};

// Builds a method whose layout is ready. With AAvecResultat the first entry of AParametres must be
// the result, which is then named Result; the others are called P0, P1 and so on by position.
std::unique_ptr<TInfoMethodeServiceInvocable> Methode(bool AAvecResultat, std::vector<ParametreEssai> AParametres) {
  auto methode = CreerPossede<TInfoMethodeServiceInvocable>(false);
  methode->AvecValeurRetour = AAvecResultat;
  methode->CreerParametres(static_cast<int32_t>(AParametres.size()));
  for (int32_t i = 0; i < methode->NombreParametres(); ++i) {
    methode->Parametres(i)->Nom = i == 0 && AAvecResultat ? String(u"Result") : u"P" + IntToStr(i);
    methode->Parametres(i)->ModesAPriori = AParametres[static_cast<size_t>(i)].ModesAPriori;
    methode->Parametres(i)->SetSerialisateur(AParametres[static_cast<size_t>(i)].Serialisateur);
  }
  // This comes last because the layout depends on the modes and the serialiser of each parameter.
  methode->CalculerPile();
  return methode;
}

// One method and the layout expected for it. Offsets and Modes need one entry per parameter, in
// the same order, since the test indexes them by parameter number.
struct CasPile {
  const char* Nom;
  bool AvecResultat;
  std::vector<ParametreEssai> Parametres;
  std::vector<int32_t> Offsets;
  std::vector<TypeModesParametre> Modes;
  int32_t TaillePile;
  uint8_t MasqueSse;
  bool ResultatDansRegistre;
};

TEST(InfoServiceInvocable, TheFrameLayoutFollowsTheOriginalCallingConvention) {
  // The interface takes the slot at 24, so the first argument starts at 32 and each slot adds 8. A
  // result returned in a register has offset 0 and uses no slot; the string result is passed by
  // reference and takes the slot at 32, pushing the Integer to 40.
  const CasPile cas[] = {
      {"procedure (Double; string)", false, {{E, Flottant(8)}, {ER, Chaine()}}, {32, 40}, {E, E}, 32, 2, false},
      {"function (Integer): string", true, {{SR, Chaine()}, {E, Raw(4)}}, {32, 40}, {SR, E}, 32, 0, false},
      {"no parameters", false, {}, {}, {}, 32, 0, false},
      {"five 8-byte integers",
       false,
       {{E, Raw(8)}, {E, Raw(8)}, {E, Raw(8)}, {E, Raw(8)}, {E, Raw(8)}},
       {32, 40, 48, 56, 64},
       {E, E, E, E, E},
       48,
       0,
       false},
      {"3-byte record by value, 3-byte set with the 32-bit rule",
       false,
       {{E, Record(3)}, {E32, Raw(3)}},
       {32, 40},
       {ER, E},
       32,
       0,
       false},
      {"const records of 16 and 8 bytes", false, {{ER, Record(16)}, {ER, Record(8)}}, {32, 40}, {ER, E}, 32, 0, false},
      {"function (Double): Integer", true, {{SR, Raw(4)}, {E, Flottant(8)}}, {0, 32}, {S, E}, 32, 2, true},
      {"Single and Doubles, the fourth one in no register",
       false,
       {{E, Flottant(4)}, {E, Flottant(8)}, {E, Flottant(8)}, {E, Flottant(8)}},
       {32, 40, 48, 56},
       {E, E, E, E},
       48,
       2 | 4 | 8,
       false},
      {"an open array takes two slots",
       false,
       {{E, Creer<TSerialisateurParametreTableauOuvert>(true)}, {E, Flottant(8)}, {E, Flottant(8)}},
       {32, 48, 56},
       {E, E, E},
       48,
       8,
       false},
      {"a 24-byte record by value fills three slots",
       false,
       {{E, Record(16)}, {E, Raw(24)}},
       {32, 48},
       {E, E},
       48,
       0,
       false},
  };
  for (const CasPile& c : cas) {
    SCOPED_TRACE(c.Nom);
    auto methode = Methode(c.AvecResultat, c.Parametres);
    EXPECT_EQ(methode->OffsetInterface, 24);
    // The size covers the interface and the arguments, at least four slots, rounded up to 16. Five
    // integers make 6 slots, so 48; the interface, a Single and three Doubles make 5 slots, 40
    // bytes, also rounded to 48.
    EXPECT_EQ(methode->TaillePile, c.TaillePile);
    // One bit per argument position, the interface being bit 0, and only the first four positions
    // count. After an open array at 32, a Double at 48 is in position 3 and gives 8, while the one
    // at 56 gives nothing.
    EXPECT_EQ(methode->MasqueSse, c.MasqueSse);
    EXPECT_EQ(methode->ResultatDansRegistre(), c.ResultatDansRegistre);
    for (int32_t i = 0; i < methode->NombreParametres(); ++i) {
      EXPECT_EQ(methode->Parametres(i)->Offset, c.Offsets[static_cast<size_t>(i)]) << i;
      // The effective modes can differ from the declared ones both ways: a 3-byte record declared
      // by value goes by reference, and an 8-byte record declared by reference goes by value. The
      // 32-bit rule keeps the 3-byte set by value.
      EXPECT_EQ(methode->Parametres(i)->Modes, c.Modes[static_cast<size_t>(i)]) << i;
    }
  }
}

TEST(InfoServiceInvocable, ReplacingASerialiserNeedsACompatibleOne) {
  auto parametre = CreerPossede<TInfoParametreServiceInvocable>(false);
  parametre->SetSerialisateur(Raw(4));
  parametre->SetSerialisateur(Flottant(4));  // same size and alignment
  // Flottant(4) could replace Raw(4), but 8 bytes would no longer match the layout of the
  // parameter.
  test::AttendreException([&] { parametre->SetSerialisateur(Raw(8)); }, RS_SerialisateursIncompatibles);
  // Stored on 4 bytes, but aligned on 3.
  test::AttendreException([&] { parametre->SetSerialisateur(Raw(3)); }, RS_SerialisateursIncompatibles);
  // The refused replacements left the previous serialiser in place.
  EXPECT_TRUE(parametre->EstFlottant());
  Ref<ISerialisateurParametre> interface = Creer<TSerialisateurParametreInterface>(true, IValeurEssai::IID);
  // Setting null first lifts the comparison with the old serialiser, so one of another size and
  // kind can follow.
  parametre->SetSerialisateur(nullptr);
  parametre->SetSerialisateur(interface);
  // Size and alignment agree here, but the interface identifiers differ, and that is enough to
  // refuse.
  EXPECT_THROW(parametre->SetSerialisateur(Creer<TSerialisateurParametreInterface>(true, IInterface::IID)), Exception);
  parametre->SetSerialisateur(Creer<TSerialisateurParametreInterface>(true, IValeurEssai::IID));
}

TEST(InfoServiceInvocable, TheCompleteFormReadBackGivesTheSameDescription) {
  DeclarerEssais();
  // The value given here is not part of the declaration; it has to survive the trip and is checked
  // on the copy.
  Ref<IInfoServiceInvocable> originale = InfoServiceInvocable<IServiceEssaiEtendu>(0x8100);
  TBytes octets;
  Ref<IInfoServiceInvocable> lue = RelireDescription(*originale, TFSTout::Classe(), &octets);
  TBytes relus;
  // The copy is written out in its turn. Equal bytes show that reading lost nothing that the
  // complete form contains.
  RelireDescription(*lue, TFSTout::Classe(), &relus);
  EXPECT_EQ(relus, octets);
  EXPECT_EQ(lue->GetAutorisationsSpeciales(), 0x8100u);
  EXPECT_EQ(lue->GetNomService(), u"IServiceEssaiEtendu");
  ASSERT_EQ(lue->GetNombreMethodes(), originale->GetNombreMethodes());
  // The loop starts after the three root methods, at the first one that the services declare.
  for (int32_t i = 3; i < lue->GetNombreMethodes(); ++i) {
    TInfoMethodeServiceInvocable& a = *originale->GetMethode(i);
    TInfoMethodeServiceInvocable& b = *lue->GetMethode(i);
    EXPECT_EQ(b.Nom, a.Nom);
    EXPECT_EQ(b.TaillePile, a.TaillePile);
    EXPECT_EQ(b.MasqueSse, a.MasqueSse);
    EXPECT_EQ(b.AvecValeurRetour, a.AvecValeurRetour);
    for (int32_t k = 0; k < a.NombreParametres(); ++k) {
      EXPECT_EQ(b.Parametres(k)->Offset, a.Parametres(k)->Offset);
      EXPECT_EQ(b.Parametres(k)->Modes, a.Parametres(k)->Modes);
      EXPECT_EQ(b.Parametres(k)->ModesAPriori, a.Parametres(k)->ModesAPriori);
    }
  }
  // The description received must also be accepted when set against the local one; an exception
  // here fails the test.
  VerifierDescriptionRecue(*lue, *originale);
}

// A parameter "S" passed as a const string, at offset 32.
std::unique_ptr<TInfoMethodeServiceInvocable> MethodeChaine(StringView ANomResultat) {
  // The layout is computed inside Methode, before the names are changed below; it depends on modes
  // and serialisers, not on names.
  auto methode = Methode(true, {{SR, Raw(4)}, {ER, Chaine()}});
  methode->Nom = u"Compter";
  methode->Parametres(0)->Nom = String(ANomResultat);
  methode->Parametres(1)->Nom = u"S";
  return methode;
}

TEST(InfoServiceInvocable, ParametersAreWrittenWithTheirDeclaredOrComputedModes) {
  auto methode = MethodeChaine(u"Result");
  TInfoParametreServiceInvocable& s = *methode->Parametres(1);
  // The class name travels in capitals, preceded by its length of 29 (0x1D) on four bytes, lowest
  // byte first.
  const TBytes nomClasse{0x1D, 0, 0, 0, 'T', 'S', 'E', 'R', 'I', 'A', 'L', 'I', 'S', 'A', 'T', 'E', 'U', 'R', 'P',
                         'A', 'R', 'A', 'M', 'E', 'T', 'R', 'E', 'S', 'T', 'R', 'I', 'N', 'G'};
  // Writes the same parameter with the format given and returns the bytes, on a fresh stream each
  // time.
  auto octets = [&](TypeClasseFormatSerialisation AFormat) {
    TBytesStream flux;
    auto f = Formateur(flux);
    AFormat->Serialiser(s.CommeIInterface(), static_cast<IBinaryFormatter&>(*f));
    return flux.Bytes();
  };
  // After the name comes 0x05, the declared modes: 1 for mpEntrant and 4 for mpParReference. No
  // offset is written in this form.
  TBytes complete{1, 0, 0, 0, 'S', 0x05};
  complete.insert(complete.end(), nomClasse.begin(), nomClasse.end());
  complete.insert(complete.end(), {0, 0});
  EXPECT_EQ(octets(TFSTout::Classe()), complete);
  // The generic form adds the offset less 8, 32 - 8 = 24 (0x18), and writes the computed modes,
  // 0x01, in which the reference is gone.
  TBytes generique{1, 0, 0, 0, 'S', 0x18, 0, 0, 0, 0x01};
  generique.insert(generique.end(), nomClasse.begin(), nomClasse.end());
  generique.insert(generique.end(), {0, 0});
  EXPECT_EQ(octets(TFSSerialisationGeneriqueV1::Classe()), generique);
  TBytes sousParametre = generique;
  // Byte 5 follows the four bytes of the count and the letter S: it is the low byte of the offset.
  // For a sub-parameter the offset is written as it is, 32 (0x20).
  sousParametre[5] = 0x20;
  EXPECT_EQ(octets(TFSSerialisationGeneriqueV1SousParametre::Classe()), sousParametre);
}

TEST(InfoServiceInvocable, TheGenericFormSetsTheOptionsAndFindsTheResultByItsExactName) {
  // The two names differ only in case. The rest of the description is the same, so any difference
  // on reading comes from the name.
  for (StringView nom : {u"Result", u"result"}) {
    Ref<TInfoServiceInvocable> service = Creer<TInfoServiceInvocable>(0x8000u);
    service->SetGuidService(IServiceEssai::IID);
    service->SetNomService(u"IServiceEssai");
    // Positions 0 to 2 are those of the root methods; the method under test goes in the first one
    // after them.
    service->SetNombreMethodes(4);
    auto modele = MethodeChaine(nom);
    TInfoMethodeServiceInvocable& methode = *service->GetMethode(3);
    // The service creates its own methods, so the model is copied into the one at position 3. The
    // serialisers are shared between the two, not duplicated.
    methode.Nom = modele->Nom;
    methode.AvecValeurRetour = true;
    methode.AutorisationsSpeciales = 0x40;
    methode.CreerParametres(2);
    for (int32_t i = 0; i < 2; ++i) {
      methode.Parametres(i)->Nom = modele->Parametres(i)->Nom;
      methode.Parametres(i)->ModesAPriori = modele->Parametres(i)->ModesAPriori;
      methode.Parametres(i)->SetSerialisateur(modele->Parametres(i)->Serialisateur());
    }
    methode.CalculerPile();

    TBytes octets;
    Ref<IInfoServiceInvocable> lue = RelireDescription(*service, TFSSerialisationGeneriqueV1::Classe(), &octets);
    // The 0x8000 given on creation does not travel: reading the generic form sets 0x100 whatever
    // the writer had.
    EXPECT_EQ(lue->GetAutorisationsSpeciales(), 0x100u);
    const TInfoMethodeServiceInvocable& relue = *lue->GetMethode(3);
    // Whether there is a result is not kept as such in this form. It is deduced from a parameter
    // named exactly Result, so the method with result comes back as a procedure.
    EXPECT_EQ(relue.AvecValeurRetour, nom == u"Result");
    EXPECT_EQ(relue.AutorisationsSpeciales, 0x40u);
    // The modes travel as computed and come back as declared.
    EXPECT_EQ(relue.Parametres(1)->ModesAPriori, E);
    // The method: its name, TaillePile, ResultatDansRegistre, options, OffsetInterface - 8.
    const TBytes entete{7, 0, 0, 0, 'C', 'o', 'm', 'p', 't', 'e', 'r', 32, 0, 0, 0, 1, 0x40, 0, 0, 0, 16, 0, 0, 0, 2, 0, 0, 0};
    // The header is looked for anywhere in the bytes, so this does not depend on what is written
    // before the method. Its last number is the count of parameters.
    const auto debut = std::search(octets.begin(), octets.end(), entete.begin(), entete.end());
    EXPECT_NE(debut, octets.end());
  }
}

TEST(InfoServiceInvocable, MethodsAreFoundByNameWithoutRegardToCase) {
  DeclarerEssais();
  Ref<IInfoServiceInvocable> info = InfoServiceInvocable<IServiceEssaiEtendu>();
  // The root methods can be found by name like the others.
  EXPECT_EQ(info->ChercherMethode(u"queryinterface"), info->GetMethode(0));
  EXPECT_EQ(info->ChercherMethode(u"RENOMMER"), info->GetMethode(8));
  // An unknown name gives null, not an exception.
  EXPECT_EQ(info->ChercherMethode(u"Absente"), nullptr);
  EXPECT_FALSE(info->SansParametreDeSortie(false));

  Ref<TInfoServiceInvocable> entrees = Creer<TInfoServiceInvocable>(0u);
  entrees->SetNombreMethodes(5);
  // Fills the method at APosition from a model, which is destroyed on return; the serialisers live
  // on through their references.
  auto copier = [&](int32_t APosition, std::unique_ptr<TInfoMethodeServiceInvocable> AModele) {
    TInfoMethodeServiceInvocable& methode = *entrees->GetMethode(APosition);
    methode.CreerParametres(AModele->NombreParametres());
    for (int32_t i = 0; i < AModele->NombreParametres(); ++i) {
      methode.Parametres(i)->ModesAPriori = AModele->Parametres(i)->ModesAPriori;
      methode.Parametres(i)->SetSerialisateur(AModele->Parametres(i)->Serialisateur());
    }
    methode.CalculerPile();
  };
  copier(3, Methode(false, {{E, Raw(4)}, {ER, Chaine()}}));
  // Method 4 has no parameters yet and the root methods have none, so only the two inputs of
  // method 3 count.
  EXPECT_TRUE(entrees->SansParametreDeSortie(true));
  // A parameter that is both in and out separates the two questions: with false only a pure output
  // counts, with true this one counts as well.
  copier(4, Methode(false, {{TypeModesParametre{mpEntrant, mpSortant}, Raw(4)}}));
  EXPECT_TRUE(entrees->SansParametreDeSortie(false));
  EXPECT_FALSE(entrees->SansParametreDeSortie(true));
}

TEST(InfoServiceInvocable, TheTraceFormNamesEachElement) {
  auto methode = MethodeChaine(u"Result");
  TBytesStream flux;
  auto formateur = CreerPossede<TFormateurTexte>(&TEncoding::UTF8(), &flux, false, String(), String(u"  "));
  // The text form writes the name of every element on its own line and its value one level deeper.
  // Both sets of modes appear, and mpParReference is only in the declared one.
  TFSPourTrace::Classe()->Serialiser(methode->Parametres(1)->CommeIInterface(), *formateur);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(flux.Memory()), static_cast<size_t>(flux.Size())),
            "Classe\r\n  TInfoParametreServiceInvocable\r\nNom\r\n  S\r\nOffset\r\n  32\r\n"
            "ModesAPriori\r\n  Mode\r\n    mpEntrant\r\n  Mode\r\n    mpParReference\r\n"
            "Modes\r\n  Mode\r\n    mpEntrant\r\n"
            "Serialisateur\r\n  Classe\r\n    TSerialisateurParametreString\r\n"
            "NePasLibererLaValeur\r\n  false\r\nPlusieursParametres\r\n  false\r\n");

  DeclarerEssais();
  // Without this the second trace would follow the first in the stream. The same formatter can go
  // on, since its elements were all closed and the indentation is back to zero.
  flux.Clear();
  TFSPourTrace::Classe()->Serialiser(InfoServiceInvocable<IServiceEssai>().get(), *formateur);
  const std::string trace(reinterpret_cast<const char*>(flux.Memory()), static_cast<size_t>(flux.Size()));
  // Only the presence of these fragments is checked, not their order or what lies between them.
  // Each line break and indent inside a fragment must match, so it also proves the nesting.
  for (const char* attendu : {"GuidService\r\n  {7C3F1A92-5D4E-4B86-A0C1-E29F8B6D4A17}", "NomService\r\n  IServiceEssai",
                              "Methodes\r\n  Methode\r\n    Classe\r\n      TInfoMethodeServiceInvocable",
                              "MasqueSse", "InfoCouplages", "SousParametreElements", "InfoChamps", "TailleUtile"})
    EXPECT_NE(trace.find(attendu), std::string::npos) << attendu;
}

TEST(InfoServiceInvocable, CouplingsJoinTheContainersAtTheEndOfTheirPathsAndRefuseOthers) {
  DeclarerEssais();
  Ref<IInfoServiceInvocable> info = InfoServiceInvocable<IServiceEssai>();
  TInfoMethodeServiceInvocable& echanger = *info->GetMethode(IServiceEssai::Invocable::Echanger);
  // The output array's elements consult the position in the input array.
  echanger.InfoCouplages.push_back({{1, 0}, {0, 1}});
  {
    // The paths are followed when the call is built: this is where the containers get joined.
    TAppelServiceInvocable appel(echanger, true);
    // The path {1, 0} leads to parameter 1, then to its sub-container 0. The path {0, 1} does the
    // same for the container it uses: parameter 0, sub-container 1.
    TConteneurParametre& elements = *appel.Conteneur(1)->SousConteneurs(0);
    ASSERT_EQ(elements.NombreConteneursCouples(), 1);
    EXPECT_EQ(elements.ConteneursCouples(0), appel.Conteneur(0)->SousConteneurs(1));
  }
  // Read back from the complete form.
  Ref<IInfoServiceInvocable> lue = RelireDescription(*info, TFSTout::Classe());
  EXPECT_EQ(lue->GetMethode(IServiceEssai::Invocable::Echanger)->InfoCouplages.back().CheminParamUtilise,
            (std::vector<int32_t>{0, 1}));
  // In turn: a parameter past the last one, a negative index, a sub-container past the last one, a
  // path that goes on below an element, and an empty path.
  for (const TypeInfoCouplageParametresServiceInvocable& incorrect :
       std::initializer_list<TypeInfoCouplageParametresServiceInvocable>{
           {{2}, {0}}, {{-1}, {0}}, {{1, 2}, {0}}, {{1, 0, 5}, {0}}, {{1}, {}}}) {
    // The whole list is replaced, so the refusal can only come from this coupling.
    echanger.InfoCouplages = {incorrect};
    // A wrong path is not refused when it is stored but when a call is built from the method.
    test::AttendreException([&] { TAppelServiceInvocable appel(echanger, true); }, RS_CouplageIncorrect);
  }
}

TEST(InfoServiceInvocable, CountsReadFromAPeerAreBoundedByTheBytesLeft) {
  // The count reads 0x7FFFFFFF, lowest byte first, and only three bytes follow it.
  TBytesStream flux(TBytes{0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0});
  auto formateur = Formateur(flux);
  test::AttendreException<EReadError>([&] { LireNombreElements(static_cast<IBinaryFormatter&>(*formateur)); },
                                      u"Erreur de lecture du flux");
  // A service announcing more methods than its bytes could hold.
  TBytesStream service(TBytes(16 + 4, 0));
  // The zeros stand for a 16-byte GUID and the length of an empty name. The position moves past
  // them so that the count is added after, not written over them.
  service.SetPosition(service.Size());
  auto f = Formateur(service);
  static_cast<IBinaryFormatter&>(*f).WriteCardinal(1000000);
  service.SetPosition(0);
  Ref<TInfoServiceInvocable> lue = Creer<TInfoServiceInvocable>(0u);
  // One million methods are announced and the stream ends right after the count. The error must
  // come from the count itself, as in the first case.
  EXPECT_THROW(TFSSerialisationGeneriqueV1::Classe()->Deserialiser(static_cast<IInfoServiceInvocable*>(lue.get()),
                                                                   static_cast<IBinaryFormatter&>(*f)),
               EReadError);
}

// A peer's service of one procedure "M" taking one plain value of ATaille bytes.
Ref<TInfoServiceInvocable> ServiceValeurBrute(const Guid& AGuid, int32_t ATaille) {
  Ref<TInfoServiceInvocable> service = Creer<TInfoServiceInvocable>(0u);
  service->SetGuidService(AGuid);
  service->SetNomService(u"IPair");
  service->SetNombreMethodes(1);
  TInfoMethodeServiceInvocable& methode = *service->GetMethode(0);
  methode.Nom = u"M";
  methode.CreerParametres(1);
  methode.Parametres(0)->Nom = u"V";
  methode.Parametres(0)->ModesAPriori = E;
  methode.Parametres(0)->SetSerialisateur(Raw(ATaille));
  // CalculerPile is not called, on purpose for the sizes used here: 0x7FFFFFF9 rounds up to
  // 0x80000000 in the stack, which the layout would refuse before there was anything to write.
  return service;
}

// Writes a description in the format given and returns its bytes, which the tests can then measure
// or read.
TBytes OctetsDescription(IInfoServiceInvocable& AInfo, TypeClasseFormatSerialisation AFormat) {
  TBytesStream flux;
  auto f = Formateur(flux);
  AFormat->Serialiser(&AInfo, static_cast<IBinaryFormatter&>(*f));
  return flux.Bytes();
}

// Reads into a new, empty service. Errors of the reading pass straight to the caller, which is
// what the tests on limits rely on.
Ref<IInfoServiceInvocable> LireDescription(const TBytes& AOctets, TypeClasseFormatSerialisation AFormat) {
  TBytesStream flux(AOctets);
  auto f = Formateur(flux);
  Ref<TInfoServiceInvocable> lue = Creer<TInfoServiceInvocable>(0u);
  AFormat->Deserialiser(static_cast<IInfoServiceInvocable*>(lue.get()), static_cast<IBinaryFormatter&>(*f));
  return lue;
}

TEST(InfoServiceInvocable, PlainValuesOfAPeersDescriptionAreBoundedOnReading) {
  DeclarerEssais();
  // No service of this program has this identifier, so only the general limit applies to its
  // values.
  const Guid inconnu = Guid::Litteral("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
  // Both forms are tried, since each one reads the sizes and must apply the limit.
  for (TypeClasseFormatSerialisation format : {TFSTout::Classe(), TFSSerialisationGeneriqueV1::Classe()}) {
    // A few dozen bytes announcing 1 GiB (or sizes whose frame layout passes 32 bits) used to read
    // without error; a call prepared from them then zero-filled as much.
    for (int32_t taille : {1 << 30, 0x7FFFFFF9, kTailleMaximaleValeurBruteRecue + 1}) {
      const TBytes octets = OctetsDescription(*ServiceValeurBrute(inconnu, taille), format);
      // The size is only a number in the description, so a huge one costs the sender nothing.
      EXPECT_LT(octets.size(), 100u);
      test::AttendreException<EReadError>([&] { LireDescription(octets, format); }, u"Erreur de lecture du flux");
    }
    // The limit itself is still accepted; only one byte more is refused above.
    EXPECT_NO_THROW(
        LireDescription(OctetsDescription(*ServiceValeurBrute(inconnu, kTailleMaximaleValeurBruteRecue), format), format));
  }
  // A service this program declares: nothing larger than its own largest plain value (a GUID).
  for (int32_t taille : {16, 17}) {
    Ref<IInfoServiceInvocable> modifiee = InfoServiceInvocable<IServiceEssaiEtendu>();
    TInfoParametreServiceInvocable& n = *modifiee->GetMethode(IServiceEssai::Invocable::Compter)->Parametres(2);
    // A serialiser of another size cannot replace the current one directly, so the parameter is
    // emptied first.
    n.SetSerialisateur(nullptr);
    n.SetSerialisateur(Raw(taille));
    const TBytes octets = OctetsDescription(*modifiee, TFSTout::Classe());
    // 16 is the size of a GUID and passes; 17 is refused because this service is known here and
    // its own largest value sets the limit.
    if (taille == 16) EXPECT_NO_THROW(LireDescription(octets, TFSTout::Classe()));
    else test::AttendreException<EReadError>([&] { LireDescription(octets, TFSTout::Classe()); }, u"Erreur de lecture du flux");
  }
}

TEST(InfoServiceInvocable, TheFrameLayoutIsCheckedAndAPeersDescriptionNeverSizesACall) {
  // Sizes at the 32-bit limit: the running sum and the rounding are checked, not wrapped.
  auto methode = CreerPossede<TInfoMethodeServiceInvocable>(false);
  methode->CreerParametres(2);
  // Each value rounds up from 0x7FFFFFF9 to the next multiple of 8, 0x80000000, one more than a
  // signed 32-bit integer can hold. That is why TailleDansPile is compared as an int64_t.
  for (int32_t i = 0; i < 2; ++i) {
    methode->Parametres(i)->ModesAPriori = E;
    methode->Parametres(i)->SetSerialisateur(Raw(0x7FFFFFF9));
  }
  EXPECT_EQ(methode->Parametres(0)->TailleDansPile(), int64_t{0x80000000});
  EXPECT_THROW(methode->CalculerPile(), ERangeError);

  DeclarerEssais();
  Ref<IInfoServiceInvocable> locale = InfoServiceInvocable<IServiceEssai>();
  Ref<IInfoServiceInvocable> lue = RelireDescription(*locale, TFSTout::Classe());
  TInfoMethodeServiceInvocable& recue = *lue->GetMethode(IServiceEssai::Invocable::Compter);
  // The mark is set by reading, even though the content is the same as that of the local
  // description.
  EXPECT_TRUE(recue.LueDUnPair());
  // A call takes its buffer sizes from the description, so one that came from outside is refused
  // whatever it contains.
  test::AttendreException<EInvalidOperation>([&] { TAppelServiceInvocable appel(recue, true); },
                                       Format(RS_AppelSurDescriptionRecue_S, {u"Compter"}));
  EXPECT_FALSE(locale->GetMethode(IServiceEssai::Invocable::Compter)->LueDUnPair());
  // The same method taken from the local description is accepted: building the call must not
  // throw.
  TAppelServiceInvocable appel(*locale->GetMethode(IServiceEssai::Invocable::Compter), true);
}

}  // namespace
}  // namespace orv
