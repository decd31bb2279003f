// The message blocks of a channel: how the intermediary of one channel turns each message of an
// interlocutor into an enciphered block, groups blocks into frames, and reads them back. Also the
// frames of the legacy protocol 3 (one message per frame) and the two keys of a channel.
//
// Frame (protocol 17), little-endian: version word, N, then N times a length L and L bytes of block.
// Block: the Autorisations word W in clear, then the ciphertext of the clear text: W again,
// IdSource, IdCible, IdEchange, P, then the P bytes of payload. W with 0x400: the clear text is
// one zlib stream before it is enciphered; W with 0x100: key 2, else key 1.
//
// Key 2 is the built-in key both ends share: its bytes are a machine setting with a fixed default,
// kept masked in memory and revealed only to build the cipher. That masking is obfuscation, not
// protection: anyone holding the program or the setting reads the messages enciphered with key 2.
//
// The readers take bytes from a peer: every count and length is checked against the bytes there
// are before anything is copied or allocated, inflating is bounded, and every failure raises
// "Les données reçues ont un format incorrect" (or the cipher's own failure).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/rtl/Guid.h"
#include "platform/rtl/String.h"
#include "system/crypto/Chiffreur.h"

namespace orv {

inline constexpr int32_t kVersionProtocoleBlocs = 17;
inline constexpr int32_t kVersionProtocoleHerite = 3;
inline constexpr size_t kTailleEnTeteTrameBlocs = 8;
inline constexpr size_t kTailleEnTeteClairBloc = 44;
inline constexpr size_t kTailleEnTeteTrameHeritee = 36;

// The fixed GUIDs of the legacy protocol: the one of every legacy frame header, the prefix of a
// legacy request payload.
inline constexpr Guid kGuidTrameHeritee = Guid::Litteral("{7ADC2E09-730C-4963-8A5E-92A1C1D75FB8}");
inline constexpr Guid kGuidRequeteHeritee = Guid::Litteral("{1776CAEA-EAFE-41E1-B08C-067413C03608}");

// The machine settings (under HKEY_LOCAL_MACHINE "SOFTWARE\Kerbel\Systeme"): the 32 bytes of key 2
// (binary; the default when missing or of another length) and the most bytes one block may
// inflate to (a DWORD; the default when missing or zero).
inline constexpr StringView kValeurCle2Canaux = u"CleIntegreeCanaux";
inline constexpr StringView kValeurTailleMaxDecompressionBloc = u"TailleMaxDecompressionBloc";
inline constexpr uint32_t kTailleMaxDecompressionBlocParDefaut = 0x1F400000;
inline constexpr size_t kTailleCle2Canaux = 32;
// Key 2's bytes, masked (OffusquerOctets).
TBytes Cle2CanauxOffusquee();
uint32_t TailleMaxDecompressionBloc();

// The two keys of a channel and the enciphering of one clear text with a word W.
class TClesCanal {
public:
  // Builds key 2 from the setting (revealed only for the moment the cipher is made).
  explicit TClesCanal(size_t ATailleMaxDecompression = TailleMaxDecompressionBloc());

  // Key 1 from key material; empty material clears it.
  void DefinirCle1(const TBytes& AMateriel);
  bool Cle1Definie() const { return static_cast<bool>(FCle1); }

  // Compressed first with 0x400; key 2 with 0x100, else key 1 ("Clé de chiffrement non définie."
  // when it is not set).
  TBytes Chiffrer(uint32_t AAutorisations, const uint8_t* AClair, size_t ATaille) const;
  // Key 2 with 0x100, else key 1 ("Clé de chiffrement non définie." when it is not set); then
  // inflated with 0x400, at most the bound (the format text beyond it or for a broken stream).
  TBytes Dechiffrer(uint32_t AAutorisations, const uint8_t* AChiffre, size_t ATaille) const;

private:
  size_t FTailleMaxDecompression;
  Ref<IChiffreur> FCle1;
  Ref<IChiffreur> FCle2;
};

// One message as a block carries it.
struct TypeMessageBloc {
  uint32_t Autorisations = 0;
  Guid IdSource;
  Guid IdCible;
  int32_t IdEchange = 0;
  TBytes Donnees;
};

// The block of a message: W in clear, then the ciphertext of the 44-byte header and the payload.
TBytes ConstruireBloc(const TClesCanal& ACles, uint32_t AAutorisations, const Guid& AIdSource, const Guid& AIdCible,
                      int32_t AIdEchange, const TBytes& ADonnees);
// Reads one block (checked: longer than 4 bytes, at least 44 clear bytes that begin with W and
// announce exactly the payload that follows).
TypeMessageBloc LireBloc(const TClesCanal& ACles, std::span<const uint8_t> ABloc);

// A protocol-17 frame of the blocks, with the version word given (the channel's).
TBytes ConstruireTrameBlocs(int32_t AVersion, const std::vector<TBytes>& ABlocs);
// The frame of a single block.
TBytes ConstruireTrameBloc(int32_t AVersion, const TBytes& ABloc);
// The blocks of a frame whose version word has been checked, in order, as views into it: the
// counts and lengths must account for every byte. An 8-byte frame with N = 0 holds none.
std::vector<std::span<const uint8_t>> DecouperTrameBlocs(std::span<const uint8_t> ATrame);

// A legacy frame: the 36-byte header, then the ciphertext (enciphered with W).
TBytes ConstruireTrameHeritee(const TClesCanal& ACles, uint32_t AAutorisations, int32_t AIdEchange, bool AReponse,
                              const TBytes& ALegacy);
struct TypeTrameHeritee {
  uint32_t Autorisations = 0;  // as written (without the 0x100 reading adds)
  int32_t IdEchange = 0;
  bool Reponse = false;
  TBytes Clair;  // deciphered with key 2
};
// Reads a legacy frame whose version word has been checked: at least 36 bytes and exactly C + 36.
TypeTrameHeritee LireTrameHeritee(const TClesCanal& ACles, std::span<const uint8_t> ATrame);

// The legacy payloads: a request gets the fixed 16-byte prefix; a response (Statut, L, data, at
// least 5 bytes) becomes L, Statut, 3 filler bytes, data; and back.
TBytes VersRequeteHeritee(const TBytes& ADonnees);
TBytes DepuisRequeteHeritee(const TBytes& ALegacy);
TBytes VersReponseHeritee(const TBytes& ADonnees);
TBytes DepuisReponseHeritee(const TBytes& ALegacy);

// Raises "Les données reçues ont un format incorrect".
[[noreturn]] void ErreurFormatDonneesRecues();

}  // namespace orv
