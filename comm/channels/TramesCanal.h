// The framing of the byte-stream channels: each message goes behind a 16-byte header, the byte
// 0xA0, the letters "KerbNet", then the payload length times a fixed multiplier as a little-endian
// 64-bit integer. The communication sequencer frames what it writes and cuts what it reads back
// into messages through TTamponReception, which keeps the bytes of a channel between reads and
// grows with the bytes received, up to the size the header announces.
//
// The header comes from the peer: its signature, its length (an exact multiple, at most the cap
// TailleMaxTrameCanal) are checked before any room is made for the payload, and the room follows
// the bytes that actually arrive (a peer that announces a large frame and sends nothing more costs
// one read's room), so what a channel holds is bounded by what its peer sent.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/rtl/String.h"

namespace orv {

inline constexpr uint8_t kSignatureTrame[8] = {0xA0, 'K', 'e', 'r', 'b', 'N', 'e', 't'};
// The length word of a header is the payload length times this multiplier (a peer that frames
// otherwise is refused). The TCP link recognises frames of this format with the same constant.
inline constexpr uint64_t kMultiplicateurLongueurTrame = 0x7F2B349A;
inline constexpr size_t kTailleEnTeteTrame = 16;
// The size of a channel's first read, and the step in which the reads grow.
inline constexpr uint32_t kTailleLectureCanal = 16384;

// The largest payload a header may announce: the machine setting "TailleMaxTrameCanal" under
// HKEY_LOCAL_MACHINE "SOFTWARE\Kerbel\Systeme" (a DWORD), kTailleMaxTrameParDefaut when missing
// or zero.
inline constexpr StringView kValeurTailleMaxTrameCanal = u"TailleMaxTrameCanal";
inline constexpr uint32_t kTailleMaxTrameParDefaut = 0x1F400000;
uint32_t TailleMaxTrameCanal();

// Puts the header in front of ADonnees (the payload moves 16 bytes on).
void EncapsulerMessage(TBytes& ADonnees);
// The frame of ADonnees (header and payload), built in one allocation.
TBytes MessageEncapsule(const TBytes& ADonnees);

// The bytes received on one channel and not yet handed over, followed by room for the next read.
class TTamponReception {
public:
  TTamponReception() = default;
  // Starts with the given bytes as the kept ones.
  explicit TTamponReception(TBytes&& AOctets);
  TTamponReception(TTamponReception&&) = default;
  TTamponReception& operator=(TTamponReception&&) = default;

  // Makes room for ATaille bytes after the kept ones and gives its address; the kept bytes stay
  // where they are unless the room cannot follow them.
  uint8_t* PreparerLecture(size_t ATaille);
  // ANbOctets of the room prepared last were filled (at most its size).
  void ValiderLecture(size_t ANbOctets);
  // Appends bytes to the kept ones.
  void Ajouter(TBytes&& AOctets);

  size_t Taille() const { return FFin - FDebut; }
  bool EstVide() const { return FFin == FDebut; }
  const uint8_t* Donnees() const { return FOctets.data() + FDebut; }
  // The room a read can fill without the buffer growing.
  size_t Libre() const { return FOctets.size() - Taille(); }
  // Drops ANombre bytes from the front.
  void Consommer(size_t ANombre);
  // Hands every kept byte over and empties the buffer.
  TBytes PrendreTout();
  // Hands over the ANombre bytes that follow the first ASauter ones, and drops both from the front.
  // When they end the kept bytes and make at least a read step, the buffer itself is handed over
  // (no new copy of a large frame); smaller ones are copied and the buffer is kept for the next read.
  TBytes Prendre(size_t ASauter, size_t ANombre);

private:
  TBytes FOctets;  // its size is the capacity: it grows and is zero-filled once per growth
  size_t FDebut = 0;
  size_t FFin = 0;
};

// Takes the first whole message out of ADonnees. False when there is none yet: AIncorrect is then
// set when the header is refused (signature, length not an exact multiple or above ATailleMax),
// otherwise ATaille becomes the size of the next read when the header is complete: the bytes still
// missing, rounded up to a multiple of kTailleLectureCanal, but no more than the room left (in whole
// steps) or, when less than a step is left, than the bytes already kept (rounded up likewise, one
// step at least): the room grows only once filled, and then at most doubles. 16 bytes or fewer are
// never enough, even for a frame with an empty payload. After a message ATaille is
// kTailleLectureCanal.
bool ExtraireMessage(TTamponReception& ADonnees, uint32_t& ATaille, TBytes& AMessage, bool& AIncorrect,
                     uint32_t ATailleMax);

}  // namespace orv
