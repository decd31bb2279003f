/*
 * Checks the schema description for consistency, then compares it with the tables that can be
 * built from it. Tables are created in row order into an array indexed by table number, so each
 * factory sees those built before it. Once all exist, they receive the kind associations and
 * declare their references. Indexes and references from both sides are then turned into text lines
 * and compared in order.
 */
#include "users/schema/SchemaUTI.h"

#include <gtest/gtest.h>

#include <set>

#include "users/schema/TableUTI_ContexteNotificationApplicative.h"
#include "users/schema/TableUTI_FamilleBU.h"
#include "users/schema/TableUTI_InformationsExpediteur.h"

namespace orv {

// The stand-in tables of the rows not built here that a built table needs (the relations'
// element: users and profiles).
struct TypeElementSchemaEssai {
  uint32_t Ident = 0;
};
ORV_ENREGISTREMENT(TypeElementSchemaEssai, Ident);

class TXiElementSchemaEssai : public TXiClientServeur<TypeElementSchemaEssai> {
  ORV_CLASSE(TXiElementSchemaEssai, TXiClientServeur<TypeElementSchemaEssai>)
};

namespace {

// The key field names of an index ("A,B").
String SchemaUTIChamps(const std::vector<TInfoChamp*>& AChamps) {
  String texte;
  for (const TInfoChamp* champ : AChamps) texte += (texte.empty() ? u"" : u",") + champ->GetNomChamp();
  return texte;
}
// Same format as the overload for built indexes, so that a row's names and a table's fields can be
// compared as plain text.
String SchemaUTIChamps(std::span<const StringView> AChamps) {
  String texte;
  for (StringView champ : AChamps) texte += (texte.empty() ? u"" : u",") + String(champ);
  return texte;
}

// One declared index or reference as a line, so that a difference shows as text.
String SchemaUTIIndex(TypeModeIndexation AMode, const String& AChamps) {
  // A unique index on A and B gives "U A,B". Any mode other than unique and non-unique falls to "M
  // ", which is how an undeclared index shows.
  return String(AMode == modeUnique ? u"U " : AMode == modeNonUnique ? u"N " : u"M ") + AChamps;
}

}  // namespace

TEST(SchemaUTI, TablesDansLOrdreDeCreation) {
  std::set<String> classes;
  int32_t attendu = 1;
  for (const TypeTableSchemaUTI& table : TablesSchemaUTI()) {
    // Numbers must run 1, 2, 3 without a gap, because the row of a table is found elsewhere in
    // these tests at position number - 1.
    EXPECT_EQ(table.Numero, attendu++);
    EXPECT_TRUE(classes.insert(String(table.ClasseTable)).second) << table.Numero;
    for (const TypeReferenceSchemaUTI& reference : table.References) {
      // A table references only tables created before it.
      EXPECT_LT(reference.TableDestination, table.Numero);
      // A reference has either a fixed destination table or a kind field that selects it:
      // destination 0 goes with a kind field, and any other number goes without one.
      EXPECT_EQ(reference.TableDestination == 0, !reference.ChampGenre.empty());
    }
  }
  // After the last row the counter is one past its number, so this also proves the number of rows.
  EXPECT_EQ(attendu, cNombreTablesSchemaUTI + 1);
  for (const TypeAssociationSchemaUTI& association : AssociationsSchemaUTI()) {
    EXPECT_TRUE(association.Table >= 1 && association.Table <= cNombreTablesSchemaUTI);
  }
  for (const TypeRequetesSchemaUTI& requetes : RequetesSchemaUTI()) {
    for (int32_t table : requetes.Tables) EXPECT_TRUE(table >= 1 && table <= cNombreTablesSchemaUTI);
  }
}

// Every table built so far declares the indexes and references of its row.
TEST(SchemaUTI, TablesConstruitesConformesAuSchema) {
  // Indexed by table number, with slot 0 unused since numbers start at 1. The pointers do not own
  // the tables; the vector below does.
  TTablesSchemaUTI tables{};
  std::vector<std::unique_ptr<TXiClientServeur_>> possedees;
  for (const TypeTableSchemaUTI& ligne : TablesSchemaUTI()) {
    // A row without a factory leaves its slot null, and the later loops skip it.
    if (ligne.Fabrique == nullptr) continue;
    // The factory receives the array as filled so far, so the rows must be walked in creation
    // order for a table to find those it depends on.
    possedees.push_back(ligne.Fabrique(tables));
    tables[static_cast<std::size_t>(ligne.Numero)] = possedees.back().get();
  }
  // The kinds' tables (the users and profiles rows) are stand-ins where not built.
  std::unique_ptr<TXiElementSchemaEssai> utilisateurs = CreerPossede<TXiElementSchemaEssai>();
  std::unique_ptr<TXiElementSchemaEssai> groupes = CreerPossede<TXiElementSchemaEssai>();
  TAssocParGenreValeurEtTable assoc;
  // A slot filled by a factory takes precedence over the test table, so the references are checked
  // against the real class as soon as its row can be built.
  assoc.FAssoc[TypeInfo<TypeGenreFamilleBU>()] = {tables[14] != nullptr ? tables[14] : utilisateurs.get(),
                                                  tables[3] != nullptr ? tables[3] : groupes.get()};
  assoc.FAssoc[TypeInfo<TypeGenreContexteNotifApp>()] = {tables[14] != nullptr ? tables[14] : utilisateurs.get()};
  assoc.FAssoc[TypeInfo<TypeGenreUtilisateur>()] = {tables[14] != nullptr ? tables[14] : utilisateurs.get(),
                                                    tables[12] != nullptr ? tables[12] : groupes.get()};
  // Three separate passes: each step is finished on all tables before the next begins, so no table
  // declares references while another still lacks the associations.
  for (TXiClientServeur_* table : tables)
    if (table != nullptr) table->SetAssocGenres(&assoc);
  for (TXiClientServeur_* table : tables)
    if (table != nullptr) table->DeclarerReferencements();
  for (TXiClientServeur_* table : tables)
    if (table != nullptr) table->ReinitialiserReferencements();

  int32_t construites = 0;
  for (const TypeTableSchemaUTI& ligne : TablesSchemaUTI()) {
    TXiClientServeur_* table = tables[static_cast<std::size_t>(ligne.Numero)];
    if (table == nullptr) continue;
    ++construites;
    SCOPED_TRACE(testing::Message() << "table " << ligne.Numero);
    EXPECT_EQ(table->ClassName(), String(ligne.ClasseTable));
    EXPECT_EQ(String(table->GetDescripteur().TypeInfoEnregistrement->Nom), String(ligne.Enregistrement));
    ASSERT_NE(table->GetIndexIdent(), nullptr);
    EXPECT_TRUE(table->GetIndexIdent()->EstUnique());

    std::vector<String> attendus, declares;
    for (const TypeIndexSchemaUTI& index : ligne.Index)
      attendus.push_back(SchemaUTIIndex(index.Mode, SchemaUTIChamps(index.Champs)));
    // Only comparison indexes are kept. The identifier index and the internal ones are passed over
    // because the expected lines come solely from the row, and the identifier index has its own
    // check above.
    for (const auto& hook : table->GetHooks()) {
      auto* index = dynamic_cast<TIndexComparaison_*>(hook.get());
      if (index == nullptr || index == table->GetIndexIdent() || dynamic_cast<TIndexComparaisonInterne_*>(index))
        continue;
      // Declaration is tested before uniqueness, so an undeclared index gives an "M " line even if
      // it is unique.
      const TypeModeIndexation mode = !index->EstDeclare() ? modeNonIndexe
                                      : index->EstUnique() ? modeUnique
                                                           : modeNonUnique;
      declares.push_back(SchemaUTIIndex(mode, SchemaUTIChamps(index->GetChampsCle())));
    }
    // Vectors are compared, so a different order of declaration or a repeated index fails as well
    // as a missing one.
    EXPECT_EQ(declares, attendus);

    attendus.clear();
    declares.clear();
    for (const TypeReferenceSchemaUTI& reference : ligne.References) {
      // A reference to a fixed table reads "Champ -> Classe", one chosen by kind reads "Champ ->
      // genre ChampGenre A,B", and " null" ends the line when an empty reference is allowed.
      String texte = String(reference.Champ) + u" -> ";
      if (reference.TableDestination != 0) {
        // Numbers start at 1 and rows at 0: destination 14 is read at position 13.
        texte += String(TablesSchemaUTI()[static_cast<std::size_t>(reference.TableDestination - 1)].ClasseTable);
      } else {
        texte += u"genre " + String(reference.ChampGenre) + u" " + SchemaUTIChamps(reference.GenresAutorises);
      }
      attendus.push_back(texte + (reference.NullAutorise ? u" null" : u""));
    }
    for (const auto& reference : table->GetReferencementsDeclares()) {
      String texte = reference->GetChamp()->GetNomChamp() + u" -> ";
      auto* impl = dynamic_cast<TImplReferencement*>(reference.get());
      ASSERT_NE(impl, nullptr);
      if (auto* simple = dynamic_cast<TReferencementSimple*>(reference.get())) {
        texte += simple->FTableDest->ClassName();
      } else {
        auto* parGenre = dynamic_cast<TReferencementParGenre*>(reference.get());
        ASSERT_NE(parGenre, nullptr);
        String genres;
        const auto& noms = parGenre->FTypeInfoChampGenre->NomsValeurs;
        // The flags are indexed like the names of the enumeration's values: true, false, true
        // gives the first and third names. They come out in enumeration order, so the row must
        // list its allowed kinds in that order too.
        for (std::size_t g = 0; g < parGenre->FAutorises.size(); ++g) {
          if (parGenre->FAutorises[g]) genres += (genres.empty() ? u"" : u",") + String(noms[g]);
        }
        texte += u"genre " + parGenre->FChampGenre->GetNomChamp() + u" " + genres;
      }
      // Checked apart because this flag has no place in the text line.
      EXPECT_FALSE(impl->FParIdent);
      declares.push_back(texte + (impl->FNullAutorise ? u" null" : u""));
    }
    EXPECT_EQ(declares, attendus);
  }
  // Without this, a schema in which no row has a factory would pass with nothing compared.
  EXPECT_GT(construites, 0);
}

}  // namespace orv
