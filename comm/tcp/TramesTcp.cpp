/*
 * Builds the frames of the TCP link and cuts them back out of a reception buffer. On the way out,
 * a content header and the data pieces are joined, compressed except for network orders, and put
 * behind a frame header. On the way in, a loop extracts one frame at a time, checks its outer
 * header, decodes its content and hands the order on. The reception buffer is the shared state:
 * its position is saved before each attempt and restored while a frame is incomplete, so reading
 * resumes when more bytes come. Malformed input empties the buffer and ends in a format exception.
 */
#include "comm/tcp/TramesTcp.h"

#include <cstring>
#include <new>
#include <string>

#include "comm/channels/TramesCanal.h"
#include "comm/tcp/Chaines_Tcp.h"
#include "foundation/logging/TraceSimple.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "platform/rtl/Compression.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Stream.h"

namespace orv {

namespace {

constexpr StringView kMauvaisFormatPaquet = u"Mauvais format de paquet";
constexpr StringView kSignatureInconnue = u"Signature inconnue \"%x\"";
constexpr StringView kTailleErronee = u"Taille erronée !";
constexpr StringView kTailleOffusqueeIncorrecte = u"Taille offusquée incorrecte ";
constexpr StringView kVersionPlusRecente = u"Tentative de connexion depuis une version plus récente.";
constexpr StringView kVersionNonSupportee = u"Version %d non supportée";
// The trace keeps its own spelling.
constexpr StringView kTraceExceptionDecodage = u"Exception (%s) pendant le décodége de l'ordre";
constexpr StringView kExceptionDecodage = u"Exception (%s) pendant le décodage de l'ordre";
constexpr StringView kTailleErroneeOrdre = u"Taille erronée %d pour ordre %s";
constexpr StringView kFormatInvalideDemandeIdent = u"Format invalide pour ordre CM_DEMANDER_IDENT_CONNEXION";
constexpr StringView kContenuCompresseIncorrect = u"Contenu compressé incorrect";
constexpr StringView kContenuDecompresseTropGrand = u"Contenu décompressé trop volumineux";

// Copies bytes because the header fields sit at unaligned offsets such as 9 and 13. The argument's
// type sets the width written, so another type would spill over the next field or leave part of
// this one unset.
template <class T>
void Poser(uint8_t* ADestination, T AValeur) {
  std::memcpy(ADestination, &AValeur, sizeof AValeur);  // little-endian, as the machine
}

// The caller must have checked that sizeof(T) bytes are there.
template <class T>
T Prendre(const uint8_t* ASource) {
  T valeur;
  std::memcpy(&valeur, ASource, sizeof valeur);
  return valeur;
}

// The version goes into the lowest byte, which little-endian order puts first; DecoderContenu
// therefore finds it at contenu[0].
uint64_t Signature(uint8_t AVersion) { return kSignatureKerbNet | AVersion; }

// The 13 bytes before a frame's content.
void PoserEnTeteTrame(uint8_t* AOctets, uint8_t ADrapeau, int32_t ALongueur) {
  // Signature at 0 to 7, flag at 8, length at 9 to 12: LireTrame reads the fields back in this
  // order.
  Poser(AOctets, Signature(kVersionPaquetTcp));
  AOctets[8] = ADrapeau;
  Poser(AOctets + 9, ALongueur);
}

// The 21 bytes that open the content.
void PoserEnTeteContenu(uint8_t* AOctets, uint8_t ADrapeau, int32_t AOrdreId, TypeIdentConnexion AIdent,
                        uint32_t ATaille) {
  // Signature at 0, flag at 8, order at 9, connection ident at 13, data size at 17. That size
  // counts the data alone, before compression and without these headers.
  Poser(AOctets, Signature(kVersionPaquetTcp));
  AOctets[8] = ADrapeau;
  Poser(AOctets + 9, AOrdreId);
  Poser(AOctets + 13, AIdent);
  Poser(AOctets + 17, ATaille);
}

[[noreturn]] void ErreurLectureContenu() { throw EReadError(String(RS_ErreurLectureFlux)); }

String NomOrdre(int32_t AOrdreId) {
  switch (AOrdreId) {
    case CM_ENVOYER_HOST: return u"CM_ENVOYER_HOST";
    case CM_ENVOYER_IDENT_CONNEXION: return u"CM_ENVOYER_IDENT_CONNEXION";
    case CM_NOTIFDECONNEXIONCLIENTPASSERELLE: return u"CM_NOTIFDECONNEXIONCLIENTPASSERELLE";
    case CM_ENVOYER_OrdreReseau: return u"CM_ENVOYER_OrdreReseau";
    // Orders without a case, CM_DEMANDER_IDENT_CONNEXION among them, are shown by their number in
    // hexadecimal.
    default: return Format(u"0x%x", {AOrdreId});
  }
}

}  // namespace

// ---- Exceptions

EMauvaiseVersionPaquet::EMauvaiseVersionPaquet() : Exception(String(kMauvaisFormatPaquet)) {}

EMauvaisFormatEchangeDonneesException::EMauvaisFormatEchangeDonneesException(int32_t AIdentConnexion,
                                                                             bool AConnexionPrete, String ANomCanal,
                                                                             StringView ARaison)
    : Exception(Format(RS_FormatIncorrect_S, {ARaison})),
      FIdentConnexion(AIdentConnexion),
      FConnexionPrete(AConnexionPrete),
      FNomCanal(std::move(ANomCanal)) {}

// ---- Records of the orders

TBytes EcrireEnvoiIdentConnexion(const TypeEnvoiIdentConnexion& AEnvoi) {
  // Four 32-bit idents make exactly 16 bytes, the size the reader and VerifierDonneesOrdre insist
  // on.
  TBytes octets(16);
  Poser(octets.data(), AEnvoi.IdentLocal);
  Poser(octets.data() + 4, AEnvoi.IdentFinal);
  Poser(octets.data() + 8, AEnvoi.IdentSrvDonnees);
  Poser(octets.data() + 12, AEnvoi.IdentSrvAutre);
  return octets;
}

bool LireEnvoiIdentConnexion(std::span<const uint8_t> ADonnees, TypeEnvoiIdentConnexion& AEnvoi) {
  // Longer data are refused as well as shorter ones, and AEnvoi is then left as it was.
  if (ADonnees.size() != 16) return false;
  AEnvoi.IdentLocal = Prendre<uint32_t>(ADonnees.data());
  AEnvoi.IdentFinal = Prendre<uint32_t>(ADonnees.data() + 4);
  AEnvoi.IdentSrvDonnees = Prendre<uint32_t>(ADonnees.data() + 8);
  AEnvoi.IdentSrvAutre = Prendre<uint32_t>(ADonnees.data() + 12);
  return true;
}

TBytes EcrireDemandeIdentConnexion(const TypeParametresDemandeIdentConnexionAvecCanal& ADemande) {
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  // The reader takes the fields in this same order; the address goes as its raw memory bytes, so
  // both ends must lay the structure out alike.
  f.WriteLongWord(ADemande.IdentConnexionClient);
  f.WriteBuffer(&ADemande.AdresseIpClient, sizeof ADemande.AdresseIpClient);
  f.WriteString(ADemande.NomCanal);
  return flux.Bytes();
}

bool LireDemandeIdentConnexion(std::span<const uint8_t> ADonnees,
                               TypeParametresDemandeIdentConnexionAvecCanal& ADemande) {
  TBytesStream flux(TBytes(ADonnees.begin(), ADonnees.end()));
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  try {
    ADemande.IdentConnexionClient = f.ReadLongWord();
    f.ReadBuffer(&ADemande.AdresseIpClient, sizeof ADemande.AdresseIpClient);
    ADemande.NomCanal = f.ReadString();
  } catch (const Exception&) {
    // A field that cannot be read makes the record invalid rather than raising; ADemande may by
    // then be partly filled.
    return false;
  }
  // Bytes left over after the channel name also make the record invalid.
  return flux.Position() == flux.Size();
}

void EcrireEnteteOrdreReseau(const TypeEnteteOrdreReseau& AEntete, uint8_t* AOctets) {
  // Bytes 1 and 6 to 9 belong to no field; clearing the whole header keeps them from carrying
  // leftover memory. AOctets must have room for kTailleEnTeteOrdreReseau bytes.
  std::memset(AOctets, 0, kTailleEnTeteOrdreReseau);
  AOctets[0] = AEntete.Version;
  Poser(AOctets + 2, AEntete.IdentCanal);
  Poser(AOctets + 10, AEntete.Taille);
}

bool LireEnteteOrdreReseau(std::span<const uint8_t> ADonnees, TypeEnteteOrdreReseau& AEntete) {
  // Only the header's presence is checked here; comparing its Taille with the bytes that follow is
  // left to TraiterOrdre.
  if (ADonnees.size() < kTailleEnTeteOrdreReseau) return false;
  AEntete.Version = ADonnees[0];
  AEntete.IdentCanal = Prendre<int32_t>(ADonnees.data() + 2);
  AEntete.Taille = Prendre<uint32_t>(ADonnees.data() + 10);
  return true;
}

// ---- Writing

TBytes ConstruireTrameTcp(TypeIdentConnexion AIdentConnexion, int32_t AOrdreId, TListeMorceaux& ABuffer) {
  // Network orders travel uncompressed; the same flag is written in the frame header and in the
  // content header, and DecoderContenu checks the inner one against the order.
  const bool brut = AOrdreId == CM_ENVOYER_OrdreReseau;
  const uint8_t drapeau = brut ? kDrapeauContenuBrut : kDrapeauContenuZlib;
  size_t taille = 0;
  for (const TBytes& morceau : ABuffer) taille += morceau.size();
  // The raw content is built in place behind the frame's header; a compressed one on its own.
  const size_t avant = brut ? kTailleEnTeteTrameTcp : 0;
  TBytes contenu(avant + kTailleEnTeteContenuTcp + taille);
  PoserEnTeteContenu(contenu.data() + avant, drapeau, AOrdreId, AIdentConnexion, static_cast<uint32_t>(taille));
  uint8_t* p = contenu.data() + avant + kTailleEnTeteContenuTcp;
  // The pieces are written from last to first, so a list {data, header} comes out as header then
  // data. A caller adds its outermost header at the end of the list.
  for (auto morceau = ABuffer.rbegin(); morceau != ABuffer.rend(); ++morceau) {
    if (!morceau->empty()) std::memcpy(p, morceau->data(), morceau->size());
    p += morceau->size();
    // Swapping with an empty vector gives the memory back at once, which clear() would not do; the
    // pieces and the joined copy are thus not all held to the end. The caller's list comes back
    // empty.
    TBytes().swap(*morceau);
  }
  ABuffer.clear();
  if (brut) {
    // The length leaves out the frame header itself: 100 bytes of data make a buffer of 13 + 21 +
    // 100 = 134 bytes and a length of 121.
    PoserEnTeteTrame(contenu.data(), drapeau, static_cast<int32_t>(contenu.size() - avant));
    return contenu;
  }
  // The content header is compressed along with the data, so the order and the ident can be read
  // only after inflation; the frame's length is the compressed size.
  const TBytes compresse = CompresserZlib(contenu);
  TBytes trame(kTailleEnTeteTrameTcp + compresse.size());
  PoserEnTeteTrame(trame.data(), drapeau, static_cast<int32_t>(compresse.size()));
  std::memcpy(trame.data() + kTailleEnTeteTrameTcp, compresse.data(), compresse.size());
  return trame;
}

TBytes ConstruireTrameOrdreReseau(TypeIdentConnexion AIdentConnexion, std::span<const uint8_t> ABuffer) {
  TBytes entete(kTailleEnTeteOrdreReseau);
  // The ident is written here and again in the content header by ConstruireTrameTcp.
  const TypeEnteteOrdreReseau enTeteReseau{kVersionPaquetTcp, static_cast<int32_t>(AIdentConnexion),
                                           static_cast<uint32_t>(ABuffer.size())};
  EcrireEnteteOrdreReseau(enTeteReseau, entete.data());
  // The header travels first: it is the piece appended last.
  TListeMorceaux morceaux;
  morceaux.emplace_back(ABuffer.begin(), ABuffer.end());
  morceaux.push_back(std::move(entete));
  return ConstruireTrameTcp(AIdentConnexion, CM_ENVOYER_OrdreReseau, morceaux);
}

// ---- Reading

void TFormatTramesTcp::Tracer(StringView ATrace) {
  if (FTraceFormatEchanges) FTraceFormatEchanges->Tracer(ATrace, 1);
}

EMauvaisFormatEchangeDonneesException TFormatTramesTcp::CreerExceptionFormat(int32_t AIdentConnexion,
                                                                             StringView ARaison) {
  // Neither the connection's readiness nor its channel name is known at this level, hence false
  // and an empty name.
  return EMauvaisFormatEchangeDonneesException(AIdentConnexion, false, String(), ARaison);
}

// False means the frame was not taken, which LireTrame turns into the error about a more recent
// version.
bool TFormatTramesTcp::TraiterTrameSequenceur(TBytes&&) { return false; }

// The same limit whatever the connection. It bounds the length a frame announces and also the size
// its content may inflate to.
int32_t TFormatTramesTcp::TailleMaxTrame(int32_t) { return kTailleMaxTrameTcp; }

void TFormatTramesTcp::TransmettreOrdreReseau(const sockaddr_in&, TypeIdentConnexion, TBytes&&) {}

void TFormatTramesTcp::ErreurFormat(int32_t AIdentConnexion, StringView ARaison) {
  // Does not return, and the reading code counts on it: nothing after a call to it handles the
  // faulty frame.
  throw CreerExceptionFormat(AIdentConnexion, ARaison);
}

bool TFormatTramesTcp::ExtraireTrame(TBufferDynamique& ABuffer, int32_t AIdentSocket,
                                     TypeIdentConnexion& AIdentConnexion, int32_t& AOrdreId, TBytes& ADonnees) {
  try {
    return LireTrame(ABuffer, AIdentSocket, AIdentConnexion, AOrdreId, ADonnees);
  } catch (const EMauvaisFormatEchangeDonneesException&) {
    // Already in its final form, so it passes untouched; this handler must stay ahead of the
    // std::exception one, which would wrap the message a second time.
    throw;
  } catch (const std::bad_alloc&) {
    // Running out of memory says nothing about the peer's data, so it is not reported as a format
    // error.
    throw;
  } catch (const std::exception& e) {
    const String message = MessageDe(e);
    if (FTraceFormatEchanges) FTraceFormatEchanges->FormatterEtTracer(kTraceExceptionDecodage, {message}, 1);
    // The failure may have come midway through a frame, where the start of the next one is
    // unknown: the outputs are reset and the remaining bytes dropped before the error is raised.
    AIdentConnexion = 0;
    AOrdreId = 0;
    ADonnees.clear();
    ABuffer.Clear();
    ErreurFormat(AIdentSocket, Format(kExceptionDecodage, {message}));
  }
}

bool TFormatTramesTcp::LireTrame(TBufferDynamique& ABuffer, int32_t AIdentSocket, TypeIdentConnexion& AIdentConnexion,
                                 int32_t& AOrdreId, TBytes& ADonnees) {
  // Each return for want of bytes goes back to this point. With 10 bytes received, the signature
  // and the flag are read, the length is missing, and all 10 are put back for the next call.
  ABuffer.Sauver();
  uint64_t signature = 0;
  if (!ABuffer.Get(&signature, sizeof signature)) {
    ABuffer.Restaurer();
    return false;
  }
  if ((signature & kMasqueSignature) != kSignatureKerbNet) {
    // Without a known signature there is no length to skip by, so everything received is dropped.
    ABuffer.Clear();
    const String raison = Format(kSignatureInconnue, {signature});
    Tracer(raison);
    ErreurFormat(AIdentSocket, raison);
  }
  // The cast keeps the low byte, where Signature put the version.
  const uint8_t version = static_cast<uint8_t>(signature);
  if (version == kVersionPaquetTcp) {
    uint8_t drapeau = 0;
    int32_t longueur = 0;
    if (!ABuffer.Get(&drapeau, 1) || !ABuffer.Get(&longueur, sizeof longueur)) {
      ABuffer.Restaurer();
      return false;
    }
    // A frame always holds at least its content's header: an empty one would be waited for forever.
    // The length is held to the connection's step before any more byte is waited for.
    const int32_t tailleMax = TailleMaxTrame(AIdentSocket);
    // A plain exception is enough here: ExtraireTrame traces it, empties the buffer and raises it
    // again as a format error.
    if (longueur <= 0 || longueur > tailleMax) throw Exception(String(kTailleErronee));
    // The 13 header bytes are already consumed, so a length of 121 needs 121 more bytes, 134
    // received in all.
    if (ABuffer.Taille() < longueur) {
      ABuffer.Restaurer();
      return false;
    }
    // The frame is complete and will not be put back, so the saved position is given up before the
    // extraction.
    ABuffer.ReInitSauvegarde();
    // The received blocks are released as they are copied: a frame is held once, not twice.
    TBytes contenu = ABuffer.Extraire(longueur);
    return DecoderContenu(drapeau, std::move(contenu), tailleMax, AIdentConnexion, AOrdreId, ADonnees);
  }
  if (version == kVersionTrameSequenceur) {
    uint64_t mot = 0;
    if (!ABuffer.Get(&mot, sizeof mot)) {
      ABuffer.Restaurer();
      return false;
    }
    // The length travels multiplied by a constant, and multiplying back shows whether the division
    // was exact. With a multiplier of 10, say, 57 would give 5, then 50, and be refused. The
    // product cannot overflow, since it never exceeds mot.
    const uint64_t n = mot / kMultiplicateurLongueurTrame;
    // Held to the frame limit of the connection's step rather than to what an int32 holds.
    if (n * kMultiplicateurLongueurTrame != mot || n > static_cast<uint64_t>(TailleMaxTrame(AIdentSocket))) {
      ABuffer.Clear();
      const String raison = String(kTailleOffusqueeIncorrecte) + UTF8ToString(std::to_string(mot));
      Tracer(raison);
      ErreurFormat(AIdentSocket, raison);
    }
    if (ABuffer.Taille() < static_cast<int64_t>(n)) {
      ABuffer.Restaurer();
      return false;
    }
    ABuffer.ReInitSauvegarde();
    TBytes donnees = ABuffer.Extraire(static_cast<int64_t>(n));
    // Whatever followed belongs to a peer of another format: it goes too.
    ABuffer.Clear();
    // A frame that was taken still yields no order for the caller, hence the false that follows.
    if (!TraiterTrameSequenceur(std::move(donnees))) ErreurFormat(AIdentSocket, kVersionPlusRecente);
    return false;
  }
  // Reached for versions other than the two above; their layout is unknown, so the bytes cannot be
  // skipped frame by frame.
  ABuffer.Clear();
  const String raison = Format(kVersionNonSupportee, {version});
  Tracer(raison);
  ErreurFormat(AIdentSocket, raison);
}

bool TFormatTramesTcp::DecoderContenu(uint8_t ADrapeau, TBytes&& AContenu, int32_t ATailleMax,
                                      TypeIdentConnexion& AIdentConnexion, int32_t& AOrdreId, TBytes& ADonnees) {
  TBytes inflate;
  if (ADrapeau == kDrapeauContenuZlib) {
    // The inflated size is held to the same limit as the frame's length, otherwise a short
    // compressed frame could expand to any size.
    switch (DecompresserZlib(AContenu, static_cast<size_t>(ATailleMax), inflate)) {
      case TResultatZlib::Correct: break;
      case TResultatZlib::Corrompu: throw Exception(String(kContenuCompresseIncorrect));
      case TResultatZlib::TropGrand: throw Exception(String(kContenuDecompresseTropGrand));
    }
    // Frees the compressed bytes before the data are handled.
    TBytes().swap(AContenu);
  } else {
    // Any other outer flag means raw content at this stage; the inner flag is judged below.
    inflate = std::move(AContenu);
  }
  // Another name for inflate, not a copy: once the erase below has run, its size no longer counts
  // the header.
  const TBytes& contenu = inflate;
  if (contenu.size() < 8) ErreurLectureContenu();
  const uint8_t version = contenu[0];
  // The expected value is built with the content's own version byte, so this does not demand
  // kVersionPaquetTcp; that is asked below, and only with a nonzero flag. Since this comes before
  // the next size test, 10 bytes with a wrong signature give a version error, and with a right one
  // a read error.
  if (Prendre<uint64_t>(contenu.data()) != Signature(version)) throw EMauvaiseVersionPaquet();
  if (contenu.size() < 13) ErreurLectureContenu();
  const uint8_t drapeauInterne = contenu[8];
  const int32_t ordre = Prendre<int32_t>(contenu.data() + 9);
  bool aTraiter = true;
  // A zero flag is accepted with any order. Otherwise a network order must be marked raw, or the
  // result is false, and other orders must be marked zlib, or an exception is raised.
  if (drapeauInterne != 0) {
    if (version != kVersionPaquetTcp) throw EMauvaiseVersionPaquet();
    if (ordre == CM_ENVOYER_OrdreReseau)
      aTraiter = drapeauInterne == kDrapeauContenuBrut;
    else if (drapeauInterne != kDrapeauContenuZlib)
      throw EMauvaiseVersionPaquet();
  }
  if (contenu.size() < kTailleEnTeteContenuTcp) ErreurLectureContenu();
  const TypeIdentConnexion ident = Prendre<uint32_t>(contenu.data() + 13);
  const uint32_t taille = Prendre<uint32_t>(contenu.data() + 17);
  // The test on the header size comes first so that this subtraction cannot wrap: a content of 121
  // bytes allows at most 100 of data.
  if (taille > contenu.size() - kTailleEnTeteContenuTcp) ErreurLectureContenu();
  // The outputs are set only once every check has passed.
  AIdentConnexion = ident;
  AOrdreId = ordre;
  if (taille == contenu.size() - kTailleEnTeteContenuTcp) {
    // The data end the content: they move down in place rather than into a new buffer.
    inflate.erase(inflate.begin(), inflate.begin() + kTailleEnTeteContenuTcp);
    ADonnees = std::move(inflate);
  } else {
    // Bytes beyond the announced size are dropped: 90 announced out of 100 present gives 90.
    ADonnees.assign(contenu.begin() + kTailleEnTeteContenuTcp, contenu.begin() + kTailleEnTeteContenuTcp + taille);
  }
  return aTraiter;
}

void TFormatTramesTcp::TraiterBufferReception(TBufferDynamique& ABuffer, const sockaddr_in& AAdresse,
                                              int32_t AIdentSocket) {
  // One reception may hold several frames, handled in turn, and a partial last one stays in
  // ABuffer for the next call. The activity test runs again before each frame, so a stop requested
  // while an order is handled takes effect before the next one.
  while (EstActif()) {
    TypeIdentConnexion ident = 0;
    int32_t ordre = 0;
    TBytes donnees;
    if (!ExtraireTrame(ABuffer, AIdentSocket, ident, ordre, donnees)) break;
    if (!TraiterOrdre(AAdresse, AIdentSocket, ident, ordre, donnees)) break;
  }
}

bool TFormatTramesTcp::TraiterOrdre(const sockaddr_in& AAdresse, int32_t, TypeIdentConnexion AIdentConnexion,
                                    int32_t AOrdreId, TBytes& ADonnees) {
  // Errors raised here name the connection ident carried by the frame, not the socket's.
  const int32_t ident = static_cast<int32_t>(AIdentConnexion);
  // Accepted without any action, so the reading loop goes on to the next frame.
  if (AOrdreId == CM_ENVOYER_HOST) return true;
  if (AOrdreId != CM_ENVOYER_OrdreReseau) ErreurFormat(ident, Format(kMessageOrdreNonTrouve, {AOrdreId}));
  // The header's length is checked against the bytes that follow it, as well as the header itself;
  // its channel ident is not read (the frame's is the one that counts).
  TypeEnteteOrdreReseau entete;
  // The order of the two tests matters: the subtraction is evaluated only once the header is known
  // to fit, so it cannot wrap.
  if (!LireEnteteOrdreReseau(ADonnees, entete) || entete.Taille > ADonnees.size() - kTailleEnTeteOrdreReseau)
    ErreurFormat(ident, Format(kTailleErroneeOrdre, {static_cast<int32_t>(ADonnees.size()), NomOrdre(AOrdreId)}));
  const size_t n = entete.Taille;
  const size_t disponibles = ADonnees.size() - kTailleEnTeteOrdreReseau;
  TBytes octets;
  // When the data fill the rest exactly, the received buffer is reused and ADonnees is left moved
  // from; otherwise the announced bytes are copied and the surplus is ignored.
  if (n == disponibles) {
    ADonnees.erase(ADonnees.begin(), ADonnees.begin() + kTailleEnTeteOrdreReseau);
    octets = std::move(ADonnees);
  } else {
    octets.assign(ADonnees.begin() + kTailleEnTeteOrdreReseau, ADonnees.begin() + kTailleEnTeteOrdreReseau + n);
  }
  TransmettreOrdreReseau(AAdresse, AIdentConnexion, std::move(octets));
  return true;
}

void TFormatTramesTcp::VerifierDonneesOrdre(TypeIdentConnexion AIdentConnexion, int32_t AOrdreId,
                                           std::span<const uint8_t> ADonnees) {
  const int32_t ident = static_cast<int32_t>(AIdentConnexion);
  const size_t taille = ADonnees.size();
  bool correct = true;
  switch (AOrdreId) {
    // Both bounds are allowed sizes.
    case CM_ENVOYER_HOST: correct = taille >= kTailleMinHost && taille <= kTailleMaxHost; break;
    case CM_ENVOYER_IDENT_CONNEXION: correct = taille == 16; break;
    case CM_NOTIFDECONNEXIONCLIENTPASSERELLE: correct = taille == 4; break;
    case CM_DEMANDER_IDENT_CONNEXION: {
      TypeParametresDemandeIdentConnexionAvecCanal demande;
      // This record's length varies with its channel name, so it is checked by decoding it in
      // full; the decoded values are discarded.
      if (!LireDemandeIdentConnexion(ADonnees, demande)) ErreurFormat(ident, kFormatInvalideDemandeIdent);
      return;
    }
    // Other orders pass unchecked, network orders included: TraiterOrdre checks the length of
    // those against their own header.
    default: return;
  }
  if (!correct) ErreurFormat(ident, Format(kTailleErroneeOrdre, {static_cast<int32_t>(taille), NomOrdre(AOrdreId)}));
}

}  // namespace orv
