#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Idempotent: does
# nothing when all are present; runs apt-get update first when one is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config mold
  googletest libgtest-dev libgmock-dev libbenchmark-dev libabsl-dev
  libicu-dev libfmt-dev zlib1g-dev libssl-dev libxml2-dev
  tzdata
  libpcre2-dev
  zip unzip
  libxml2-utils
  openssl python3 python3-cryptography ca-certificates
  libxmlsec1-dev xmlsec1
  opensaml-schemas xmltooling-schemas
  nlohmann-json3-dev
  netbase
  libacl1-dev acl
  qt6-base-dev libfontconfig-dev libxcb1-dev
  libpng-dev libjpeg-dev libgif-dev libtiff-dev
  fonts-dejavu-core fonts-liberation2 fonts-crosextra-carlito
  python3-fonttools
  # The pictogram font's generator, the icon set it draws from and its contact sheet.
  python3-pyclipper fonts-materialdesignicons-webfont python3-pil
  xvfb xauth
  # The clipboard tests read what the console copies as another program does.
  xclip
  # The whole-console tests type and click in the console's windows as a user does.
  xdotool
  clang libclang-rt-14-dev clang-format-14 clang-tidy-14 python3-yaml
  xdg-utils libsystemd-dev dbus-daemon
  iproute2
  libcurl4-openssl-dev squid
  libsqlite3-dev
  libpacparser-dev tinyproxy
  python3-aiosmtpd python3-oauthlib
  libidn2-dev
  icu-devtools
  # Printing: the print queues of CUPS (a private daemon in the tests) and the PDF read back.
  libcups2-dev cups-daemon cups-client poppler-utils libqpdf-dev qpdf
  # The spell checking: Hunspell, the French and American English dictionaries, and its command line
  # (the tests' oracle).
  libhunspell-dev hunspell-fr hunspell-en-us hunspell
  # The import benchmark's anchor: a plain CSV parser.
  libcsv-dev
  # The directory import: the LDAP client, and a private directory server with its tools in the tests.
  libldap-dev slapd ldap-utils
  # The QR codes of the OAuth authorisation window, and the tests' reader of them.
  libqrencode-dev zbar-tools
  # The elevated start of the system configuration role.
  pkexec polkitd
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The compiler cache holds four builds of the tree (normal, sanitizers, threads, fuzzing): at the
# default 5 GB it evicts what the next run needs. Raised only, never lowered.
if command -v ccache >/dev/null; then
  taille=$(ccache --get-config max_size 2>/dev/null || echo 0)
  case "$taille" in
    *G) [ "${taille%.*G}" -ge 20 ] 2>/dev/null || ccache --max-size=20G >/dev/null ;;
    *) ccache --max-size=20G >/dev/null ;;
  esac
fi
