#!/usr/bin/env bash
# Installs the Debian packages that building (and with --test, testing) needs and that are missing.
set -euo pipefail

# The one list of what the project needs from Debian: add new dependencies here.
BUILD_PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache
    libmupdf-dev libmujs-dev libgumbo-dev libopenjp2-7-dev libjbig2dec0-dev
    libjpeg-dev libpng-dev libtiff-dev libfreetype-dev libharfbuzz-dev libfontconfig-dev liblcms2-dev
    libqpdf-dev libpcre2-dev libpugixml-dev libxslt1-dev nlohmann-json3-dev libssl-dev zlib1g-dev libcurl4-openssl-dev
    libgs-common
    libdxflib-dev libuemf-dev libcups2-dev
)
TEST_PACKAGES=(
    libgtest-dev googletest clang-format
    qpdf poppler-utils poppler-data mupdf-tools fonts-dejavu-core fonts-urw-base35 fonts-droid-fallback
    chromium tesseract-ocr tesseract-ocr-eng
    libreoffice-writer-nogui libreoffice-calc-nogui libreoffice-impress-nogui libreoffice-draw-nogui dcmtk
    cups-ipp-utils avahi-daemon p7zip-full unzip openssl libxml2-utils
)

usage() {
    echo "usage: $0 [--test]" >&2
    exit 2
}

is_installed() {
    [[ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" == installed ]]
}

as_root() {
    if [[ $EUID -eq 0 ]]; then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        echo "Installing needs root, and sudo is not available: run this script as root." >&2
        exit 1
    fi
}

main() {
    local wanted=("${BUILD_PACKAGES[@]}")
    case "${1-}" in
        "") ;;
        --test) wanted+=("${TEST_PACKAGES[@]}") ;;
        *) usage ;;
    esac
    [[ $# -le 1 ]] || usage

    if ! command -v dpkg-query >/dev/null; then
        echo "This script installs Debian packages; on another system install these by hand: ${wanted[*]}" >&2
        exit 1
    fi

    local missing=()
    for package in "${wanted[@]}"; do
        is_installed "$package" || missing+=("$package")
    done
    if [[ ${#missing[@]} -eq 0 ]]; then
        echo "All needed Debian packages are installed."
        return
    fi

    echo "Installing Debian packages: ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

main "$@"
