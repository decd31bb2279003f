#include "foundation/text/Type_InformationsArchiveStream.h"

#include <sys/stat.h>

#include <ctime>

#include "platform/rtl/FileStream.h"

namespace orv {

void TypeInformationsArchiveStream::SetBaseDirectory(StringView aBaseDirectory) {
  AvecBaseDirectory = true;
  BaseDirectory = String(aBaseDirectory);
}

void TypeInformationsArchiveStream::SetDerniereModificationForFileStream(THandleStream& aFileStream) {
  AvecDerniereModification = true;
  struct stat etat {};
  DerniereModification = fstat(aFileStream.Handle(), &etat) == 0 ? DateHeureDos(etat.st_mtime) : -1;
}

int32_t DateHeureDos(int64_t aSecondesUnix) {
  const time_t t = static_cast<time_t>(aSecondesUnix);
  struct tm local {};
  if (!localtime_r(&t, &local)) return -1;
  const int annee = local.tm_year + 1900;
  if (annee < 1980 || annee > 2107) return -1;
  const uint32_t date = static_cast<uint32_t>((annee - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  const uint32_t heure = static_cast<uint32_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  return static_cast<int32_t>(date << 16 | heure);
}

}  // namespace orv
