// What this folder uses of the database engine, which comes later and builds
// on it: the client-server tables whose articles the batch results designate
// by their persistent identifiers, the data sets that hold them, and the net
// base whose modification commands are replayed on notification. The engine's
// classes implement these interfaces; the objects are owned by their base and
// only borrowed here.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/ClassInfo.h"
#include "foundation/serialisation/ExceptionSerialisable.h"

namespace orv {

class IGestionnaireInvocateursMultiples;  // ServicesCommunication.h

// The persistence of a data set of a base.
class IPersistanceXi : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{138BD8AB-C48E-4CFB-A310-A11BED962A40}");
  // Apply and record a change of the table's articles (as the delegate of a client-server table);
  // raise when it fails, the table unchanged. Creer gives the article its Ident, adds it, copies
  // it back into AArticle and returns its number.
  virtual uint32_t Creer(void* AArticle) = 0;
  virtual void Modifier(uint32_t ANumero, const void* AContenu) = 0;
  virtual void Supprimer(const std::vector<uint32_t>& ANumeros) = 0;
  // The data set's name, by which the serialisation context of a base finds it.
  virtual String GetNom() = 0;
};

// A client-server table: in-memory articles numbered locally, each with a
// persistent identifier (its Ident, a Cardinal) that is the same in every
// copy of the base. Article numbers and Idents are never 0; 0 stands for none.
class IXiClientServeur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{A2413BD6-3364-4962-806E-9F975AB2BE78}");
  // The data set that holds the table.
  virtual Ref<IPersistanceXi> GetDelegueModifications() = 0;
  // Nil: the table applies its changes itself.
  virtual void SetDelegueModifications(Ref<IPersistanceXi> ADelegue) = 0;

  // The table operations the results use.
  virtual bool ArticleExiste(uint32_t ANumero) = 0;
  // 0 when no article has that number.
  virtual uint32_t IdentDeNumero(uint32_t ANumero) = 0;
  // 0 gives 0; an absent article raises the engine's EExceptionArticleInexistant.
  virtual uint32_t IdentDeNumeroOuErreur(uint32_t ANumero) = 0;
  // 0 when no article has that Ident.
  virtual uint32_t NumeroDIdent(uint32_t AIdent) = 0;
  // 0 gives 0; an unknown Ident raises the engine's EExceptionArticleInexistant.
  virtual uint32_t NumeroDIdentOuErreur(uint32_t AIdent) = 0;
};

// A data set of a base holding one table: what the serialisation context of
// a base answers for a data-set name.
class INetXi : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{DF4EF8D5-5E12-4C9F-824D-DE3D8D1B2524}");
  virtual IXiClientServeur* GetTableXi() = 0;
};

// Replays the serialised modification commands of a base into its tables
// (queued while updates are locked or earlier commands are still being
// worked on).
class ILectureEcritureCommandesModifications : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{2E8E9AC0-EB43-47C3-9933-79A1C92A6ED0}");
  // AEstEmetteur: the commands are the echo of a change made by this client.
  virtual void LireCommandes(const TBytes& AFluxCommandes, IGestionnaireInvocateursMultiples* AGestionnaireEvenement,
                             bool AEstEmetteur) = 0;
};

// The identifier of the proxies through which this client changes a base.
class ISourceIdProxies : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5C3BFAE0-9871-42D3-9237-BDA56B61AA21}");
  virtual Guid GetIdProxies() = 0;
};

// The in-memory base of a net base.
class IBaseXi : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{DD59082E-33AF-4C98-A135-157EF4B6F9A4}");
  // Registers an object under a class in the base's object-per-class
  // dictionary; with ATenirObjet the base frees it with itself.
  virtual void EnregistrerObjet(const ClassInfo* AClasse, TObject* AObjet, bool ATenirObjet) = 0;
  virtual IGestionnaireInvocateursMultiples* GetGestionnaireInvocateursMultiples() = 0;
};

// A base loaded by a client or a server.
class INetBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{276525C9-C18C-40A2-99E0-14E40850CC54}");
  // Nil when the base replays no modification commands.
  virtual ILectureEcritureCommandesModifications* GetLectureEcritureCommandes() = 0;
  virtual IBaseXi* GetBaseXi() = 0;
  // Nil when the base has none.
  virtual ISourceIdProxies* GetSourceIdProxies() = 0;
};

// Supported by the exceptions after which the communication must stop (the server or the client
// must stop): no operation of its own. Such an exception is never turned into an error response:
// it goes on to the intermediary that delivered the request, which closes its channel.
class IArretCommunicationNecessaire : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{D94A4526-20A9-4D15-88D8-42D886C00064}");
};

// Whether AException supports IArretCommunicationNecessaire (only serialisable exceptions carry
// interfaces).
inline bool ExigeArretCommunication(const std::exception& AException) {
  auto* serialisable = dynamic_cast<const EExceptionSerialisable*>(&AException);
  if (!serialisable) return false;
  void* marqueur = nullptr;
  return const_cast<EExceptionSerialisable*>(serialisable)
                 ->QueryInterface(IArretCommunicationNecessaire::IID, &marqueur) == S_OK &&
         marqueur != nullptr;
}

}  // namespace orv
