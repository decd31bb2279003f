/*
 * Checks how a record's run-time type information becomes a flat list of named fields, and what
 * can then be done with each field on a raw record address. The sample records come first, then a
 * fixture that builds the field list for the largest one and fills an instance. The tests look a
 * field up by its path, then read, write, print or compare the record's memory through it. The
 * later tests build multi-key sort comparers from the same fields. GetInfoChamp yields null for an
 * unknown path, so its result is used directly only for paths known to exist.
 */
#include "foundation/serialisation/InfosChamps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "foundation/text/TypesUtiles.h"
#include "foundation/time/Domaine.h"
#include "platform/rtl/Format.h"
#include "tests/support/AttendreException.h"

namespace orv {

// One byte per value, numbered 0 to 2. The tests rely on both: the array indexed by this type
// holds three elements, and a raw byte of 3 is out of range.
ORV_ENUMERATION(TypeEssaiDroitChamp, uint8_t, drLecture, drEcriture, drSuppression);

struct TypeEssaiAdresseChamp {
  String Ville;
  int32_t CodePostal;
};
ORV_ENREGISTREMENT(TypeEssaiAdresseChamp, Ville, CodePostal);

// A type whose text form fails.
struct TypeEssaiFragile {
  int32_t X;
};
// Its text conversion always throws, which lets the tests see that one failing field yields a
// placeholder text instead of an exception reaching the caller.
class TStringReprFragile : public TStringReprDecl {
  ORV_CLASSE(TStringReprFragile, TStringReprDecl)
public:
  static TClassStringReprDecl Classe() {
    // A function-local static, so the pointer handed out stays valid for the rest of the program
    // and is the same on each call.
    static const TStringReprFragile declaration;
    return &declaration;
  }
  String ToStringRepr(const void*) const override { throw Exception(u"casse"); }
};
ORV_ATTRIBUTS_TYPE(TypeEssaiFragile, void, void, TStringReprFragile);
ORV_ENREGISTREMENT(TypeEssaiFragile, X);

// Mixes the kinds of field the tests tell apart: plain values, text, sub-record, enum-indexed
// array, fixed arrays, byte array, and types with their own text form.
struct TypeEssaiPersonne {
  int32_t Ident;
  String Nom;
  int32_t Age;
  TypeEssaiAdresseChamp Adresse;
  TTableauEnum<TypeEssaiDroitChamp, bool, drSuppression> Droits;
  int16_t Notes[3];
  TypeDomaine Domaine;
  TBytes Photo;
  double Moyenne;
  TypeEssaiDroitChamp Role;
  uint32_t Options;
  TypeEssaiFragile Fragile;
  TypeEssaiAdresseChamp Anciennes[2];
};
// The listed order is the order of the flattened fields. Adding or moving a field here shifts the
// expected path lists and the numeric positions used in the tests, such as champs[25] and
// valeurs[15].
ORV_ENREGISTREMENT(TypeEssaiPersonne, Ident, Nom, Age, Adresse, Droits, Notes, Domaine, Photo, Moyenne, Role,
                   Options, Fragile, Anciennes);

// Two fields whose paths differ only by case.
struct TypeEssaiCasse {
  int32_t a;
  int32_t A;
};
ORV_ENREGISTREMENT(TypeEssaiCasse, a, A);

// Fields whose types are aliases, the declared names given for some (a sub-record's own
// declarations name its fields).
struct TypeEssaiHorodate {
  double Debut;
  double Duree;
  int32_t Couleur;
};
ORV_TYPES_DECLARES(TypeEssaiHorodate, (Debut, TDateTime), (Couleur, TColor));
ORV_ENREGISTREMENT(TypeEssaiHorodate, Debut, Duree, Couleur);
struct TypeEssaiRendezVous {
  TypeEssaiHorodate Quand;
  double Fin;
  int16_t Bornes[2];
};
ORV_TYPES_DECLARES(TypeEssaiRendezVous, (Fin, TDate));
ORV_ENREGISTREMENT(TypeEssaiRendezVous, Quand, Fin, Bornes);

namespace {

class InfosChamps : public testing::Test {
protected:
  std::unique_ptr<TInfosChamps> infos = CreerInfosChamps(TypeInfo<TypeEssaiPersonne>());
  // Value-initialised, so what SetUp leaves alone is zero, false or empty. The expected texts
  // depend on it: Notes[1] prints as 0 and Droits[drEcriture] as False.
  TypeEssaiPersonne personne{};

