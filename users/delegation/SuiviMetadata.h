// The follow-up of an identity provider's metadata file, shared by the parameter sets that learn
// their provider from published metadata (SAML, WS-Federation). The file is downloaded and kept up
// to date by a download manager that a server host supplies; the follow-up declares the set's file
// with it, points it at the metadata URL, listens to its notifications and asks the set to re-read
// the file when it changed. The console supplies no manager: its sets read nothing.
//
// Also here: what a host supplies around it (the manager, the folder of metadata files, the
// service URLs published in the service-provider metadata), the status of the contact with the
// provider and the claims a provider offers.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/object/TypeInfo.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/String.h"

namespace orv {

// scs_Inconnu: no file and no URL; scs_Contacte: metadata read; scs_EnCours: a download was asked
// for; scs_Erreur: no file, or the file failed to be read.
ORV_ENUMERATION(TypeStatutContactServeur, uint8_t, scs_Inconnu, scs_Contacte, scs_EnCours, scs_Erreur);

// A claim offered by a provider: its URI and its human-readable description.
struct TypeClaim {
  String Uri;
  String Description;
  bool operator==(const TypeClaim&) const = default;
};

// Told by the download manager of its downloads.
class INotifMiseAJourFichier : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{FE93ADA2-1F1E-46CA-98CA-A75B75B2288E}");
  // A download of the file kept for AGuid ended; AAMettreAJour: its content changed.
  virtual void SurReponse(const Guid& AGuid, bool AAMettreAJour) = 0;
  virtual void SurErreur(const Guid& AGuid, StringView AMessage) = 0;
};

// The host's download manager: keeps one local file per GUID up to date from its URLs.
class IGestionnaireMiseAjourFichiers : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{D7C36D75-6800-43FD-9EB3-F3AAF3F313AC}");
  // Declares the file kept for AGuid (its name, in AFolder). The two values and the two flags are
  // the manager's to interpret; the sets give 0, 0, false, true.
  virtual void RecenserFichier(const Guid& AGuid, StringView ANomFichier, StringView ADossier, int32_t AValeur1,
                               int32_t AValeur2, bool AOption1, bool AOption2) = 0;
  virtual void OublierFichier(const Guid& AGuid) = 0;
  virtual void AffecterUrl(const Guid& AGuid, StringView AUrl) = 0;
  // No URL at all when AUrls is empty.
  virtual void AffecterUrls(const Guid& AGuid, const std::vector<String>& AUrls) = 0;
  // The full name of the local file; empty while there is none.
  virtual String GetNomFichierLocal(const Guid& AGuid) = 0;
  virtual void DemanderMiseAJour(const Guid& AGuid) = 0;
  virtual void Abonner(const Ref<INotifMiseAJourFichier>& AAbonne) = 0;
  virtual void Desabonner(const Ref<INotifMiseAJourFichier>& AAbonne) = 0;
};

// The folder where the host keeps metadata files.
class IFournisseurRepertoireMetadata : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{196D88ED-A465-4FC5-BF52-3927CD4FD053}");
  virtual String GetRepertoire() = 0;
};

// The service URLs a host publishes besides its main one.
class IFournisseurUrlsSupplementaires : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{052CB6AF-4BB9-4080-8BEF-A2C20E514AF3}");
  virtual std::vector<String> GetUrls() = 0;
};

// The main service URL of a host, attached by the host to a parameter set as an extension.
class IUrlServicePrincipale : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{2D240A38-8671-4D33-A324-E8D0AA15BFE6}");
  virtual String GetUrl() = 0;
};

// What a follow-up asks of the parameter set it serves.
class TCibleSuiviMetadata {
public:
  // The set's Id: the GUID of its file with the manager.
  virtual Guid IdFichierMetadata() = 0;
  // Reads the local file again (the follow-up's file name and URL) into the set.
  virtual void InterpreterMetadata() = 0;

protected:
  ~TCibleSuiviMetadata() = default;
};

