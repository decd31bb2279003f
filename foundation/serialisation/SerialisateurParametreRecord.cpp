/*
 * Handles a record as the sequence of its fields, each delegated to its own description. Two
 * layouts live side by side: CalculerDisposition computes the offsets, size and alignment carried
 * by descriptions, while FOffsetsMemoire places the fields of the C++ record. Containers form a
 * tree whose field containers are laid over the record's storage by PositionnerConteneur, so
 * reading or writing a field acts directly on the record. Reading a description discards the C++
 * offsets and recomputes the other layout.
 */
#include "foundation/serialisation/SerialisateurParametreRecord.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/serialisation/Formateur.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// Rounds up to a multiple of AAlignement, which must be at least 1: 5 aligned on 4 gives 4 * (8 /
// 4) = 8, and 8 stays 8 because 11 / 4 is 2.
int64_t Aligner(int64_t ATaille, int64_t AAlignement) {
  return AAlignement * ((ATaille + AAlignement - 1) / AAlignement);
}

}  // namespace

// ---- Record

TSerialisateurParametreRecord::TSerialisateurParametreRecord(bool AAutoLiberation)
    : TSerialisateurParametre(AAutoLiberation) {}

// Fields of sizes 4, 8 and 1, aligned on 4, 8 and 1, get offsets 0, 8 and 16; the sum of 17 is
// then rounded up to a Taille of 24. Packed, the offsets are 0, 4 and 12 and Taille is 13. It must
// run again whenever the fields or Compacte change, since the results are stored.
void TSerialisateurParametreRecord::CalculerDisposition() {
  int64_t somme = 0;
  int64_t alignementMax = 1;
  for (int32_t i = 0; i < NombreChamps(); ++i) {
    TInfoParametreServiceInvocable& champ = *Champ(i);
    if (!Compacte) {
      // An alignment below 1, such as that of a raw value of no bytes, would make Aligner divide
      // by zero.
      const int64_t alignement = std::max(champ.Alignement(), 1);
      somme = Aligner(somme, alignement);
      alignementMax = std::max(alignementMax, alignement);
    }
    // The sum is kept in 64 bits so that an offset too large for 32 bits is caught here instead of
    // wrapping round.
    champ.Offset = Taille32(somme);
    somme += champ.Taille();
  }
  FAlignement = Compacte ? 1 : static_cast<int32_t>(alignementMax);
  FTaille = Taille32(Compacte ? somme : Aligner(somme, alignementMax));
}

void TSerialisateurParametreRecord::DefinirDispositionMemoire(const TypeFormeMemoire& AForme,
                                                              std::vector<int32_t> AOffsetsMemoire) {
  // The value methods index the offsets by field number without a check of their own, so the two
  // counts must agree from the start.
  if (AOffsetsMemoire.size() != static_cast<size_t>(NombreChamps())) throw EInvalidOperation(String(SRangeError));
  FOffsetsMemoire = std::move(AOffsetsMemoire);
  DefinirFormeMemoire(AForme);
}

TConteneurParametre* TSerialisateurParametreRecord::CreerConteneur(StringView ANom) {
  std::unique_ptr<TConteneurParametre> conteneur = CreerConteneurSimple(ANom);
  try {
    conteneur->SetNombreSousConteneurs(NombreChamps());
    for (int32_t i = 0; i < NombreChamps(); ++i) conteneur->SetSousConteneurs(i, Champ(i)->CreerConteneur());
    // Done once all field containers exist: from here on they address the fields inside the
    // record's storage and no longer their own.
    PositionnerConteneur(*conteneur, conteneur->AdresseStockage());
  } catch (...) {
    // The sub-containers made so far go with it.
    LibererConteneur(conteneur.release(), false);
    throw;
  }
  return conteneur.release();
}

void TSerialisateurParametreRecord::LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) {
  if (!AConteneur) return;
  std::unique_ptr<TConteneurParametre> conteneur(AConteneur);
  // The fields' containers lie in the record's storage: the record is
  // released first, then they go back to their own (empty) values.
  PositionnerConteneur(*AConteneur, AConteneur->AdresseStockage());
  FinaliserValeur(AConteneur->AdresseValeur(), ALiberer);
  // Empty slots are skipped, which lets CreerConteneur pass a half-built container here after a
  // failure. ALiberer is false because the record's values were already released above.
  for (int32_t i = 0; i < AConteneur->NombreSousConteneurs(); ++i)
    if (TConteneurParametre* sous = AConteneur->SousConteneurs(i)) Champ(i)->LibererConteneur(sous, false);
}

