/*
 * Supplies the reading rules particular to users-base files on top of the general NetBase format.
 * The class list names one formatter class for both writing and reading. When a file is read in
 * full, the formatter checks the writer's product right after the header, and the file object
 * consumes the old parameters block if the version calls for it. Both reach the owning TNetBaseUTI
 * by a checked cast.
 */
#include "users/stockage/FichierBaseUTI.h"

#include "database/base/ExceptionsNet.h"
#include "users/schema/NetParametresSaisieMotsDePasseAvantV10.h"
#include "users/stockage/Chaines_Stockage.h"
#include "users/stockage/NetBaseUTI.h"

namespace orv {

namespace {

// The users base that owns the file of AFichier; another kind of base raises the cast error.
TNetBaseUTI& BaseDuFichierUTI(const Ref<IVueFichierNetBase>& AFichier) {
  // A null file gives a null base, which fails the cast below like a base of another kind. The
  // local Ref ends on return, so the caller relies on the base being kept alive elsewhere.
  Ref<IBaseFichier> base = AFichier ? AFichier->GetBaseFichier() : nullptr;
  auto* netBase = dynamic_cast<TNetBaseUTI*>(base.get());
  if (netBase == nullptr) throw EInvalidCast(String(SInvalidCast));
  return *netBase;
}

}  // namespace

TNetFichierParametresUtilisateurs::TNetFichierParametresUtilisateurs(bool AAutoLiberation,
                                                                     IBaseFichierNetBase* ANetBase)
    : TFichierNetBase(AAutoLiberation, ANetBase, cExtensionBaseUtilisateurs) {}

Ref<IResultat> TNetFichierParametresUtilisateurs::LireParametres(IFormatter& AFormateur) {
  auto* base = dynamic_cast<TNetBaseUTI*>(GetNetBase());
  if (base == nullptr) throw EInvalidCast(String(SInvalidCast));
  const TypeVersion version = base->GetVersionFichier();
  // A 9.x file goes on to read the block; version 10 and later return here without touching the
  // formatter.
  if (!(version < TypeVersion{10})) return nullptr;
  TNetParametresSaisieMotsDePasseAvantV10 parametres(version);
  // The values are discarded, but reading them moves the formatter past the block; otherwise the
  // next read would start inside it.
  parametres.Lire(AFormateur);
  return nullptr;
}

Ref<IResultat> TNetFormatterBaseUtilisateurs::LireEntete(uint8_t AModeLecture, IConstructeurSquelette* AConstructeur,
                                                         bool AEnteteSeul) {
  // Must come first: it reads the header from which ProduitEcrivain gets its value.
  Ref<IResultat> resultat = TNetDatabaseFormatter::LireEntete(AModeLecture, AConstructeur, AEnteteSeul);
  // The header probe (header only) reads no base: it only reports the file's version and kind.
  if (!AEnteteSeul && !BaseDuFichierUTI(Fichier()).EstProduitAccepte(ProduitEcrivain()))
    throw EExceptionLectureStream(
        Ref<IResultat>(Ref<IErreur>(Creer<TErreur>(true, RS_MauvaisProduitBaseUtilisateurs))));
  return resultat;
}

const TClasseNetFormatterBaseUtilisateurs& TClasseNetFormatterBaseUtilisateurs::Instance() {
  // Built once, on first use, and kept until the program ends, so the list below can hold its
  // address without owning it.
  static const TClasseNetFormatterBaseUtilisateurs instance;
  return instance;
}

// The product kind of the users bases.
TypeProduitKerbel TClasseNetFormatterBaseUtilisateurs::Produit() const { return static_cast<TypeProduitKerbel>(5); }

void TListeNetFormatterClassBaseUtilisateurs::Recenser() {
  FClasseEcriture = &TClasseNetFormatterBaseUtilisateurs::Instance();
  FClassesLecture = {&TClasseNetFormatterBaseUtilisateurs::Instance()};
}

}  // namespace orv
