// The postal mail target: each document of a report (one per addressee) becomes a letter for the
// postal mail service, its pages a PDF in Base64 and its description an "ObjMaileva" XML object.
// Before anything goes, it checks that printing is archived and the addresses complete, refuses
// addressees outside the French postage zones and asks the user to confirm what will be billed.
// The service itself (letter identifiers, transport, refusals kept, letters already sent) is a
// subclass's: nothing here talks to it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/object/Interface.h"
#include "foundation/serialisation/Progression.h"
#include "printing/cibles/CibleRapportPDF.h"
#include "users/login/AffranchissementMaileva.h"

namespace orv {

// Why a letter is not sent.
using TypeRefusEnvoiVersMaileva = int32_t;
inline constexpr TypeRefusEnvoiVersMaileva kRefusAucun = 100;
inline constexpr TypeRefusEnvoiVersMaileva kRefusPaysHorsAffranchissement = 101;

// A target whose letters go later, once the archived documents are known.
class ICibleAvecEnvoiDiffere : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{EC70A67B-A4C2-44F3-AD1E-E60D2E8C335C}");
  // At the end of the archives' generation.
  virtual void TerminerArchivage(const Ref<IProgression>& AProgression) = 0;
  // The letters of the documents (key: the archived document's number).
  virtual void EnvoyerDiffere(StringView AUtilisateur, const std::map<uint32_t, const TDocument*>& ADocuments) = 0;
};

class TCibleRapportMailEva : public TCibleRapportPDF, public ICibleAvecEnvoiDiffere {
  ORV_CLASSE(TCibleRapportMailEva, TCibleRapportPDF, ICibleAvecEnvoiDiffere)
public:
  explicit TCibleRapportMailEva(TRapport& ARapport);
  ~TCibleRapportMailEva() override;

  bool EnCouleur = false;
  bool RectoVerso = false;
  bool PND = false;
  TypeAffranchissementMailevaKerbel Affranchissement{};
  bool AjusterAffranchissement = false;

  // The letters' own PDF settings.
  TOptionsCiblePDF& GetOptionsPDF() override { return *FOptionsPDF; }
  const std::vector<TypeDestinataireImpressionCourrier>& DestinatairesAEnvoyer() const {
    return FDestinatairesAEnvoyer;
  }
  const std::vector<TypeDestinataireImpressionCourrier>& Refus(TypeRefusEnvoiVersMaileva ARaison) const;
  // The Base64 PDF of a recipient's letter; nullptr when none.
  const String* PDFLettre(const TypeDestinataireImpressionCourrier& ADestinataire) const;

  // Checks, makes the letters and asks for confirmation; then Envoyer. False when nothing goes.
  bool Lancer() override;
  void EnvoyerDiffere(StringView AUtilisateur, const std::map<uint32_t, const TDocument*>& ADocuments) override;

  // The countries the postage covers (any case, with or without accents); an empty one too.
  static bool PaysAccepte(StringView APays);
  // The "ObjMaileva" object of a letter, in UTF-8 with its declaration.
  static TBytes EcrireObjMaileva(StringView AIdPli, int32_t AIdLettre, StringView ANomLettre, TDateTime AEnvoi,
                                 StringView AUtilisateur, const TypeDestinataireMaileva& AChamps,
                                 StringView APDFBase64);
  // The refusals as the confirmation lists them (HTML); empty without refusal.
  String TexteRefus() const;

protected:
  virtual void GetIdentifiantPli(String& AIdPli, uint32_t ACle, const TypeDestinataireMaileva& AChamps) = 0;
  virtual void EnregistrerRefus(StringView AIdPli, TypeRefusEnvoiVersMaileva ARaison) = 0;
  virtual void EnvoyerObjets(const std::map<String, TBytes>& AObjets) = 0;
  virtual bool Envoyer() = 0;
  virtual int32_t GetIdLettre(uint32_t ACle) = 0;
  virtual void GetNomLettre(String& ANom, uint32_t ACle) = 0;
  // Whether the service may be used now (its own checks).
  virtual bool PeutEnvoyer() = 0;
  virtual void GetDestinatairesDejaEnvoyes(std::vector<TypeDestinataireImpressionCourrier>& ADestinataires) = 0;
  virtual bool SansMessage() { return false; }
  std::unique_ptr<TOptionsCible> CreerOptions() override { return std::make_unique<TOptionsCibleMaileva>(); }

private:
  bool PreparerLettres(bool& APasArchive, int& APagesRefusees);
  String TexteConfirmation(int APagesRefusees);
  void Oublier();

  std::vector<TypeDestinataireImpressionCourrier> FDestinatairesAEnvoyer;
  std::map<TypeRefusEnvoiVersMaileva, std::vector<TypeDestinataireImpressionCourrier>> FRefus;
  std::unique_ptr<TOptionsCiblePDF> FOptionsPDF;
  std::vector<std::pair<TypeDestinataireImpressionCourrier, String>> FPDFs;
};

}  // namespace orv
