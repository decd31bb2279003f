#!/usr/bin/env bash
# The platform is the only door to third-party libraries and to the system: outside platform/, no
# source includes the headers of the libraries it wraps (ICU, libxml2, PCRE2, zlib, OpenSSL,
# libcurl, libsystemd, libpng, libjpeg, giflib, libtiff, libidn2, libcups, libqpdf, Hunspell, Qt) nor those of the system calls (<sys/...>, <unistd.h>, <fcntl.h>...).
# Lists every include that breaks the rule and fails when there is one.
#
# Allowed outside platform/:
# - bench/ includes anything: its anchors are the raw libraries our code is measured against.
# - test and fuzz folders include the system's headers (their peers are real processes and
#   sockets, and they check the platform's answers against the system itself); a library only
#   where a test truly needs it and the platform's wrapper cannot serve: such files are listed
#   below, with the library.
# Qt is also kept out of the build files above the platform: no target of ui/ or of a later folder
# links a Qt target itself (it reaches Qt through platform/vcl, whose Qt is private).
set -euo pipefail
cd "$(dirname "$0")/.."

BIBLIOTHEQUES='unicode/|libxml/|xmlsec/|pcre2(posix)?\.h|zlib\.h|zconf\.h|openssl/|curl/|systemd/|png\.h|jpeglib\.h|gif_lib\.h|tiffio\.h|tiff\.h|idn2\.h|cups/|qpdf/|hunspell\.hxx?|hunvisapi\.h|Q[A-Za-z]'
SYSTEME='sys/|unistd\.h|fcntl\.h|dlfcn\.h|dirent\.h|pthread\.h|spawn\.h|pwd\.h|grp\.h|poll\.h|syslog\.h'
SYSTEME+='|termios\.h|netdb\.h|netinet/|arpa/|linux/|semaphore\.h|mqueue\.h'

# "<test file>:<header prefix>" pairs of test files allowed a library (none today).
EXCEPTIONS_TESTS=()

exception_test() {
  local paire
  for paire in "${EXCEPTIONS_TESTS[@]}"; do
    [[ "$1" == "${paire%%:*}" && "$2" == "${paire#*:}"* ]] && return 0
  done
  return 1
}

motif="^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($BIBLIOTHEQUES|$SYSTEME)"
# Each hit is taken apart in the shell, not by a command a hit: the tests include system headers often.
motif_entete='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]*)[>"]'
fautes=0
while IFS= read -r trouve; do
  fichier=${trouve%%:*}
  reste=${trouve#*:}
  ligne=${reste%%:*}
  [[ ${reste#*:} =~ $motif_entete ]] && entete=${BASH_REMATCH[1]} || entete=${reste#*:}
  case "$fichier" in
    platform/* | bench/*) continue ;;
  esac
  if [[ "/$fichier" == */tests/* || "/$fichier" == */fuzz/* ]]; then
    [[ $entete =~ ^($SYSTEME) ]] && continue
    exception_test "$fichier" "$entete" && continue
  fi
  if [[ $entete =~ ^($SYSTEME) ]]; then
    raison="system call header: go through platform/"
  else
    raison="library header: go through the platform's wrapper"
  fi
  echo "$fichier:$ligne: <$entete> ($raison)"
  fautes=$((fautes + 1))
done < <(git ls-files -z --cached --others --exclude-standard -- \
           '*.h' '*.hpp' '*.cpp' '*.cc' '*.c' '*.h.in' '*.cpp.in' |
         xargs -0 -r grep -nE "$motif" -- 2>/dev/null || true)

while IFS= read -r trouve; do
  echo "${trouve%%:*}:$(cut -d: -f2 <<<"$trouve"): links Qt directly (go through platform/vcl)"
  fautes=$((fautes + 1))
done < <(git ls-files -z --cached --others --exclude-standard -- '*CMakeLists.txt' '*.cmake' |
         xargs -0 -r grep -nE 'Qt6::' -- 2>/dev/null | grep -vE '^(platform|bench)/' || true)

if [[ $fautes -gt 0 ]]; then
  echo "verifier-portes: $fautes include(s) or link(s) outside platform/ reach a library or the system directly" >&2
  exit 1
fi
echo "verifier-portes: only platform/ includes the libraries and the system"
