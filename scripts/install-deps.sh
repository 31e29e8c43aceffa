#!/bin/sh
# Installs every Debian 12 package Tallymere needs to build, run and test.
# Idempotent: prints nothing and changes nothing when all is already there.
set -eu

PACKAGES="
build-essential
cmake
ninja-build
pkg-config
clang-format
qt6-base-dev
qt6-base-dev-tools
libqt6sql6-sqlite
libqt6svg6
qt6-svg-dev
qt6-charts-dev
libqt6opengl6-dev
qt6-qpa-plugins
libgl-dev
libsqlite3-dev
sqlite3
libsqlitecpp-dev
libpoppler-private-dev
libquazip1-qt6-dev
zlib1g-dev
libxlsxwriter-dev
libmd4c-dev
libmd4c-html0-dev
libcpp-httplib-dev
libssl-dev
curl
iproute2
openssl
ca-certificates
xvfb
xauth
fonts-dejavu-core
python3
python3-openpyxl
desktop-file-utils
appstream
shared-mime-info
libglib2.0-bin
help2man
groff-base
dpkg-dev
file
python3-docx
wordnet-base
chromium
chromium-driver
python3-selenium
slurm-wlm
munge
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -ne 0 ]; then
    SUDO=sudo
else
    SUDO=
fi
# sudo resets the environment, so the non-interactive front end is passed
# through env on the command itself.
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null
