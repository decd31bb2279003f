// The users-base services of the users import as the test peers and the tests answer them: each
// call is made one line "<Method> <arguments>" (user numbers as given, family kinds and functions as
// their byte) and handed to Appel, which records or prints it and may raise to refuse it; then the
// change goes to the hooks, which apply it to a base or only number the creations. Header only: the
// fake network controller and the in-process services of the import's tests share it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "users/schema/ServiceUtilisateur.h"
#include "users/schema/ServicesFamillesBU.h"
#include "users/schema/TableUTI_IdSourceIdentifiant.h"

namespace orv {

class TServicesUtilisateursEnregistres : public IServiceUtilisateur,
                                         public IServiceFamilleBU,
                                         public IServiceSousFamilleBU,
                                         public IServiceRelationFamilleBU {
public:
  void Creer(const String& ACivilite, const String& ANom, const String& APrenom, const TypeLoginOffusque& ALogin,
             TypeFonctionsUtilisateur AFonctions, uint32_t& ANumeroCree) override {
    Noter("Creer", [&] {
      return T(ACivilite) + "|" + T(ANom) + "|" + T(APrenom) + "|" + T(ALogin.ValeurEnClair()) + "|" +
             std::to_string(AFonctions.Octets()[0]);
    });
    ANumeroCree = CreerUtilisateur(ACivilite, ANom, APrenom, ALogin, AFonctions);
  }
  void Supprimer(uint32_t ANumero) override {
    Noter("Supprimer", [&] { return std::to_string(ANumero); });
  }
  void ModifierCivilite(uint32_t ANumero, const String& AValeur) override {
    Noter("ModifierCivilite", ANumero, AValeur);
    ChangerUtilisateur(ANumero, &TypeUtilisateur::Civilite, AValeur);
  }
  void ModifierNom(uint32_t ANumero, const String& AValeur) override {
    Noter("ModifierNom", ANumero, AValeur);
    ChangerUtilisateur(ANumero, &TypeUtilisateur::Nom, AValeur);
  }
  void ModifierPrenom(uint32_t ANumero, const String& AValeur) override {
    Noter("ModifierPrenom", ANumero, AValeur);
    ChangerUtilisateur(ANumero, &TypeUtilisateur::Prenom, AValeur);
  }
  void ModifierLogin(uint32_t ANumero, const TypeLoginOffusque& ALogin) override {
    Noter("ModifierLogin", [&] { return std::to_string(ANumero) + " " + T(ALogin.ValeurEnClair()); });
  }
  void AffecterMotDePasseInitial(uint32_t ANumero, const TypeMotDePasseOffusque& AMotDePasse,
                                 uint32_t AServeur) override {
    Noter("AffecterMotDePasseInitial", [&] {
      return std::to_string(ANumero) + " " + TexteMotDePasse(AMotDePasse) + " " + std::to_string(AServeur);
    });
  }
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

  void Creer(const String& ANom, TypeGenresFamillesBU AGenres, uint32_t& ANumeroCree) override {
    Noter("Famille.Creer", [&] { return T(ANom) + "|" + std::to_string(AGenres.Octets()[0]); });
    ANumeroCree = CreerFamille(ANom, AGenres);
  }
  void Creer(const String& ANom, uint32_t ANumeroFamille, uint32_t& ANumeroCree) override {
    Noter("SousFamille.Creer", [&] { return T(ANom) + "|" + std::to_string(ANumeroFamille); });
    ANumeroCree = CreerSousFamille(ANom, ANumeroFamille);
  }
  void Creer(TypeGenreFamilleBU AGenre, uint32_t AElement, uint32_t ASousFamille, uint32_t& ANumeroCree) override {
    Noter("Relation.Creer",
          [&] { return std::to_string(AGenre) + "|" + std::to_string(AElement) + "|" + std::to_string(ASousFamille); });
    ANumeroCree = CreerRelation(AGenre, AElement, ASousFamille);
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
    return ++FNumero;
  }
  virtual void ChangerUtilisateur(uint32_t, String TypeUtilisateur::*, const String&) {}
  virtual void PoserIdentifiant(uint32_t, TypeSrcIdentifiant, const String&) {}
  virtual void EffacerIdentifiants(std::span<const uint32_t>, TypeSrcIdentifiant) {}
  virtual uint32_t CreerFamille(const String&, TypeGenresFamillesBU) { return ++FNumero; }
  virtual uint32_t CreerSousFamille(const String&, uint32_t) { return ++FNumero; }
  virtual uint32_t CreerRelation(TypeGenreFamilleBU, uint32_t, uint32_t) { return ++FNumero; }

  static std::string T(const String& ATexte) { return UTF8Encode(ATexte); }

  uint32_t FNumero = 5000;

private:
  void Noter(const char* AMethode, const std::function<std::string()>& AArguments) { Appel(AMethode, AArguments); }
  void Noter(const char* AMethode, uint32_t ANumero, const String& AValeur) {
    Appel(AMethode, [&] { return std::to_string(ANumero) + " " + T(AValeur); });
  }
  void Identifiant(const char* AMethode, uint32_t ANumero, TypeSrcIdentifiant ASource, const String& AValeur) {
    Noter(AMethode, ANumero, AValeur);
    PoserIdentifiant(ANumero, ASource, AValeur);
  }
  void Effacer(const char* AMethode, std::span<const uint32_t> ANumeros, TypeSrcIdentifiant ASource) {
    Noter(AMethode, [&] {
      std::string numeros;
      for (uint32_t n : ANumeros) numeros += (numeros.empty() ? "" : ",") + std::to_string(n);
      return numeros;
    });
    EffacerIdentifiants(ANumeros, ASource);
  }
};

}  // namespace orv
