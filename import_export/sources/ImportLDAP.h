// The directory source of the users import: it lists the object classes a directory holds and
// the attributes of the classes the user picks, searches the directory below a root with the
// user's filter (subtree, optional size limit), and gives one line per entry found whose columns
// are the chosen attributes, each value turned into text by its kind (ValeurLdap.h). The server
// is named by its path "LDAP://host[:port]/" and the root below it; the source binds anonymously
// or with the user's DN and password, over TLS whenever the server offers it (ClientLdap.h).
// The password is wiped when the source goes; no credential reaches an error text.
// GUI thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "import_export/moteur/ImportExportGenerique.h"
#include "import_export/moteur/ImportExportView.h"
#include "import_export/sources/ImportSourceAvecSelection.h"
#include "platform/win/ClientLdap.h"
#include "system/crypto/Offuscation.h"

namespace orv {

class TOptionsFormatImportExport;

// A failure to connect to the directory or to search it.
ORV_EXCEPTION(EErreurRechercheLDAP, EExceptionImportExport);

class TSourceImportLDAP : public TSourceImportAvecSelection {
  ORV_CLASSE(TSourceImportLDAP, TSourceImportAvecSelection)
public:
  TSourceImportLDAP(String ALogin, String AMotDePasse, String AURL, String ARacine, String AFiltre);
  ~TSourceImportLDAP() override;

  void SetFiltre(String AFiltre) { FFiltre = std::move(AFiltre); }

  // Binds, searches and counts the entries for the progress; raises EErreurRechercheLDAP.
  void Ouvrir() override;
  bool LigneSuivante() override;
  void LireLigne(TCorrespondanceImport& ACorresp) override;
  void Fermer() override;
  // Every column's text in the current entry, "|" between them.
  void GetLigneCourante(TStrings& AListe) const override;
  int32_t GetNumeroLigne() const override { return FNumeroLigne + 1; }

  // The object classes of the entries below the root, each once; raises EErreurRechercheLDAP.
  void ListerClassesObjets(TStrings& AListe);
  // The columns become the mandatory then optional attributes of each class in turn (those of
  // the classes above it included), each once, recorded under the first class that has it.
  void ChargerAttributs(const std::vector<String>& AClasses);
  void AjouterChampSelection(String ATable, String AChamps);
  // No column, no attribute found.
  void ReinitialiserChamps();

  String FURL;
  String FRacine;
  String FLogin;
  String FMotDePasse;
  bool FAnonyme = false;
  String FChemin;
  String FFiltre;
  // 0: no limit.
  int32_t FLimite = 0;
  // The authorities trusted for the server's certificate (a PEM file); empty: the system's.
  String FFichierAutorites;
  // Asked once per source before the password goes to a directory that enciphers nothing; its
  // refusal ends the connection with EAbort. None: the password goes.
  std::function<bool()> FAccepterMotDePasseEnClair;

private:
  // Raises EErreurRechercheLDAP with AMessage and the directory's code.
  [[noreturn]] static void Lever(StringView AMessage, const EErreurLdap& AErreur);
  std::unique_ptr<TClientLdap> Lier();
  String TexteAttribut(const TEntreeLdap& AEntree, StringView ANom) const;

  std::unique_ptr<TOptionsFormatImportExport> FOptionsPropres;
  std::vector<TEntreeLdap> FEntrees;
  std::unique_ptr<TSchemaLdap> FSchema;
  bool FClairAccepte = false;
  bool FPremiereLue = false;
  int32_t FNumeroLigne = 0;
};

class TViewSourceImportLDAP : public TViewImportSource {
  ORV_CLASSE(TViewSourceImportLDAP, TViewImportSource)
public:
  TViewSourceImportLDAP();
  TSourceImportLDAP* SourceLDAP() const { return dynamic_cast<TSourceImportLDAP*>(FSource); }

  String FURLServeur;
  String FRacine;
  TypeLoginOffusque FLogin;
  TypeMotDePasseOffusque FPwd;
  bool FAnonyme = false;
  std::vector<String> FObjet;
  String FFiltre;
  bool FMemoPwd = false;
};

}  // namespace orv