void TSerialisateurParametreRecord::CopierValeur(const void* ASource, void* ADestination, bool ALiberer) {
  // Called for its exception: a serialiser read from a description has no C++ offsets, and the
  // loop would index an empty vector.
  Forme();
  for (int32_t i = 0; i < NombreChamps(); ++i) {
    const auto decalage = FOffsetsMemoire[static_cast<size_t>(i)];
    Champ(i)->CopierValeur(static_cast<const uint8_t*>(ASource) + decalage,
                           static_cast<uint8_t*>(ADestination) + decalage, ALiberer);
  }
}

void TSerialisateurParametreRecord::FinaliserValeur(void* AAdresse, bool ALiberer) {
  Forme();
  for (int32_t i = 0; i < NombreChamps(); ++i)
    Champ(i)->FinaliserValeur(static_cast<uint8_t*>(AAdresse) + FOffsetsMemoire[static_cast<size_t>(i)], ALiberer);
}

void TSerialisateurParametreRecord::EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                 TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  // The fields' containers lie on the record's fields: nothing to copy.
  for (int32_t i = 0; i < NombreChamps(); ++i)
    Champ(i)->EcrireValeur(*AConteneur.SousConteneurs(i), AFormateur, AFormat, AEnPlace);
}

void TSerialisateurParametreRecord::LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                               TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  // Fields are read in the order of their descriptions with nothing between them, so both ends
  // must list them in the same order.
  for (int32_t i = 0; i < NombreChamps(); ++i)
    Champ(i)->LireValeur(*AConteneur.SousConteneurs(i), AFormateur, AFormat, AEnPlace);
}

// The call on each field's serialiser is virtual, so a record nested in this one moves its own
// field containers in turn.
void TSerialisateurParametreRecord::PositionnerConteneur(TConteneurParametre& AConteneur, void* AAdresse) {
  AConteneur.SetAdresseValeur(AAdresse);
  for (int32_t i = 0; i < AConteneur.NombreSousConteneurs(); ++i)
    if (TConteneurParametre* sous = AConteneur.SousConteneurs(i))
      Champ(i)->Serialisateur()->PositionnerConteneur(
          *sous, static_cast<uint8_t*>(AAdresse) + FOffsetsMemoire[static_cast<size_t>(i)]);
}

bool TSerialisateurParametreRecord::EstGere() {
  for (int32_t i = 0; i < NombreChamps(); ++i)
    if (Champ(i)->EstGere()) return true;
  return false;
}

bool TSerialisateurParametreRecord::MemeEncodage(TSerialisateurParametre& AAutre) {
  if (!TSerialisateurParametre::MemeEncodage(AAutre)) return false;
  // The cast relies on the base test above, which established that both have the same class.
  auto& autre = static_cast<TSerialisateurParametreRecord&>(AAutre);
  if (autre.NombreChamps() != NombreChamps()) return false;
  // Compacte and the offsets are left out of the comparison: values travel field by field, so the
  // layout does not alter the bytes.
  for (int32_t i = 0; i < NombreChamps(); ++i)
    if (!MemesEncodages(Champ(i)->Serialisateur().get(), autre.Champ(i)->Serialisateur().get())) return false;
  return true;
}

void TSerialisateurParametreRecord::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Serialiser(AFormateur, AFormat);
  AFormateur.WriteBoolean(Compacte);
  FInfoChamps.Serialiser(AFormateur, AFormat);
}

void TSerialisateurParametreRecord::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Deserialiser(AFormateur, AFormat);
  Compacte = AFormateur.ReadBoolean();
  FInfoChamps.Deserialiser(AFormateur, AFormat);
  // The old C++ offsets belong to the former fields. The base call has already withdrawn the
  // memory form, and DefinirDispositionMemoire would have to supply both again.
  FOffsetsMemoire.clear();
  CalculerDisposition();
}

void TSerialisateurParametreRecord::SerialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  AFormateur.WriteCardinal(static_cast<uint32_t>(FTaille));
  FInfoChamps.Serialiser(AFormateur, TFSSerialisationGeneriqueV1SousParametre::Classe());
}

void TSerialisateurParametreRecord::DeserialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  // This form does not pass through the base Deserialiser, so the memory form has to be withdrawn
  // explicitly.
  OublierFormeMemoire();
  // The value is dropped, but it must still be read to bring the stream to the field list.
  AFormateur.ReadCardinal();  // the size is computed here
  FInfoChamps.Deserialiser(AFormateur, TFSSerialisationGeneriqueV1SousParametre::Classe());
  FOffsetsMemoire.clear();
  // This form carries no packing flag, so the fields are laid out aligned.
  Compacte = false;
  CalculerDisposition();
}

void TSerialisateurParametreRecord::EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::EcrireDescription(AFormateur, AFormat);
  ElementTrace(AFormateur, u"Taille", [&] { AFormateur.WriteCardinal(static_cast<uint32_t>(FTaille)); });
  ElementTrace(AFormateur, u"InfoChamps", [&] { FInfoChamps.SerialiserPourTrace(AFormateur, AFormat, u"Parametre"); });
}

}  // namespace orv
