// The import of the users table of a server's users base. It declares the columns a source can
// feed (identity, identity-provider identifiers, civility, names, password, e-mail, telephones,
// families) and, for each line the engine has read, either simulates it (says what would happen,
// calls nothing) or applies it: finds the user the line designates (CAS, then WS-Fed, then SAML
// identifier, then login with the same surname), creates it when missing and both the surname and
// the login are given, then sends one call per value that differs from the stored one. The report
// counts the users created and modified, the CAS identifiers already taken, and the families and
// sub-families added.
//
// A value the server refuses leaves the rest of the line going on: the value is counted, the line
// is reported with the fields that failed and counts among the lines not treated correctly, and a
// user counts as modified only when a call succeeded. Names, login, civility and password of a
// super administrator are never changed; its identity-provider identifiers and e-mail only by a
// super administrator. Passwords travel obfuscated only and appear in no message.
//
// The services (users base, functional rights, publication in progress) come from the view, each
// possibly absent. GUI thread (the thread of the bases).
#pragma once

#include <cstdint>
#include <vector>

#include "import_export/moteur/ImportAvecRapport.h"
#include "import_export/utilisateurs/RechercheUtilisateurImport.h"
#include "users/schema/TableUTI_IdSourceIdentifiant.h"

namespace orv {

class IGestionBaseUtilisateurs;
class IGestionDroitsFonctionnelsAdmin;
class IInfosPublicationEnCours;
class TBaseXiUTI;
class TChampImportFamillesUTI;
class TChampImportMotDePasseOV;
class TChampImportString;
class TChampImportTelephone;
class TChampImportTelephonePortable;
struct TypeUtilisateur;

class TImportUtilisateurs : public TImportAvecRapport {
  ORV_CLASSE(TImportUtilisateurs, TImportAvecRapport)
public:
  TImportUtilisateurs(TBaseXiAvecSession* ABase, const TypeContexteImportExport& AContexte,
                      const TypeInterfacesImportExport& AInterfaces);
  ~TImportUtilisateurs() override;

  void Debuter(TCorrespondanceImport& ACorresp, const TypeHandlerImportExport& AHandlerErreur) override;
  void AvantLigne(int32_t ANumero, TSourceImport& ASource, TCorrespondanceImport& ACorresp) override;
  // Counts as ignored a line that never reached the import.
  void ApresLigne(int32_t ANumero, int32_t ANbImportees) override;
  bool ImporterLigne(int32_t ANumero, TCorrespondanceImport& ACorresp,
                     const TypeHandlerImportExport& AHandlerErreur) override;
  void Terminer(const TypeHandlerImportExport& AHandlerErreur, TCorrespondanceImport& ACorresp) override;

  // The users base of the server; nil without the service or without a base.
  TBaseXiUTI* GetBaseUTI() const;
  // Whether "Pwd" is offered: the rights service is there and the connected administrator is a
  // super administrator or holds the password right on the data server being published.
  bool PeutDeclarerMotDePasse() const;

  // Set by the view when the users table becomes the active one: the families column then puts
  // the users in the sub-families it names.
  bool FRattacherUtilisateursAuxRubriques = false;
  // Values the server refused during the run.
  int32_t FNbValeursEnEchec = 0;

protected:
  void Preparer() override;
  void DeclarerChamps() override;

private:
  // The connected administrator: its article number in the users table (0 when unknown) and
  // whether it is a super administrator.
  void Administrateur(uint32_t& ANumero, bool& AEstSuperAdministrateur) const;
  uint32_t NumeroServeurDonnees(bool AModifiant) const;
  TypeIdentiteImportUTI Identite() const;
  uint32_t TrouverOuCreerUtilisateur(TBaseXiUTI& ABase, bool& ACree);
  void SimulerLigne(int32_t ANumeroTuple, TCorrespondanceImport& ACorresp, const TypeHandlerImportExport& AHandler);
  void SignalerNonModifiable(TChampImportExport* AChamp, const String& AValeur, const String& ALibelle,
                             int32_t ANumeroTuple, const TypeHandlerImportExport& AHandler);
  // ACasConnu: the line's CAS identifier designates a user.
  void VerifierIdentification(int32_t ANumeroTuple, TCorrespondanceImport& ACorresp,
                              const TypeHandlerImportExport& AHandler, bool ACasConnu);
  // False when the user cannot be read. AModifie: a call succeeded; AEchecCAS: the CAS identifier
  // could not be stored; AEchecs: the fields whose value was not stored.
  bool MettreAJour(TBaseXiUTI& ABase, uint32_t ANumero, bool& AModifie, bool& AEchecCAS, std::vector<String>& AEchecs);
  // One identifier kind: the new value first, else the designating value when the user has none.
  void MettreAJourIdentifiant(TBaseXiUTI& ABase, uint32_t ANumero, TypeSrcIdentifiant ASource,
                              const TChampImportString& ANouveau, const TChampImportString& ADesignant, bool& AModifie,
                              bool& AEchec, std::vector<String>& AEchecs);

  Ref<IGestionBaseUtilisateurs> FGestionBase;
  Ref<IGestionDroitsFonctionnelsAdmin> FDroits;
  Ref<IInfosPublicationEnCours> FInfosPublication;

  TChampImportString* FCas = nullptr;
  TChampImportString* FAdfs = nullptr;
  TChampImportString* FSaml = nullptr;
  TChampImportString* FLogin = nullptr;
  TChampImportString* FNom = nullptr;
  TChampImportString* FIdLdap = nullptr;
  TChampImportString* FCivilite = nullptr;
  TChampImportString* FPrenom = nullptr;
  TChampImportString* FNouveauCas = nullptr;
  TChampImportString* FNouveauAdfs = nullptr;
  TChampImportString* FNouveauSaml = nullptr;
  TChampImportMotDePasseOV* FMotDePasse = nullptr;
  TChampImportString* FEmail = nullptr;
  TChampImportTelephone* FFixe = nullptr;
  TChampImportTelephonePortable* FPortable = nullptr;
  TChampImportFamillesUTI* FFamilles = nullptr;

  // What the search of the line's user learnt.
  TypeRechercheImportUTI FRecherche;
  bool FIdentificationSignalee = false;
  bool FAdministrateurSuper = false;
  bool FLigneTraitee = false;
};

}  // namespace orv
