// The users-base file: a NetBase file with the extension ".profils", written and read by one
// formatter class only (signature 341, bases of the product kind 5), which refuses when reading a
// file written by a product the users base does not accept. Its parameters section holds, in files
// older than version 10, the old password-entry block, read and dropped.
#pragma once

#include "database/file/FichierNetBase.h"
#include "database/file/ListeNetFormatterClass.h"

namespace orv {

inline constexpr uint16_t cSignatureBaseUtilisateurs = 341;
inline constexpr StringView cExtensionBaseUtilisateurs = u".profils";

class TNetFichierParametresUtilisateurs : public TFichierNetBase {
  ORV_CLASSE(TNetFichierParametresUtilisateurs, TFichierNetBase)
public:
  TNetFichierParametresUtilisateurs(bool AAutoLiberation, IBaseFichierNetBase* ANetBase);
  // Below version 10, the old password-entry block; nothing from 10 on.
  Ref<IResultat> LireParametres(IFormatter& AFormateur) override;
  using TFichierNetBase::LireParametres;
};

class TNetFormatterBaseUtilisateurs : public TNetDatabaseFormatter {
  ORV_CLASSE(TNetFormatterBaseUtilisateurs, TNetDatabaseFormatter)
public:
  using TNetDatabaseFormatter::TNetDatabaseFormatter;
  // The NetBase header, then the writer's product, which the users base must accept
  // (EExceptionLectureStream "Fichier profils avec mauvais nom de produit"); the header probe
  // (header only, no base read) checks no product.
  Ref<IResultat> LireEntete(uint8_t AModeLecture, IConstructeurSquelette* AConstructeur, bool AEnteteSeul) override;
  using TNetDatabaseFormatter::LireEntete;
};

class TClasseNetFormatterBaseUtilisateurs : public TClasseNetFormatterDe<TNetFormatterBaseUtilisateurs> {
public:
  static const TClasseNetFormatterBaseUtilisateurs& Instance();
  TypeProduitKerbel Produit() const override;
  uint16_t Signature() const override { return cSignatureBaseUtilisateurs; }
};

class TListeNetFormatterClassBaseUtilisateurs : public TListeNetFormatterClass {
  ORV_CLASSE(TListeNetFormatterClassBaseUtilisateurs, TListeNetFormatterClass)
public:
  using TListeNetFormatterClass::TListeNetFormatterClass;

protected:
  void Recenser() override;
};

}  // namespace orv
