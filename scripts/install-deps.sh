#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Quorvantel need,
# only those that are missing, and generates the users' locale (it_IT.UTF-8) where the
# machine lacks it.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  build-essential cmake g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl-dev
  libxml2-dev libarchive-dev libssl-dev libcurl4-openssl-dev
  libgtest-dev libbenchmark-dev zlib1g-dev
  # SQLite's own library (the one Qt's driver loads): the reason of a failed archive write.
  libsqlite3-dev
  qt6-translations-l10n
  # The user guide's fonts (DejaVu Sans and DejaVu Sans Mono, with their bold and
  # oblique faces), which the build loads from these packages' files and embeds.
  fonts-dejavu-core fonts-dejavu-extra
  xvfb xauth
  # The users' locale, it_IT.UTF-8, in which every test program runs (generated below).
  locales
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The locale's name as the C library lists it: "it_IT.utf8".
if ! locale -a 2>/dev/null | grep -qix 'it_IT\.utf-\?8'; then
  echo "Generating the locale it_IT.UTF-8"
  $SUDO localedef -i it_IT -c -f UTF-8 -A /usr/share/locale/locale.alias it_IT.UTF-8
fi
