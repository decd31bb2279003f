// Where the console keeps its SMTP settings. The two halves (the sender account, the server
// configuration) are read and written through one strategy each; a strategy keeps nothing
// between calls and goes to its storage every time. The parameter-file pair keeps them as the
// sections "InfoExpediteur" and "ConfigSMTP" of an ".xcfg" file (by default "Config.xcfg" of
// the folder "Commun" of the maker's common folder, shared by the maker's programs); the
// registry pair keeps them as the values of "\Software\Kerbel\Parametres SMTP" of the user's
// hive.
//
// The shared file and the key hold the secrets in their reversible obfuscated form, as the other
// programs expect: the file is given to the product's users group only (folder 2770, file 0660)
// and rewritten atomically. Reads never raise: a missing or unreadable storage gives the
// defaults, unconfirmed.
#pragma once

#include <functional>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/I_DossiersApplication.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/properties/I_PersistanceParametresApplicatif.h"
#include "mail/ParametresSmtp.h"

namespace orv {

inline constexpr StringView RS_ErreurEcritureFichier =
    u"Erreur lors de l'écriture du fichier stockant les paramètres SMTP.\r\n\r\nVeuillez vérifier que vous avez "
    u"les droits nécessaires sur le répertoire :\r\n%s";

class IStrategieComptesExpediteur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{B9F4AF6A-ADEF-4E60-9D8F-17664A1ED5DD}");
  virtual TypeComptesExpediteur Lire() = 0;
  virtual void Ecrire(const TypeComptesExpediteur& AComptes) = 0;

protected:
  ~IStrategieComptesExpediteur() = default;
};

class IStrategieConfigSmtp : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5561D608-289D-4256-887F-B3E94DF970DE}");
  virtual TypeConfigSmtp Lire() = 0;
  virtual void Ecrire(const TypeConfigSmtp& AConfig) = 0;

protected:
  ~IStrategieConfigSmtp() = default;
};

// Whether the settings belong to the application's own parameter file rather than to the file
// shared by the maker's programs. Nothing in the console implements it.
class IInfosPorteeStockageParametresMessagerie : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{BEC6CBDE-E728-4656-B6CF-1E924792E5D6}");
  virtual bool StockageParApplication() = 0;

protected:
  ~IInfosPorteeStockageParametresMessagerie() = default;
};

// The words of the two enumerations, compared exactly; false (AValeur untouched) for another text.
bool TexteEnScenarioOAuth(StringView ATexte, TypeScenarioOAuth& AValeur);
bool TexteEnGenreAuthentificationSmtp(StringView ATexte, TypeGenreAuthentificationSmtp& AValeur);
String ScenarioOAuthEnTexte(TypeScenarioOAuth AValeur);
String GenreAuthentificationSmtpEnTexte(TypeGenreAuthentificationSmtp AValeur);

// The shared file and its folder: the product's users group only.
inline constexpr uint32_t kModeDossierParametresSmtp = 02770;
inline constexpr uint32_t kModeFichierParametresSmtp = 0660;

// The application's file of the level NDS_Application when AStockageParApplication, else
// "Config.xcfg" of the folder "Commun" of the maker's common folder (created when missing).
Ref<IPersistanceParametresApplicatif> OuvrirFichierParametresSmtp(bool AStockageParApplication,
                                                                  IInformationApplication& AInformation,
                                                                  IDossierSpecial& ADossiers,
                                                                  IListePersistanceParametresApplicatif* AListe);

// The four references shared by the parameter-file strategies.
class TStrategieParametresSmtpXCFG : public TObjetInterfacable {
  ORV_CLASSE(TStrategieParametresSmtpXCFG, TObjetInterfacable)
public:
  TStrategieParametresSmtpXCFG(bool AAutoLiberation, const Ref<IInfosPorteeStockageParametresMessagerie>& APortee,
                               const Ref<IInformationApplication>& AInformation, const Ref<IDossierSpecial>& ADossiers,
                               const Ref<IListePersistanceParametresApplicatif>& AListe);

protected:
  Ref<IPersistanceParametresApplicatif> OuvrirFichier();
  // Replaces the section ANom by the one AEcrire fills, and saves; raises RS_ErreurEcritureFichier.
  void EcrireSection(StringView ANom, const std::function<void(const Ref<IDOMNode>&)>& AEcrire);
  // The section ANom, else the older "ParametresSMTP"; nil when neither is there.
  static Ref<IDOMNode> SectionLue(const Ref<IPersistanceParametresApplicatif>& AFichier, StringView ANom);

  Ref<IInfosPorteeStockageParametresMessagerie> FPortee;
  Ref<IInformationApplication> FInformation;
  Ref<IDossierSpecial> FDossiers;
  Ref<IListePersistanceParametresApplicatif> FListe;
};

class TStrategieComptesExpediteurXCFG : public TStrategieParametresSmtpXCFG, public IStrategieComptesExpediteur {
  ORV_CLASSE(TStrategieComptesExpediteurXCFG, TStrategieParametresSmtpXCFG, IStrategieComptesExpediteur)
public:
  using TStrategieParametresSmtpXCFG::TStrategieParametresSmtpXCFG;
  TypeComptesExpediteur Lire() override;
  void Ecrire(const TypeComptesExpediteur& AComptes) override;
};

class TStrategieConfigSMTPXCFG : public TStrategieParametresSmtpXCFG, public IStrategieConfigSmtp {
  ORV_CLASSE(TStrategieConfigSMTPXCFG, TStrategieParametresSmtpXCFG, IStrategieConfigSmtp)
public:
  using TStrategieParametresSmtpXCFG::TStrategieParametresSmtpXCFG;
  TypeConfigSmtp Lire() override;
  void Ecrire(const TypeConfigSmtp& AConfig) override;
};

// The registry pair, over the key kCleRegistreParametresSmtp of the user's hive (the secrets as
// their obfuscated bytes). Only that key is read: no other mail program keeps settings here.
inline constexpr StringView kCleRegistreParametresSmtp = u"\\Software\\Kerbel\\Parametres SMTP";

class TStrategieComptesExpediteurRegistre : public TObjetInterfacable, public IStrategieComptesExpediteur {
  ORV_CLASSE(TStrategieComptesExpediteurRegistre, TObjetInterfacable, IStrategieComptesExpediteur)
public:
  explicit TStrategieComptesExpediteurRegistre(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  TypeComptesExpediteur Lire() override;
  // Registry errors raise EOSError.
  void Ecrire(const TypeComptesExpediteur& AComptes) override;
};

class TStrategieConfigSmtpRegistre : public TObjetInterfacable, public IStrategieConfigSmtp {
  ORV_CLASSE(TStrategieConfigSmtpRegistre, TObjetInterfacable, IStrategieConfigSmtp)
public:
  explicit TStrategieConfigSmtpRegistre(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  TypeConfigSmtp Lire() override;
  // Registry errors raise EOSError; without tokens the three token values are removed.
  void Ecrire(const TypeConfigSmtp& AConfig) override;
};

// The one sender of the accounts record, its address in use.
TypeComptesExpediteur ComptesDUnExpediteur(const TypeInfoExpediteurSmtp& AInfo);
// The first sender (the default one when none) with the record's EnvoyerSurLeServeur.
TypeInfoExpediteurSmtp ExpediteurAEcrire(const TypeComptesExpediteur& AComptes);

}  // namespace orv
