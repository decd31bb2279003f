// The users-base services of the users import as the test peers and the tests answer them: each
// call is made one line "<Method> <arguments>" (user numbers as given, family kinds and functions as
// their byte) and handed to Appel, which records or prints it and may raise to refuse it; then the
// change goes to the hooks, which apply it to a base or only number the creations. Header only: the
// fake network controller and the in-process services of the import's tests share it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "users/schema/ServiceUtilisateur.h"
#include "users/schema/ServicesFamillesBU.h"
#include "users/schema/TableUTI_IdSourceIdentifiant.h"

namespace orv {

// The four services share method names and signatures (a renaming, a deletion, a deletion of an
// array): each is answered under a name of its own, so that one class serves them all.
class TServiceUtilisateurNomme : public IServiceUtilisateur {
public:
  // Without the new name, one ModifierNom in the class that joins the services would override
  // those of users, families and sub-families together, and could not tell which of them was
  // called. Being final, the forwarding cannot be undone further down.
  void ModifierNom(uint32_t ANumero, const String& AValeur) final { ModifierNomUtilisateur(ANumero, AValeur); }
  void Supprimer(uint32_t ANumero) final { SupprimerUtilisateur(ANumero); }
  // Takes no option, unlike the array deletions of families and sub-families, so a subclass is not
  // given one here.
  Ref<IResultat> SupprimerTableau(std::span<const uint32_t> ANumeros) final { return SupprimerUtilisateurs(ANumeros); }
  virtual void ModifierNomUtilisateur(uint32_t ANumero, const String& AValeur) = 0;
  virtual void SupprimerUtilisateur(uint32_t ANumero) = 0;
  virtual Ref<IResultat> SupprimerUtilisateurs(std::span<const uint32_t> ANumeros) = 0;
};
// Only the deletion is renamed: its signature is also that of users and of source identifiers. The
// relation's Creer has parameters of its own and needs no other name.
class TServiceRelationNomme : public IServiceRelationFamilleBU {
public:
  void Supprimer(uint32_t ANumero) final { SupprimerRelationFamille(ANumero); }
  virtual void SupprimerRelationFamille(uint32_t ANumero) = 0;
};
class TServiceFamilleNomme : public IServiceFamilleBU {
public:
  void ModifierNom(uint32_t ANumero, const String& AValeur) final { ModifierNomFamille(ANumero, AValeur); }
  // The option is passed on, so a subclass can still act on it.
  Ref<IResultat> SupprimerTableau(std::span<const uint32_t> ANumeros, TypeOptionOperationTableau AOption) final {
    return SupprimerFamilles(ANumeros, AOption);
  }
  virtual void ModifierNomFamille(uint32_t ANumero, const String& AValeur) = 0;
  virtual Ref<IResultat> SupprimerFamilles(std::span<const uint32_t> ANumeros, TypeOptionOperationTableau AOption) = 0;
};
// Both methods have exactly the signatures of the family service, hence names that say sub-family.
class TServiceSousFamilleNomme : public IServiceSousFamilleBU {
public:
  void ModifierNom(uint32_t ANumero, const String& AValeur) final { ModifierNomSousFamille(ANumero, AValeur); }
  Ref<IResultat> SupprimerTableau(std::span<const uint32_t> ANumeros, TypeOptionOperationTableau AOption) final {
    return SupprimerSousFamilles(ANumeros, AOption);
  }
  virtual void ModifierNomSousFamille(uint32_t ANumero, const String& AValeur) = 0;
  virtual Ref<IResultat> SupprimerSousFamilles(std::span<const uint32_t> ANumeros,
                                               TypeOptionOperationTableau AOption) = 0;
};

// Its Supprimer(uint32_t) would otherwise merge with those of users and relations. Modifier takes
// a source as well as a number and keeps its name.
class TServiceIdSourceNomme : public IServiceIdSourceIdentifiant {
public:
  void Supprimer(uint32_t ANumero) final { SupprimerIdSource(ANumero); }
  virtual void SupprimerIdSource(uint32_t ANumero) = 0;
};

// A method first reports its call through Noter, which ends in Appel, and only then calls a hook;
// an exception from Appel therefore leaves the data unchanged. A subclass must supply Appel and
// the two texts, while the other hooks have defaults. The four Creer methods can share a name
// because their parameters differ, but their lines must not be confused: those of families,
// sub-families and relations carry a prefix, and the user's does not.
class TServicesUtilisateursEnregistres : public TServiceUtilisateurNomme,
                                         public TServiceFamilleNomme,
                                         public TServiceSousFamilleNomme,
                                         public TServiceRelationNomme,
                                         public TServiceIdSourceNomme {
public:
  void Creer(const String& ACivilite, const String& ANom, const String& APrenom, const TypeLoginOffusque& ALogin,
             TypeFonctionsUtilisateur AFonctions, uint32_t& ANumeroCree) override {
    // The fields are separated by "|" so that empty ones stay visible: a user with only a name N,
    // a login L and a function byte of 3 gives "|N||L|3". The functions are given by the first
    // byte of their set.
    Noter("Creer", [&] {
      return T(ACivilite) + "|" + T(ANom) + "|" + T(APrenom) + "|" + T(ALogin.ValeurEnClair()) + "|" +
             std::to_string(AFonctions.Octets()[0]);
    });
    ANumeroCree = CreerUtilisateur(ACivilite, ANom, APrenom, ALogin, AFonctions);
  }
  void SupprimerUtilisateur(uint32_t ANumero) override {
    Noter("Supprimer", [&] { return std::to_string(ANumero); });
  }
  void ModifierCivilite(uint32_t ANumero, const String& AValeur) override {
    Noter("ModifierCivilite", ANumero, AValeur);
    // The pointer to member tells the hook which text field to write, so a single hook serves the
    // title, the name and the first name.
    ChangerUtilisateur(ANumero, &TypeUtilisateur::Civilite, AValeur);
  }
  void ModifierNomUtilisateur(uint32_t ANumero, const String& AValeur) override {
    Noter("ModifierNom", ANumero, AValeur);
    ChangerUtilisateur(ANumero, &TypeUtilisateur::Nom, AValeur);
  }
  void ModifierPrenom(uint32_t ANumero, const String& AValeur) override {
    Noter("ModifierPrenom", ANumero, AValeur);
    ChangerUtilisateur(ANumero, &TypeUtilisateur::Prenom, AValeur);
  }
  // The login is written in clear and goes to no hook. The single password calls, the e-mail and
  // the telephone numbers are likewise only reported, so a subclass that wants to keep them must
  // override these methods.
  void ModifierLogin(uint32_t ANumero, const TypeLoginOffusque& ALogin) override {
    Noter("ModifierLogin", [&] { return std::to_string(ANumero) + " " + T(ALogin.ValeurEnClair()); });
  }
  void AffecterMotDePasseInitial(uint32_t ANumero, const TypeMotDePasseOffusque& AMotDePasse,
                                 uint32_t AServeur) override {
    // The subclass decides how the password reads in the line; only the user's number and the
    // server's are put in here.
    Noter("AffecterMotDePasseInitial", [&] {
      return std::to_string(ANumero) + " " + TexteMotDePasse(AMotDePasse) + " " + std::to_string(AServeur);
    });
  }
  // The line does not name the source, since the method's name already tells it. The change goes
  // to PoserIdentifiant, as that of IdSource.Modifier does.
  void ModifierIdentifiantLDAP(uint32_t ANumero, const String& AValeur) override {
    Identifiant("ModifierIdentifiantLDAP", ANumero, SI_LDap, AValeur);
  }
  void ModifierIdentifiantCAS(uint32_t ANumero, const String& AValeur) override {
    Identifiant("ModifierIdentifiantCAS", ANumero, SI_Cas, AValeur);
  }
  void ModifierIdentifiantADFS(uint32_t ANumero, const String& AValeur) override {
    Identifiant("ModifierIdentifiantADFS", ANumero, SI_WsFed, AValeur);
  }
  void ModifierIdentifiantSAML(uint32_t ANumero, const String& AValeur) override {
    Identifiant("ModifierIdentifiantSAML", ANumero, SI_Saml, AValeur);
  }
  // Takes the same path as the two erasures below: one call of the hook for the whole array, with
  // the source as the only difference.
  void EffacerIdentifiantCASTableau(std::span<const uint32_t> ANumeros) override {
    Effacer("EffacerIdentifiantCASTableau", ANumeros, SI_Cas);
  }
  void EffacerIdentifiantADFSTableau(std::span<const uint32_t> ANumeros) override {
    Effacer("EffacerIdentifiantADFSTableau", ANumeros, SI_WsFed);
  }
  void EffacerIdentifiantSAMLTableau(std::span<const uint32_t> ANumeros) override {
    Effacer("EffacerIdentifiantSAMLTableau", ANumeros, SI_Saml);
  }
  void ModifierEmail(uint32_t ANumero, const TypeChaineChiffreeSensible& AEmail) override {
    Noter("ModifierEmail", [&] { return std::to_string(ANumero) + " " + TexteEmail(AEmail); });
  }
  void ModifierIndicatifTelephoneFixe(uint32_t ANumero, const String& AValeur) override {
    Noter("ModifierIndicatifTelephoneFixe", ANumero, AValeur);
  }
  void ModifierNumeroTelephoneFixe(uint32_t ANumero, const String& AValeur) override {
    Noter("ModifierNumeroTelephoneFixe", ANumero, AValeur);
  }
  void ModifierIndicatifTelephonePortable(uint32_t ANumero, const String& AValeur) override {
    Noter("ModifierIndicatifTelephonePortable", ANumero, AValeur);
  }
  void ModifierNumeroTelephonePortable(uint32_t ANumero, const String& AValeur) override {
    Noter("ModifierNumeroTelephonePortable", ANumero, AValeur);
  }
  void AffecterMotDePassePersonnalise(uint32_t ANumero, const TypeMotDePasseOffusque& AMotDePasse,
                                      uint32_t AServeur) override {
    Noter("AffecterMotDePassePersonnalise", [&] {
      return std::to_string(ANumero) + " " + TexteMotDePasse(AMotDePasse) + " " + std::to_string(AServeur);
    });
  }
  void GererDesactivation(uint32_t ANumero, bool ADesactive) override {
    Noter("GererDesactivation", [&] { return std::to_string(ANumero) + " " + (ADesactive ? "1" : "0"); });
    // The function given to the hook refers to this call's parameters, so the hook must run it
    // before returning and not keep it. The flag stands for a forbidden connection, hence included
    // when ADesactive is true: "12 1" in the line bars user 12, "12 0" lets the user in again.
    ChangerUtilisateurPar(ANumero, [&](TypeUtilisateur& AUtilisateur) {
      if (ADesactive)
        AUtilisateur.CaracteristiquesUtilisateur.Inclure(CU_ConnexionInterdite);
      else
        AUtilisateur.CaracteristiquesUtilisateur.Exclure(CU_ConnexionInterdite);
    });
  }
  // Replaces the whole set of functions, where the two array methods on administrators add or
  // remove a single one.
  void ModifierFonctions(uint32_t ANumero, TypeFonctionsUtilisateur AFonctions) override {
    Noter("ModifierFonctions", [&] { return std::to_string(ANumero) + " " + std::to_string(AFonctions.Octets()[0]); });
    ChangerUtilisateurPar(ANumero,
                          [&](TypeUtilisateur& AUtilisateur) { AUtilisateur.FonctionsUtilisateur = AFonctions; });
  }
  void ModifierAdresse1(uint32_t ANumero, const TypeChaineChiffree& AValeur) override {
    Adresse("ModifierAdresse1", ANumero, &TypeUtilisateur::Adresse1, AValeur);
  }
  void ModifierAdresse2(uint32_t ANumero, const TypeChaineChiffree& AValeur) override {
    Adresse("ModifierAdresse2", ANumero, &TypeUtilisateur::Adresse2, AValeur);
  }
  void ModifierAdresse3(uint32_t ANumero, const TypeChaineChiffree& AValeur) override {
    Adresse("ModifierAdresse3", ANumero, &TypeUtilisateur::Adresse3, AValeur);
  }
  void ModifierAdresse4(uint32_t ANumero, const TypeChaineChiffree& AValeur) override {
    Adresse("ModifierAdresse4", ANumero, &TypeUtilisateur::Adresse4, AValeur);
  }
  Ref<IResultat> ModifierTableauCodePostal(std::span<const uint32_t> ANumeros, const TypeChaineChiffree& AValeur,
                                           TypeOptionOperationTableau) override {
    // The value is encrypted, so the line gives the size of its encrypted form and not the
    // postcode: "4,9 16" is a value of size 16 for users 4 and 9.
    Noter("ModifierTableauCodePostal",
          [&] { return Liste(ANumeros) + " " + std::to_string(AValeur.FValeurChiffree.size()); });
    // Refused users are left out one by one and do not stop the others, though the line above has
    // already named them.
    for (const uint32_t numero : ANumeros)
      if (!UtilisateurRefuse(numero))
        ChangerUtilisateurPar(numero, [&](TypeUtilisateur& AUtilisateur) { AUtilisateur.CodePostal = AValeur; });
    // Receives the full array and not the users refused, so an override that reports them has to
    // work them out again, for instance with UtilisateurRefuse.
    return ResultatTableau(ANumeros);
  }
  // The town is given by its number, as are the region and the country below; the three differ
  // only in the field that Reference writes.
  Ref<IResultat> ModifierTableauVille(std::span<const uint32_t> ANumeros, uint32_t AValeur,
                                      TypeOptionOperationTableau) override {
    return Reference("ModifierTableauVille", ANumeros, &TypeUtilisateur::NumeroVille, AValeur);
  }
  Ref<IResultat> ModifierTableauRegion(std::span<const uint32_t> ANumeros, uint32_t AValeur,
                                       TypeOptionOperationTableau) override {
    return Reference("ModifierTableauRegion", ANumeros, &TypeUtilisateur::NumeroRegion, AValeur);
  }
  Ref<IResultat> ModifierTableauPays(std::span<const uint32_t> ANumeros, uint32_t AValeur,
                                     TypeOptionOperationTableau) override {
    return Reference("ModifierTableauPays", ANumeros, &TypeUtilisateur::NumeroPays, AValeur);
  }
  // No password is made here: the call is reported and the result is built from the array, with no
  // hook that changes a user.
  Ref<IResultat> GenererAutomatiquementMotDePasseTableau(std::span<const uint32_t> ANumeros,
                                                         uint32_t AServeur) override {
    Noter("GenererAutomatiquementMotDePasseTableau", [&] { return Liste(ANumeros) + " " + std::to_string(AServeur); });
    return ResultatTableau(ANumeros);
  }
  Ref<IResultat> AffecterMotDePasseInitialTableau(std::span<const uint32_t> ANumeros,
                                                  const TypeMotDePasseOffusque& AMotDePasse,
                                                  uint32_t AServeur) override {
    Noter("AffecterMotDePasseInitialTableau",
          [&] { return Liste(ANumeros) + " " + TexteMotDePasse(AMotDePasse) + " " + std::to_string(AServeur); });
    return ResultatTableau(ANumeros);
  }
  // Shares its path with the method below; only the function added or removed changes.
  Ref<IResultat> ModifierTableauAdminPotentiel(std::span<const uint32_t> ANumeros, bool AValeur) override {
    return Fonction("ModifierTableauAdminPotentiel", ANumeros, FU_AdminBasePotentiel, AValeur);
  }
  Ref<IResultat> ModifierTableauSuperAdministrateur(std::span<const uint32_t> ANumeros, bool AValeur) override {
    return Fonction("ModifierTableauSuperAdministrateur", ANumeros, FU_SuperAdministrateur, AValeur);
  }
  Ref<IResultat> ForcerChangementMotPasseTableau(std::span<const uint32_t> ANumeros, uint32_t AServeur) override {
    Noter("ForcerChangementMotPasseTableau", [&] { return Liste(ANumeros) + " " + std::to_string(AServeur); });
    return ResultatTableau(ANumeros);
  }
  Ref<IResultat> SupprimerUtilisateurs(std::span<const uint32_t> ANumeros) override {
    // Reported under the service's own method name and not the one this class gives it, so Appel
    // must test for "SupprimerTableau" to refuse it.
    Noter("SupprimerTableau", [&] { return Liste(ANumeros); });
    for (const uint32_t numero : ANumeros)
      if (!UtilisateurRefuse(numero)) RetirerUtilisateur(numero);
    return ResultatTableau(ANumeros);
  }

  void Modifier(uint32_t ANumero, TypeSrcIdentifiant ASource, const String& AValeur) override {
    // The source is written as its number, after the user's: user 12 and a source of value 2 give
    // "12 2 " followed by the identifier.
    Noter("IdSource.Modifier",
          [&] { return std::to_string(ANumero) + " " + std::to_string(static_cast<int>(ASource)) + " " + T(AValeur); });
    PoserIdentifiant(ANumero, ASource, AValeur);
  }
  // No source comes with the number, so it alone must be enough for the hook to find the
  // identifier.
  void SupprimerIdSource(uint32_t ANumero) override {
    Noter("IdSource.Supprimer", [&] { return std::to_string(ANumero); });
    SupprimerIdentifiant(ANumero);
  }
  Ref<IResultat> SupprimerIDSourceIdentifiantDesUtilisateurs(std::span<const uint32_t> ANumeros,
                                                             TypeSrcIdentifiant ASource,
                                                             TypeOptionOperationTableau) override {
    Noter("IdSource.SupprimerIDSourceIdentifiantDesUtilisateurs",
          [&] { return Liste(ANumeros) + " " + std::to_string(static_cast<int>(ASource)); });
    // The same hook as the erasures by source above, with the whole array. UtilisateurRefuse is
    // not asked here, and the result is empty whatever the hook did.
    EffacerIdentifiants(ANumeros, ASource);
    return {};
  }

  // Told apart from the sub-family's Creer by its second parameter alone: a set of kinds here, a
  // family's number there.
  void Creer(const String& ANom, TypeGenresFamillesBU AGenres, uint32_t& ANumeroCree) override {
    Noter("Famille.Creer", [&] { return T(ANom) + "|" + std::to_string(AGenres.Octets()[0]); });
    // The number is assigned after the call is reported, so a refused creation leaves the caller's
    // variable as it was.
    ANumeroCree = CreerFamille(ANom, AGenres);
  }
  void Creer(const String& ANom, uint32_t ANumeroFamille, uint32_t& ANumeroCree) override {
    Noter("SousFamille.Creer", [&] { return T(ANom) + "|" + std::to_string(ANumeroFamille); });
    ANumeroCree = CreerSousFamille(ANom, ANumeroFamille);
  }
  void ModifierNomFamille(uint32_t ANumero, const String& AValeur) override {
    Noter("Famille.ModifierNom", ANumero, AValeur);
    RenommerFamille(ANumero, AValeur);
  }
  Ref<IResultat> SupprimerFamilles(std::span<const uint32_t> ANumeros, TypeOptionOperationTableau) override {
    Noter("Famille.SupprimerTableau", [&] { return Liste(ANumeros); });
    // One call of the hook for each number, in the order given. Nothing is filtered, so a number
    // that appears twice is passed twice, and an exception from the hook leaves the rest undone.
    for (const uint32_t numero : ANumeros) SupprimerFamille(numero);
    return {};
  }
  void ModifierNomSousFamille(uint32_t ANumero, const String& AValeur) override {
    Noter("SousFamille.ModifierNom", ANumero, AValeur);
    RenommerSousFamille(ANumero, AValeur);
  }
  Ref<IResultat> SupprimerSousFamilles(std::span<const uint32_t> ANumeros, TypeOptionOperationTableau) override {
    Noter("SousFamille.SupprimerTableau", [&] { return Liste(ANumeros); });
    // Only the sub-families named are passed on, one at a time, as for families.
    for (const uint32_t numero : ANumeros) SupprimerSousFamille(numero);
    return {};
  }
  void Creer(TypeGenreFamilleBU AGenre, uint32_t AElement, uint32_t ASousFamille, uint32_t& ANumeroCree) override {
    // A relation has one kind, written as a number, where a family has a set written as a byte.
    // Kind 1, element 14 and sub-family 5002 give "1|14|5002".
    Noter("Relation.Creer",
          [&] { return std::to_string(AGenre) + "|" + std::to_string(AElement) + "|" + std::to_string(ASousFamille); });
    ANumeroCree = CreerRelation(AGenre, AElement, ASousFamille);
  }
  void SupprimerRelationFamille(uint32_t ANumero) override {
    Noter("Relation.Supprimer", [&] { return std::to_string(ANumero); });
    SupprimerRelation(ANumero);
  }

protected:
  // The call, its line made only when asked for (AArguments()); raises to refuse it.
  virtual void Appel(const std::string& AMethode, const std::function<std::string()>& AArguments) = 0;
  // How a password and an address appear in the line.
  virtual std::string TexteMotDePasse(const TypeMotDePasseOffusque& AMotDePasse) = 0;
  virtual std::string TexteEmail(const TypeChaineChiffreeSensible& AEmail) = 0;
  // The changes: the numbers of what is created (in order here), nothing else.
  virtual uint32_t CreerUtilisateur(const String&, const String&, const String&, const TypeLoginOffusque&,
                                    TypeFonctionsUtilisateur) {
    // The default creations share this counter and increment it first: a user gets 5001 and a
    // family created next gets 5002, so the numbers do not repeat from one kind of record to
    // another.
    return ++FNumero;
  }
  // An override can write the field with record.*member = value. The default ignores the change,
  // which is enough for a subclass that only records calls.
  virtual void ChangerUtilisateur(uint32_t, String TypeUtilisateur::*, const String&) {}
  // Any other change of a user's record.
  virtual void ChangerUtilisateurPar(uint32_t, const std::function<void(TypeUtilisateur&)>&) {}
  // Given the number of one identifier, unlike EffacerIdentifiants, which takes users and a
  // source.
  virtual void SupprimerIdentifiant(uint32_t) {}
  // A user the server refuses to change in the operations on arrays (named in their result).
  virtual bool UtilisateurRefuse(uint32_t) { return false; }
  // The result of an operation on the array ANumeros: none, unless users were refused.
  virtual Ref<IResultat> ResultatTableau(std::span<const uint32_t>) { return {}; }
  // Called by the deletion of an array, once for each user who is not refused; the deletion of a
  // single user does not come here.
  virtual void RetirerUtilisateur(uint32_t) {}
  virtual void PoserIdentifiant(uint32_t, TypeSrcIdentifiant, const String&) {}
  // Gets the array in one piece, so the override does its own loop and must accept an empty one.
  virtual void EffacerIdentifiants(std::span<const uint32_t>, TypeSrcIdentifiant) {}
  virtual uint32_t CreerFamille(const String&, TypeGenresFamillesBU) { return ++FNumero; }
  virtual uint32_t CreerSousFamille(const String&, uint32_t) { return ++FNumero; }
  virtual uint32_t CreerRelation(TypeGenreFamilleBU, uint32_t, uint32_t) { return ++FNumero; }
  virtual void SupprimerRelation(uint32_t) {}
  virtual void RenommerFamille(uint32_t, const String&) {}
  virtual void SupprimerFamille(uint32_t) {}
  virtual void RenommerSousFamille(uint32_t, const String&) {}
  virtual void SupprimerSousFamille(uint32_t) {}

  static std::string T(const String& ATexte) { return UTF8Encode(ATexte); }

  // The last number given, not the next one. A subclass that replaces the creation hooks is free
  // to leave it unused.
  uint32_t FNumero = 5000;

private:
  // The arguments are built only if Appel asks for them, which spares the work when nothing is
  // recorded. The function refers to variables of the calling method, so Appel must use it before
  // returning and not store it.
  void Noter(const char* AMethode, const std::function<std::string()>& AArguments) { Appel(AMethode, AArguments); }
  // The usual form for a change of one text: user 12 and the value "Nom" give "12 Nom". The value
  // comes last, so any spaces in it do not blur the number.
  void Noter(const char* AMethode, uint32_t ANumero, const String& AValeur) {
    Appel(AMethode, [&] { return std::to_string(ANumero) + " " + T(AValeur); });
  }
  void Identifiant(const char* AMethode, uint32_t ANumero, TypeSrcIdentifiant ASource, const String& AValeur) {
    Noter(AMethode, ANumero, AValeur);
    PoserIdentifiant(ANumero, ASource, AValeur);
  }
  // Serves the four address lines. They arrive encrypted and are stored so; as for the postcode,
  // the line shows only the size.
  void Adresse(const char* AMethode, uint32_t ANumero, TypeChaineChiffree TypeUtilisateur::*AChamp,
               const TypeChaineChiffree& AValeur) {
    Noter(AMethode, [&] { return std::to_string(ANumero) + " " + std::to_string(AValeur.FValeurChiffree.size()); });
    ChangerUtilisateurPar(ANumero, [&](TypeUtilisateur& AUtilisateur) { AUtilisateur.*AChamp = AValeur; });
  }
  // With users 4 and 9, the number 6001 and user 9 refused, the line reads "4,9 6001", only user 4
  // is changed, and the result is still asked for on both.
  Ref<IResultat> Reference(const char* AMethode, std::span<const uint32_t> ANumeros, uint32_t TypeUtilisateur::*AChamp,
                           uint32_t AValeur) {
    Noter(AMethode, [&] { return Liste(ANumeros) + " " + std::to_string(AValeur); });
    for (const uint32_t numero : ANumeros)
      if (!UtilisateurRefuse(numero))
        ChangerUtilisateurPar(numero, [&](TypeUtilisateur& AUtilisateur) { AUtilisateur.*AChamp = AValeur; });
    return ResultatTableau(ANumeros);
  }
  Ref<IResultat> Fonction(const char* AMethode, std::span<const uint32_t> ANumeros, TypeFonctionUtilisateur AFonction,
                          bool AValeur) {
    Noter(AMethode, [&] { return Liste(ANumeros) + " " + (AValeur ? "1" : "0"); });
    for (const uint32_t numero : ANumeros)
      if (!UtilisateurRefuse(numero))
        ChangerUtilisateurPar(numero, [&](TypeUtilisateur& AUtilisateur) {
          // Works on the user's present set, so the other functions stay as they are; setting a
          // function already there, or removing an absent one, changes nothing.
          if (AValeur)
            AUtilisateur.FonctionsUtilisateur.Inclure(AFonction);
          else
            AUtilisateur.FonctionsUtilisateur.Exclure(AFonction);
        });
    return ResultatTableau(ANumeros);
  }
  // The separator depends on the text being empty, which holds only before the first number: {4,
  // 9} gives "4,9" with no comma at either end.
  static std::string Liste(std::span<const uint32_t> ANumeros) {
    std::string numeros;
    for (uint32_t n : ANumeros) numeros += (numeros.empty() ? "" : ",") + std::to_string(n);
    return numeros;
  }
  void Effacer(const char* AMethode, std::span<const uint32_t> ANumeros, TypeSrcIdentifiant ASource) {
    Noter(AMethode, [&] { return Liste(ANumeros); });
    EffacerIdentifiants(ANumeros, ASource);
  }
};

}  // namespace orv
