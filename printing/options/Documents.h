// The documents of a printout: one per name the printables give their pages (one per addressee or
// resource), plus one that holds every page; each keeps its pages sorted by number and the
// recipients of its letter. A target outputs either each named document or the single one.
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object/ClassInfo.h"
#include "platform/rtl/String.h"
#include "platform/vcl/Printers.h"
#include "users/login/AffranchissementMaileva.h"

namespace orv {

inline constexpr StringView RS_DocumentSansNom = u"DocumentSansNom";

// What the postal mail service needs of a letter's recipient.
struct TypeDestinataireMaileva {
  String Civ, Nom, Prenom, Civ2, Nom2, Prenom2, NomEntite;
  String AdresseLigne1, AdresseLigne2, AdresseLigne3, AdresseLigne4, CodePostal, Ville, Pays;
  bool Destinataire2AAfficherEnPremier = false;
  bool EnCouleur = false;
  bool AvecReduction = false;
  bool FormatPaysage = false;
  bool RectoVerso = false;
  bool PND = false;
  TypeAffranchissementMailevaKerbel Affranchissement{};
  uint32_t NombrePages = 0;
  String Email;
  bool AjusterAffranchissement = false;
  bool AjoutPageDeGarde = false;
};

// A recipient of a printed letter. Equal when every field but Destinataire and ChampsMaileva is;
// ordered by those same fields, so that a sorted list of recipients is the same on every run.
struct TypeDestinataireImpressionCourrier {
  int32_t GenreIndividu = 0;
  String Nom;
  uint32_t NumeroRessource = 0;
  String NomCible;
  String NomClasseCible;
  uint32_t NumeroEleveCible = 0;
  bool EnvoyerMail = false;
  uint32_t NumeroSupport = 0;
  bool PremierePagePaysage = false;
  const ClassInfo* ClassDestinataire = nullptr;
  const TObject* Destinataire = nullptr;  // borrowed
  TypeDestinataireMaileva ChampsMaileva;

  friend bool operator==(const TypeDestinataireImpressionCourrier& AA, const TypeDestinataireImpressionCourrier& AB);
  friend std::strong_ordering operator<=>(const TypeDestinataireImpressionCourrier& AA,
                                          const TypeDestinataireImpressionCourrier& AB);
};

class TDocument {
public:
  struct TPage {
    int32_t NumeroPage = 0;
    TPrinterOrientation Orientation = poPortrait;
    friend bool operator==(const TPage&, const TPage&) = default;
  };

  explicit TDocument(StringView ANom = u"") : FNom(ANom) {}

  const String& Nom() const { return FNom; }
  void SetNom(StringView ANom) { FNom = String(ANom); }
  bool AvecCadreAdresse() const { return FAvecCadreAdresse; }
  void SetAvecCadreAdresse(bool AValeur) { FAvecCadreAdresse = AValeur; }
  std::vector<TypeDestinataireImpressionCourrier>& Destinataires() { return FDestinataires; }
  const std::vector<TypeDestinataireImpressionCourrier>& Destinataires() const { return FDestinataires; }
  // Sorted by number.
  const std::vector<TPage>& Pages() const { return FPages; }

  // False, nothing changed, when the page is there already.
  bool AjouterPage(int32_t ANumeroPage, TPrinterOrientation AOrientation);
  bool ContientPage(int32_t ANumeroPage) const;
  void ViderPages() { FPages.clear(); }
  // The name made a file-name-safe ASCII text.
  String NomEnAscii() const;

private:
  String FNom;
  bool FAvecCadreAdresse = false;
  std::vector<TPage> FPages;
  std::vector<TypeDestinataireImpressionCourrier> FDestinataires;
};

class TListeDocuments {
public:
  int Count() const { return static_cast<int>(FListeDocuments.size()); }
  TDocument& Items(int ARang) { return *FListeDocuments.at(static_cast<size_t>(ARang)); }
  // nullptr outside 0 .. Count - 1.
  TDocument* GetValeur(int ARang) const;
  const TDocument& DocumentUnique() const { return FDocumentUnique; }
  int32_t NumeroPremierePage() const { return FNumeroPremierePage; }
  int32_t NumeroDernierePage() const { return FNumeroDernierePage; }

  // Files a page into the document of that name (trimmed; "DocumentSansNom" when empty), created
  // at the end when new, and into the single document. False, nothing changed, when a named
  // document holds the page already. The document takes the recipients and the address frame of
  // its last page.
  bool AjouterPage(StringView ANom, int32_t ANumeroPage, TPrinterOrientation AOrientation, bool AAvecCadreAdresse,
                   const std::vector<TypeDestinataireImpressionCourrier>& ADestinataires);
  int NombrePagesTotal() const;
  // The page count of the last document made; 0 when none.
  int NombrePagesDocumentCourant() const;
  void Clear();

private:
  std::vector<std::unique_ptr<TDocument>> FListeDocuments;
  TDocument FDocumentUnique;
  int32_t FNumeroPremierePage = 0;
  int32_t FNumeroDernierePage = 0;
};

}  // namespace orv