  void SetUp() override {
    personne.Ident = 7;
    personne.Nom = u"Dupont";
    personne.Adresse.Ville = u"Évry";
    personne.Droits[drLecture] = true;
    personne.Droits[drSuppression] = true;
    personne.Notes[0] = 12;
    personne.Notes[2] = -3;
    personne.Domaine.Inclure(1);
    personne.Domaine.Inclure(2);
    personne.Domaine.Inclure(3);
    personne.Moyenne = 12.5;
    personne.Role = drEcriture;
  }
  // Passes the address of the whole record, since the field adds its own offset. The path must
  // exist, because the lookup result is dereferenced without a check.
  String Texte(StringView ANom) { return infos->GetInfoChamp(ANom)->StrContenuChamp(&personne); }
};

TEST(InfosChampsTypesDeclares, AFieldShowsTheTypeItsRecordDeclaresElseItsTypesName) {
  const std::unique_ptr<TInfosChamps> infos = CreerInfosChamps(TypeInfo<TypeEssaiRendezVous>());
  // Duree has no declared name and falls back to its type's name, Double. The array Bornes has an
  // empty name, while its element still reports SmallInt.
  const std::vector<std::pair<StringView, StringView>> attendus = {{u"Quand", u"TypeEssaiHorodate"},
                                                                   {u"Quand.Debut", u"TDateTime"},
                                                                   {u"Quand.Duree", u"Double"},
                                                                   {u"Quand.Couleur", u"TColor"},
                                                                   {u"Fin", u"TDate"},
                                                                   {u"Bornes", u""},
                                                                   {u"Bornes[0]", u"SmallInt"}};
  for (const auto& [champ, type] : attendus) {
    SCOPED_TRACE(UTF8Encode(champ));
    // Stops the test on a missing path, before the next line would dereference null.
    ASSERT_NE(infos->GetInfoChamp(champ), nullptr);
    EXPECT_EQ(infos->GetInfoChamp(champ)->GetNomTypeDeclare(), type);
  }
  // The descriptor stays the alias's: comparers and formatters are unchanged.
  EXPECT_EQ(infos->GetInfoChamp(u"Fin")->GetTypeInfo(), TypeInfo<double>());
}

TEST_F(InfosChamps, PathsFlattenSubRecordsAndArraysWithOffsetsFromTheOutermostRecord) {
  using P = TypeEssaiPersonne;
  // Offsets add up along the path: Anciennes[1].CodePostal lies at the start of Anciennes, plus
  // the size of one address, plus the offset of CodePostal inside an address.
  const int32_t adresse = offsetof(P, Adresse), droits = offsetof(P, Droits), notes = offsetof(P, Notes),
                domaine = offsetof(P, Domaine), anciennes = offsetof(P, Anciennes),
                ville = offsetof(TypeEssaiAdresseChamp, Ville), code = offsetof(TypeEssaiAdresseChamp, CodePostal),
                taille = sizeof(TypeEssaiAdresseChamp);
  // The order matters, as the comparison is by position: a parent comes just before its children.
  // A parent and its first child can share an offset, as Fragile and Fragile.X do.
  const std::vector<std::pair<String, int32_t>> attendus = {
      {u"Ident", offsetof(P, Ident)},
      {u"Nom", offsetof(P, Nom)},
      {u"Age", offsetof(P, Age)},
      {u"Adresse", adresse},
      {u"Adresse.Ville", adresse + ville},
      {u"Adresse.CodePostal", adresse + code},
      {u"Droits", droits},
      {u"Droits[drLecture]", droits},
      {u"Droits[drEcriture]", droits + 1},
      {u"Droits[drSuppression]", droits + 2},
      {u"Notes", notes},
      {u"Notes[0]", notes},
      {u"Notes[1]", notes + 2},
      {u"Notes[2]", notes + 4},
      {u"Domaine", domaine},
      {u"Domaine.Valeur", domaine},
      {u"Photo", offsetof(P, Photo)},
      {u"Moyenne", offsetof(P, Moyenne)},
      {u"Role", offsetof(P, Role)},
      {u"Options", offsetof(P, Options)},
      {u"Fragile", offsetof(P, Fragile)},
      {u"Fragile.X", offsetof(P, Fragile)},
      {u"Anciennes", anciennes},
      {u"Anciennes[0]", anciennes},
      {u"Anciennes[0].Ville", anciennes + ville},
      {u"Anciennes[0].CodePostal", anciennes + code},
      {u"Anciennes[1]", anciennes + taille},
      {u"Anciennes[1].Ville", anciennes + taille + ville},
      {u"Anciennes[1].CodePostal", anciennes + taille + code},
  };
  std::vector<TInfoChamp*> champs = infos->GetListeChamps();
  // Must stop on a size mismatch, because the loop indexes both lists with the same counter.
  ASSERT_EQ(champs.size(), attendus.size());
  for (size_t i = 0; i < champs.size(); ++i) {
    SCOPED_TRACE(UTF8Encode(attendus[i].first));
    EXPECT_EQ(champs[i]->GetNomChamp(), attendus[i].first);
    EXPECT_EQ(champs[i]->GetOffset(), attendus[i].second);
  }
  // Lookup ignores case, while the field keeps the spelling of its declaration, as the text two
  // checks below shows.
  TInfoChamp* champVille = infos->GetInfoChamp(u"ADRESSE.VILLE");
  ASSERT_TRUE(champVille);
  EXPECT_EQ(champVille->GetParent(), infos->GetInfoChamp(u"adresse"));
  EXPECT_EQ(champVille->ToString(), u"Adresse.Ville @" + IntToStr(adresse + ville) + u" : tkUString");
  EXPECT_EQ(infos->GetInfoChamp(u"Notes[1]")->GetSize(), 2);
  EXPECT_EQ(infos->GetInfoChamp(u"Droits")->GetValeursEnum(),
            (std::vector<String>{u"drLecture", u"drEcriture", u"drSuppression"}));
  EXPECT_FALSE(infos->GetInfoChamp(u"Adresse.Rue"));
  // Ident fills bytes 0 to 3, and the text field's alignment pushes Nom to 8.
  EXPECT_TRUE(infos->ToString().starts_with(u"Ident @0 : tkInteger; Nom @8 : tkUString; "));
  EXPECT_TRUE(infos->ToString().ends_with(u"; "));

  // The [*] pattern expands to one field per element, in index order.
  std::vector<TInfoChamp*> droitsElements = infos->GetChamps(u"droits[*]");
  ASSERT_EQ(droitsElements.size(), 3u);
  EXPECT_EQ(droitsElements[1], infos->GetInfoChamp(u"Droits[drEcriture]"));
  EXPECT_TRUE(infos->GetChamps(u"Inconnu[*]").empty());
  EXPECT_TRUE(infos->GetChamps(u"Nom[*]").empty()) << "not an array";
  // The wildcard may stand in the middle of a path. Positions 25 and 28 are the CodePostal of the
  // first and second elements in the list above.
  EXPECT_EQ(infos->GetChamps(u"Anciennes[*].CodePostal"),
            (std::vector<TInfoChamp*>{champs[25], champs[28]}));
  EXPECT_EQ(infos->GetChamps(u"Nom"), std::vector<TInfoChamp*>{infos->GetInfoChamp(u"Nom")});
  // A path without a wildcard gives exactly one entry, null when the field is unknown, whereas an
  // unmatched wildcard gives an empty list. Callers have to handle both forms.
  EXPECT_EQ(infos->GetChamps(u"Rien"), std::vector<TInfoChamp*>{nullptr});

  EXPECT_TRUE(CreerInfosChamps(TypeInfo<int32_t>())->GetListeChamps().empty()) << "not a record";
  // Since lookup ignores case, "a" and "A" would be the same key, so building the list is refused
  // with an exception.
  test::AttendreException<EListError>([] { CreerInfosChamps(TypeInfo<TypeEssaiCasse>()); }, u"Doublons non autorisés");
}

TEST_F(InfosChamps, EachFieldGetsTheOperationsOfItsType) {
  EXPECT_TRUE(infos->GetInfoChamp(u"Photo")->GetComparateur()) << "byte arrays compare as blobs";
  EXPECT_FALSE(infos->GetInfoChamp(u"Photo")->GetSerialiseur());
  // Neither a plain sub-record nor an array as a whole can be compared; their inner fields have to
  // be used instead.
  EXPECT_FALSE(infos->GetInfoChamp(u"Adresse")->GetComparateur());
  EXPECT_FALSE(infos->GetInfoChamp(u"Notes")->GetComparateur());
  EXPECT_EQ(infos->GetInfoChamp(u"Notes[1]")->GetSerialiseur(), &TBaseSerialiseur::SerialiserSmallInt);
  EXPECT_EQ(infos->GetInfoChamp(u"Domaine")->GetSerialiseur(), &SerialiserDomaine);
  EXPECT_EQ(infos->GetInfoChamp(u"Domaine")->GetStringRepr(), TStringReprDomaine::Classe());

  // Copied before the changes, so the two records differ only in Photo (empty against one byte)
  // and Domaine (1 to 3 against 1 to 4). In both cases the first is the smaller, hence -1.
  TypeEssaiPersonne autre = personne;
  autre.Photo = {1};
  autre.Domaine.Inclure(4);
  for (const char16_t* nom : {u"Photo", u"Domaine"}) {
    SCOPED_TRACE(UTF8Encode(nom));
    const TInfoChamp* champ = infos->GetInfoChamp(nom);
    // A comparer takes the addresses of the two values, not of the records, so the field's offset
    // has to be added first.
    const auto* a = reinterpret_cast<const uint8_t*>(&personne) + champ->GetOffset();
    const auto* b = reinterpret_cast<const uint8_t*>(&autre) + champ->GetOffset();
    EXPECT_EQ(champ->GetComparateur()->Comparer(a, b), -1);
  }
}

TEST_F(InfosChamps, TextsOfFieldsAndTheFilterOfTheLists) {
  EXPECT_EQ(Texte(u"Nom"), u"Dupont");
  EXPECT_EQ(Texte(u"Droits"), u"[True,False,True]");
  EXPECT_EQ(Texte(u"Notes"), u"[12,0,-3]");
  EXPECT_EQ(Texte(u"Photo"), u"[]");
  EXPECT_EQ(Texte(u"Domaine"), u"[1..3]");
  EXPECT_EQ(Texte(u"Moyenne"), u"12,5");
  EXPECT_EQ(Texte(u"Role"), u"drEcriture");
  // A record without a text form of its own gives this fixed text, unlike Domaine, which prints
  // through its own.
  EXPECT_EQ(Texte(u"Adresse"), u"(record)");
  EXPECT_EQ(Texte(u"Fragile"), u"<Invalide, exception dans TInfoChamp.StrContenuChamp>");
  personne.Photo = {1, 255};
  EXPECT_EQ(Texte(u"Photo"), u"[1,255]");

  // Sub-records are shown through their text form, or field by field.
  std::vector<String> noms;
  // Each entry is the path followed by " @" and more details; only the path is kept.
  for (const String& n : infos->NomsChamps(mfStd)) noms.push_back(n.substr(0, n.find(u" @")));
  // Five of the 29 fields are left out: Adresse and the two elements of Anciennes, shown through
  // their fields, and Domaine.Valeur and Fragile.X, whose parents have a text form.
  EXPECT_EQ(noms, (std::vector<String>{u"Ident", u"Nom", u"Age", u"Adresse.Ville", u"Adresse.CodePostal", u"Droits",
                                       u"Droits[drLecture]", u"Droits[drEcriture]", u"Droits[drSuppression]",
                                       u"Notes", u"Notes[0]", u"Notes[1]", u"Notes[2]", u"Domaine", u"Photo",
                                       u"Moyenne", u"Role", u"Options", u"Fragile", u"Anciennes",
                                       u"Anciennes[0].Ville", u"Anciennes[0].CodePostal", u"Anciennes[1].Ville",
                                       u"Anciennes[1].CodePostal"}));
  EXPECT_EQ(infos->NomsChamps(mfRaw).size(), infos->GetListeChamps().size());
  // Without a record there is still one placeholder per listed field, so the columns stay aligned
  // with the names.
  EXPECT_EQ(infos->ContenuInexistant(mfStd), std::vector<String>(noms.size(), u"<>"));
  std::vector<String> textes = infos->StrContenuSimple(&personne, mfStd);
  ASSERT_EQ(textes.size(), noms.size());
  EXPECT_EQ(textes[3], u"Évry");
  std::vector<TValueAffichable> valeurs = infos->GetValuesAffichables(&personne, mfStd);
  ASSERT_EQ(valeurs.size(), noms.size());
  EXPECT_EQ(valeurs[0].AsString, u"7");
  // The 32-bit Ident is carried as a 64-bit integer; std::get throws if another alternative is
  // held.
  EXPECT_EQ(std::get<int64_t>(valeurs[0].Value.Contenu()), 7);
  EXPECT_EQ(std::get<double>(valeurs[15].Value.Contenu()), 12.5);
}

TEST_F(InfosChamps, TypedAccessorsAndEnumerationChecks) {
  const TInfoChamp* ecriture = infos->GetInfoChamp(u"Droits[drEcriture]");
  EXPECT_FALSE(ecriture->GetBoolean(&personne));
  // The setter is callable on a const field because it changes the record passed in, not the field
  // description.
  ecriture->SetBoolean(&personne, true);
  EXPECT_TRUE(personne.Droits[drEcriture]);
  const TInfoChamp* options = infos->GetInfoChamp(u"Options");
  // Above the signed 32-bit maximum, so the round trip shows that the value stays unsigned.
  options->SetCardinal(&personne, 0xFFFFFFF0u);
  EXPECT_EQ(options->GetCardinal(&personne), 0xFFFFFFF0u);

  // Fields of another type: nothing read, nothing written.
  const TInfoChamp* age = infos->GetInfoChamp(u"Age");
  // Age starts at 1 so that a stray write of false or 99 would show, as would a read returning
  // anything but false and 0.
  personne.Age = 1;
  age->SetBoolean(&personne, false);
  age->SetCardinal(&personne, 99);
  EXPECT_EQ(personne.Age, 1);
  EXPECT_FALSE(age->GetBoolean(&personne));
  EXPECT_EQ(age->GetCardinal(&personne), 0u);

  const TInfoChamp* role = infos->GetInfoChamp(u"Role");
  EXPECT_TRUE(role->CheckValue(&personne));
  // Writes the byte directly to store 3, one past drSuppression, a value no enumerator has.
  reinterpret_cast<uint8_t*>(&personne)[role->GetOffset()] = 3;
  EXPECT_FALSE(role->CheckValue(&personne));
  // A field that is not an enumeration passes the check.
  EXPECT_TRUE(age->CheckValue(&personne));
}

struct Fiche {
  const char16_t* nom;
  int32_t age;
  const char16_t* ville;
};

TEST_F(InfosChamps, SortKeysOrderRecordsAsTheirFieldsSay) {
  const Fiche fiches[] = {
      {u"martin", 30, u"Paris"}, {u"Dupont", 40, u"évry"},   {u"Martin", 30, u"orléans"},
      {u"dupont", 40, u"Evry"},  {u"Martin", 52, u"Lyon"},   {u"Durand", 18, u"Orleans"},
      {u"MARTIN", 30, u"Arles"}, {u"Dupont", 41, u"Zurich"}, {u"Dupont", 40, u"Brest"},
  };
  std::vector<TypeEssaiPersonne> table(std::size(fiches));
  for (size_t i = 0; i < table.size(); ++i) {
    // Ident takes the row number, so a sorted result reads as a list of rows of the table above.
    table[i].Ident = static_cast<int32_t>(i);
    table[i].Nom = fiches[i].nom;
    table[i].Age = fiches[i].age;
    table[i].Adresse.Ville = fiches[i].ville;
  }
  // "!" reverses a key and "^" makes a text key ignore accents as well as case. The comparer's
  // text keeps the first mark and drops the second.
  auto tri = TComparateurChamps::CreerDepuisChamps({u"Nom", u"!Age", u"Adresse.Ville^"}, *infos);
  EXPECT_EQ(tri->ToString(), u"[Nom, !Age, Adresse.Ville]");

  // Sorts pointers and leaves the table untouched. The sort is stable, so records equal on all
  // keys keep their table order, which makes the expected list unique.
  auto trier = [&](auto AAvant) {
    std::vector<const TypeEssaiPersonne*> ordre;
    for (const auto& p : table) ordre.push_back(&p);
    std::stable_sort(ordre.begin(), ordre.end(), AAvant);
    std::vector<int32_t> idents;
    for (const auto* p : ordre) idents.push_back(p->Ident);
    return idents;
  };
  const std::vector<int32_t> parCles =
      trier([&](const auto* AA, const auto* AB) { return tri->ComparerArticles(AA, AB, 0) < 0; });
  // The same order written by hand, as an independent check on the keys. The name comparison
  // returns true when the texts differ and leaves the sign in r.
  const std::vector<int32_t> aLaMain = trier([](const auto* AA, const auto* AB) {
    int32_t r;
    if (ComparerTextesSansCasse(AA->Nom, AB->Nom, r)) return r < 0;
    if (AA->Age != AB->Age) return AA->Age > AB->Age;
    return ComparerTextesSansCasseNiAccents(AA->Adresse.Ville, AB->Adresse.Ville) < 0;
  });
  EXPECT_EQ(parCles, aLaMain);
  // Among the Duponts, 7 leads with age 41; at 40, Brest (8) precedes évry (1) and Evry (3), which
  // tie and keep table order. Durand (5) follows, then Martin aged 52 (4), then those aged 30 by
  // city: Arles, orléans, Paris.
  EXPECT_EQ(parCles, (std::vector<int32_t>{7, 8, 1, 3, 5, 4, 6, 2, 0}));

  // The first key only.
  EXPECT_EQ(tri->ComparerArticles(&table[1], &table[7], 1), 0);
  EXPECT_EQ(tri->ComparerArticles(&table[1], &table[7], 0), 1);
  EXPECT_EQ(tri->GetChamps()[2], infos->GetInfoChamp(u"Adresse.Ville"));

  // A null field is accepted as a key here and counts as equal: rows 0 and 2, both aged 30,
  // compare as 0.
  auto parInfos = TComparateurChamps::CreerDepuisInfosChamps({infos->GetInfoChamp(u"Age"), nullptr});
  EXPECT_EQ(parInfos->ToString(), u"[Age, (nil)]");
  EXPECT_EQ(parInfos->ComparerArticles(&table[0], &table[2], 0), 0);
  EXPECT_EQ(parInfos->ComparerArticles(&table[0], &table[1], 0), -1);
}

// Bad keys are refused when the comparer is created, before any record is compared. The messages
// name the field without its "!" and "^" marks.
TEST_F(InfosChamps, KeysOfUnknownFieldsOrFieldsWithoutComparerAreRefused) {
  test::AttendreException<EExceptionErreurCreationIndex>(
      [&] {
        TComparateurChamps::CreerDepuisChamps({u"Nom", u"!Inconnu^"}, *infos);
      },
      u"Erreur lors de la création de l'index : Champ \"Inconnu\" inexistant ou infos RTTI non renseignées ! : ");
  test::AttendreException<EExceptionErreurCreationIndex>(
      [&] { TComparateurChamps::CreerDepuisChamps({u"!Adresse"}, *infos); },
      u"Erreur lors de la création de l'index : pas de comparateur pour le champ \"Adresse\"");
  // "^" on a field that is not a text keeps the field's comparer.
  auto parAge = TComparateurChamps::CreerDepuisChamps({u"Age^"}, *infos);
  // Both ages start at zero, so the comparison is 0 against 80.
  TypeEssaiPersonne jeune{}, vieux{};
  vieux.Age = 80;
  EXPECT_EQ(parAge->ComparerArticles(&jeune, &vieux, 0), -1);
}

}  // namespace
}  // namespace orv