class TSuiviFichierMetadata;

// The subscriber of one set with the download manager. It lives as long as the manager keeps it;
// once its follow-up is gone, a notification does nothing.
class TAbonneNotificationsMiseAJour : public TObjetInterfacable, public INotifMiseAJourFichier {
  ORV_CLASSE(TAbonneNotificationsMiseAJour, TObjetInterfacable, INotifMiseAJourFichier)
public:
  explicit TAbonneNotificationsMiseAJour(TSuiviFichierMetadata* ASuivi);
  void SurReponse(const Guid& AGuid, bool AAMettreAJour) override;
  // No effect: reporting download errors is the manager's.
  void SurErreur(const Guid& AGuid, StringView AMessage) override;
  void Detacher() { FSuivi = nullptr; }

private:
  TSuiviFichierMetadata* FSuivi;
};

// The follow-up of one set's metadata file. Owned by the set; used from the GUI thread, as the set.
class TSuiviFichierMetadata {
public:
  explicit TSuiviFichierMetadata(TCibleSuiviMetadata& ACible);
  // Unsubscribes from the manager.
  ~TSuiviFichierMetadata();
  TSuiviFichierMetadata(const TSuiviFichierMetadata&) = delete;
  TSuiviFichierMetadata& operator=(const TSuiviFichierMetadata&) = delete;

  // Takes the host's collaborators (each may be nil) and subscribes to the manager.
  void Attacher(Ref<IFournisseurRepertoireMetadata> ARepertoire, Ref<IGestionnaireMiseAjourFichiers> AGestionnaire,
                Ref<IFournisseurUrlsSupplementaires> AUrls);
  // With a folder provider, a manager and a non-null Id, declares the file named by AFormatNom (one
  // "%s" for the Id in braces) in the provider's folder.
  void RecenserFichier(const Guid& AId, StringView AFormatNom);

  // A download ended: for the set's Id, the local file is taken from the manager and re-read when
  // there was none before or when it changed; otherwise the provider counts as contacted.
  void SurReponse(const Guid& AGuid, bool AAMettreAJour);
  // A new metadata URL: the manager is pointed at it and asked for a download (status "in
  // progress"); an empty URL forgets the local file and re-reads (status unknown).
  void SetUrlMetadataServeur(StringView AUrl);
  // After a copy took the settings of another set: the other's URL, no local file until the
  // manager gives one; then the set is re-read.
  void ReprendreUrl(StringView AUrl);
  // After a reading of the settings: the manager is pointed at the URL read and the local file it
  // already has, if any, is re-read.
  void ApresLecture(StringView AUrl);

  const String& UrlMetadataServeur() const { return FUrlMetadataServeur; }
  const String& NomFichierLocal() const { return FNomFichierLocal; }
  TypeStatutContactServeur Statut() const { return FStatut; }
  void SetStatut(TypeStatutContactServeur AStatut) { FStatut = AStatut; }
  // The URL as read from a stored or serialised form, without asking anything of the manager.
  void DefinirUrl(StringView AUrl) { FUrlMetadataServeur = String(AUrl); }

  const Ref<IGestionnaireMiseAjourFichiers>& Gestionnaire() const { return FGestionnaire; }
  const Ref<IFournisseurRepertoireMetadata>& Repertoire() const { return FRepertoire; }
  const Ref<IFournisseurUrlsSupplementaires>& UrlsSupplementaires() const { return FUrls; }

private:
  void Desabonner();

  TCibleSuiviMetadata& FCible;
  String FNomFichierLocal;
  String FUrlMetadataServeur;
  TypeStatutContactServeur FStatut = scs_Inconnu;
  Ref<IGestionnaireMiseAjourFichiers> FGestionnaire;
  Ref<IFournisseurRepertoireMetadata> FRepertoire;
  Ref<TAbonneNotificationsMiseAJour> FAbonne;
  Ref<IFournisseurUrlsSupplementaires> FUrls;
};

}  // namespace orv
