#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

packages=(
    cmake g++ ninja-build pkg-config
    qt6-base-dev qt6-serialport-dev qt6-svg-dev qt6-qpa-plugins qt6-translations-l10n
    libftdi1-dev libjpeg62-turbo-dev libxlsxwriter-dev libzip-dev libfreexl-dev
    libmosquitto-dev mosquitto mosquitto-clients openssl
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    locales
    python3-openpyxl python3-xlwt
    xvfb xauth
    librsvg2-bin desktop-file-utils appstream man-db lintian
    poppler-utils fonts-dejavu-core
)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# The core and command-line tests run a second time under a German locale, where a decimal comma
# would show up in files that must not depend on it.
generate_german_locale() {
    locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8' && return 0
    $sudo localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
}

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    generate_german_locale
    exit 0
fi

echo "Installing: ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
generate_german_locale
