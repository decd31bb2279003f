/*
 * Checks that a report listing article numbers survives a binary round trip, and that the
 * verification run at the end of a reading merges its findings into the caller's error. Article
 * numbers belong to one copy of the base, so the stream carries the Idents instead, and the reader
 * turns them back into numbers through the unit that its serialisation context names. Two
 * differently numbered copies prove this, and altered streams prove the refusals. The last test
 * replaces the base by a double that records the options it is called with.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "database/base/NetXi.h"
#include "database/tables/ExceptionArticleInexistant.h"
#include "database/tables/RapportVerificationListeNumeros.h"
#include "database/tables/VerificationsFinLecture.h"
#include "database/tests/essai/BaseXiEssai.h"
#include "database/tests/essai/NetXiVillesMuetEssai.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/ContexteSerialisation.h"
#include "platform/rtl/ToucheModificatrice.h"
#include "tests/support/AttendreException.h"
#include "tests/support/Fichiers.h"

namespace orv {

namespace {

using test::TBaseXiEssai;
using test::TypeVilleEssai;

// One copy of the base: its towns (added in the order of the Idents given, so that two copies
// number the same towns differently), its unit and the context that names the unit.
struct TCopieRapportEssai {
  // The context must know the unit under its name before any report is read with this copy, since
  // the stream holds only that name.
  explicit TCopieRapportEssai(std::initializer_list<uint32_t> AIdents) {
    for (uint32_t ident : AIdents) {
      const TypeVilleEssai ville{ident, u"V" + IntToStr(static_cast<int32_t>(ident))};
      FBase->FVilles->AjouterArticle(&ville);
    }
    FContexte->SetObjet(test::cUniteVillesEssai, FUnite.get());
  }
  TXiClientServeur_* Villes() const { return FBase->FVilles; }
  uint32_t Numero(uint32_t AIdent) const { return Villes()->NumeroDIdent(AIdent); }

  // The order of these members matters: the unit is built on the base, and the context is given
  // the unit's raw address, so each is declared after what it points to and destroyed before it.
  std::unique_ptr<TBaseXiEssai> FBase = CreerPossede<TBaseXiEssai>();
  std::unique_ptr<test::TNetXiVillesMuetEssai> FUnite = std::make_unique<test::TNetXiVillesMuetEssai>(FBase.get());
  Ref<IContexteSerialisation> FContexte = Creer<TContexteSerialisation>(nullptr);
};

// Writing through the interface with the class type puts the class name ahead of the content,
// which lets the reader create the right object.
TBytes SerialiserRapportEssai(TRapportVerificationListeNumeros& ARapport) {
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  static_cast<IBinaryFormatter&>(*formateur).EcrireInterface(ARapport.CommeIInterface(), TFSTout::Classe());
  return flux.Bytes();
}

Ref<TRapportVerificationListeNumeros> LireRapportEssai(const TBytes& AOctets, const TCopieRapportEssai& ACopie) {
  TBytesStream flux(AOctets);
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IFormatter& f = static_cast<IBinaryFormatter&>(*formateur);
  // The context has to be set before the read, because the unit name is resolved while the report
  // is being loaded.
  f.SetContexteSerialisation(ACopie.FContexte);
  Ref<IInterface> lu = f.LireInterface(TFSTout::Classe());
  // An object of another class gives a null reference here, which callers check with ASSERT_TRUE.
  return Ref<TRapportVerificationListeNumeros>(dynamic_cast<TRapportVerificationListeNumeros*>(lu.get()));
}

// A deleted article has no Ident left to write, so serialising fails until Nettoyer has removed
// its number. Nettoyer also sorts and drops duplicates: the towns 7, 5, 3, 7 come out as the
// numbers of 3 and 7, in increasing order.
TEST(RapportVerificationListeNumeros, NettoyageEtArticleSupprime) {
  TCopieRapportEssai copie({3, 5, 7});
  auto rapport = Creer<TRapportVerificationListeNumeros>(true, u"R", copie.Villes());
  // Kept before the deletion, as the Ident 5 can no longer be looked up afterwards.
  const uint32_t supprime = copie.Numero(5);
  rapport->Numeros() = {copie.Numero(7), supprime, copie.Numero(3), copie.Numero(7)};
  // The qualified name selects the TCustomXi version of the deletion, without going through an
  // override.
  copie.Villes()->TCustomXi::SupprimerArticles({supprime});
  test::AttendreException<EExceptionArticleInexistant>(
      [&] { SerialiserRapportEssai(*rapport); },
      [&](const EExceptionArticleInexistant& AE) { EXPECT_EQ(AE.GetNumero(), supprime); });
  rapport->Nettoyer();
  std::vector<uint32_t> attendus{copie.Numero(3), copie.Numero(7)};
  std::sort(attendus.begin(), attendus.end());
  EXPECT_EQ(rapport->Numeros(), attendus);
  EXPECT_NO_THROW(SerialiserRapportEssai(*rapport));
}

TEST(RapportVerificationListeNumeros, AllerRetourParIdents) {
  TCopieRapportEssai source({3, 5, 7});
  // The same towns numbered otherwise, with one more.
  TCopieRapportEssai autre({9, 7, 5, 3});
  // If both copies gave this town the same number, the test could pass even with raw numbers in
  // the stream.
  ASSERT_NE(source.Numero(7), autre.Numero(7));
  auto rapport = Creer<TRapportVerificationListeNumeros>(true, u"R", source.Villes());
  // Unsorted and with a duplicate on purpose: without a call to Nettoyer, the list must travel
  // exactly as it stands.
  rapport->Numeros() = {source.Numero(7), source.Numero(3), source.Numero(7)};
  const TBytes octets = SerialiserRapportEssai(*rapport);
  // After the class name: the unit's name, the count and the Idents.
  const TBytes fin = test::Hex("06 00 00 00 56 49 4C 4C 45 53 03 00 00 00 07 00 00 00 03 00 00 00 07 00 00 00");
  // Guards the subtraction below, which would otherwise start before the beginning of the buffer.
  ASSERT_GE(octets.size(), fin.size());
  EXPECT_EQ(TBytes(octets.end() - static_cast<std::ptrdiff_t>(fin.size()), octets.end()), fin);

  struct Cas {
    const char* Nom;
    const TCopieRapportEssai* Copie;
  } cas[] = {{"même base", &source}, {"autre copie", &autre}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Ref<TRapportVerificationListeNumeros> lu = LireRapportEssai(octets, *c.Copie);
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->Table(), c.Copie->Villes());
    // The expected numbers are looked up in the copy that reads, not in the one that wrote.
    EXPECT_EQ(lu->Numeros(), (std::vector<uint32_t>{c.Copie->Numero(7), c.Copie->Numero(3), c.Copie->Numero(7)}));
  }
}

TEST(RapportVerificationListeNumeros, LecturesRefusees) {
  TCopieRapportEssai copie({3, 5});
  auto rapport = Creer<TRapportVerificationListeNumeros>(true, u"R", copie.Villes());
  rapport->Numeros() = {copie.Numero(3)};
  const TBytes octets = SerialiserRapportEssai(*rapport);
  // With a single town, the stream ends with a 4-byte count and a 4-byte Ident, so the count
  // starts 8 bytes before the end.
  const size_t positionNombre = octets.size() - 8;
  // Keeps the class and unit names intact and replaces only the count and what follows it, so each
  // refusal comes from those values.
  auto modifie = [&](std::initializer_list<uint8_t> ANombre, std::initializer_list<uint8_t> AIdent) {
    TBytes o(octets.begin(), octets.begin() + static_cast<std::ptrdiff_t>(positionNombre));
    o.insert(o.end(), ANombre);
    o.insert(o.end(), AIdent);
    return o;
  };
  // A count beyond the bytes left is refused before anything is reserved.
  test::AttendreException<EReadError>(
      [&] {
        LireRapportEssai(modifie({0xFF, 0xFF, 0xFF, 0x7F}, {3, 0, 0, 0}), copie);
      },
      u"Erreur de lecture du flux");
  test::AttendreException<EReadError>(
      [&] {
        // Two Idents announced need 8 bytes, but only 4 follow.
        LireRapportEssai(modifie({2, 0, 0, 0}, {3, 0, 0, 0}), copie);
      },
      u"Erreur de lecture du flux");
  test::AttendreException<ERangeError>(
      [&] {
        // These four bytes are -1 as a signed 32-bit integer; such a count is a range error,
        // unlike the too large counts above.
        LireRapportEssai(modifie({0xFF, 0xFF, 0xFF, 0xFF}, {}), copie);
      },
      [](const ERangeError&) {});
  // An Ident that no town has.
  test::AttendreException<EExceptionArticleInexistant>(
      [&] {
        // The count is right this time, but the copy holds only the towns 3 and 5.
        LireRapportEssai(modifie({1, 0, 0, 0}, {4, 0, 0, 0}), copie);
      },
      [](const EExceptionArticleInexistant&) {});
  // A unit the reading base does not know.
  copie.FContexte->SetObjet(test::cUniteVillesEssai, nullptr);
  // The untouched stream now fails through the context alone. This case comes last because it
  // takes the unit away from the copy used by the others.
  EXPECT_ANY_THROW(LireRapportEssai(octets, copie));
}

// A base holding reports, whose verification finds FResultat; it records the options it got.
class TBaseVerifieeEssai : public TObjetInterfacable, public IVerificationBase {
  ORV_CLASSE(TBaseVerifieeEssai, TObjetInterfacable, IVerificationBase)
public:
  TBaseVerifieeEssai() : TObjetInterfacable(false) {}
  TableauRapportsVerification GetRapportsVerification() override { return FRapports; }
  Ref<IResultat> VerifierBase(const Ref<IOptionsVerification>& AOptions) override {
    // Recording every call also lets a test prove that no verification took place, by an empty
    // list.
    FOptions.push_back(AOptions->GetOptions());
    return FResultat;
  }
  TableauRapportsVerification FRapports;
  Ref<IResultat> FResultat;
  std::vector<uint8_t> FOptions;
};

bool CtrlEnfonceEssai(TypeToucheModificatrice ATouche) { return ATouche == tmCtrl; }

// Without an error at the start, a finding creates one whose message is the fixed header; an
// existing error keeps its message and gains one sub-result. Holding Ctrl changes the options from
// 0x24 to 0x25. When nothing is found, or when the base has no report, the error ends up nil.
TEST(ErreursVerificationsFinLecture, ErreurSousLEnteteFixe) {
  const Ref<IResultat> trouve = Ref<IResultat>(Ref<IErreur>(Creer<TErreur>(true, u"Ville 5 en double")));
  struct Cas {
    const char* Nom;
    bool AvecRapport;
    bool Trouve;
    bool Ctrl;
    bool ErreurExistante;
    std::vector<uint8_t> Options;
    // The message of the error afterwards ("" for nil) and its number of sub-results.
    const char16_t* Message;
    int32_t NombreResultats;
  } cas[] = {
      {"erreur trouvée", true, true, false, false, {0x24}, u"-", 1},
      {"Ctrl enfoncée", true, true, true, false, {0x25}, u"-", 1},
      {"sous une erreur existante", true, true, false, true, {0x24}, u"lecture", 2},
      {"rien trouvé", true, false, false, false, {0x24}, u"", 0},
      {"sans rapport", false, true, false, true, {}, u"", 0},
  };
  const String entete = String(39, u'-') + u"\r\nERREURS VERIFICATIONS FIN LECTURE";
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBaseVerifieeEssai base;
    if (c.AvecRapport) base.FRapports.push_back(Creer<TRapportVerification>(true, u"R"));
    // The row without a report still has a result ready, so its empty option list and nil error
    // show that the verification was not even asked for.
    if (c.Trouve) base.FResultat = trouve;
    Ref<IErreur> erreur;
    if (c.ErreurExistante) {
      erreur = Creer<TErreur>(true, u"lecture");
      // One sub-result is already there, so the finding brings the count to 2.
      erreur->AjouterResultat(Ref<IResultat>(Ref<IErreur>(Creer<TErreur>(true, u"avant"))));
    }
    // The setter returns the previous query, which is put back right after the call, before an
    // ASSERT can leave the test and keep the fake Ctrl key in place.
    const TypeRequeteToucheModificatrice avant = SetRequeteToucheModificatrice(c.Ctrl ? &CtrlEnfonceEssai : nullptr);
    ErreursVerificationsFinLecture(&base, erreur);
    SetRequeteToucheModificatrice(avant);
    EXPECT_EQ(base.FOptions, c.Options);
    // An empty message stands for a nil error, which must not be dereferenced by the checks below.
    if (String(c.Message).empty()) {
      EXPECT_FALSE(erreur);
      continue;
    }
    ASSERT_TRUE(erreur);
    // "-" in the table stands for the fixed header.
    EXPECT_EQ(Ref<IResultat>(erreur)->GetMessage(), String(c.Message) == u"-" ? entete : String(c.Message));
    EXPECT_EQ(Ref<IResultat>(erreur)->NbResultats(), c.NombreResultats);
  }
  // A null base is accepted too, and it clears the error it is given.
  Ref<IErreur> erreur = Creer<TErreur>(true, u"lecture");
  ErreursVerificationsFinLecture(nullptr, erreur);
  EXPECT_FALSE(erreur);
}

}  // namespace

}  // namespace orv
