#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
#
# QUENDROLT_NATIVE_GMP=1 also builds GMP from Debian's source package for
# this very processor (no fat binary: configure tunes for the host) into
# build/native-gmp, and points the build at it. Without it the build uses
# Debian's libgmp-dev.
#
# QUENDROLT_NATIVE_FFTW=1 also builds FFTW from Debian's source package with
# its AVX2, AVX-512 and FMA codelets (Debian's has SSE2 and AVX only) into
# build/native-fftw, and points the build at it. FFTW picks its codelets at
# run time from the processor, so the library still runs anywhere. Without
# it the build uses Debian's libfftw3-dev.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
native_gmp="${QUENDROLT_NATIVE_GMP:-0}"
native_fftw="${QUENDROLT_NATIVE_FFTW:-0}"

packages=(
  cmake g++ make pkg-config
  clang libclang-rt-14-dev
  qt6-base-dev qt6-qpa-plugins libgl-dev
  libgmp-dev libprimesieve-dev libfftw3-dev libssl-dev libpari-dev pari-gp
  libcli11-dev nlohmann-json3-dev libecm-dev libopenmpi-dev openmpi-bin
  libgtest-dev libgmock-dev
  fonts-dejavu-core fonts-dejavu-extra
  python3 python3-xlrd desktop-file-utils
)
if [ "$native_gmp" = 1 ]; then
  # apt-get source unpacks with dpkg-source; Debian's source drops the
  # manual, so its build files are regenerated (autotools); GMP's build runs m4.
  packages+=(dpkg-dev m4 autoconf automake libtool)
fi
if [ "$native_fftw" = 1 ]; then
  packages+=(dpkg-dev)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Source entries for Debian's archive, beside the binary ones, so that
# apt-get source finds gmp; added once, in a file of their own.
enable_debian_sources() {
  if grep -Eqs '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' \
       /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; then
    return
  fi
  local codename
  codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  echo "Adding deb-src entries for Debian $codename"
  $SUDO tee /etc/apt/sources.list.d/quendrolt-deb-src.sources >/dev/null <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  $SUDO apt-get update
}

# The processor as GMP's own config.guess names it, for its tuned code. A
# processor newer than the GMP release comes out as plain x86_64 (code for
# 2003's K8); AMD's later families then get the newest Zen GMP knows, whose
# code (mulx, adx) they run.
gmp_host() {
  local guessed family vendor
  guessed="$("$1/config.guess")"
  if [[ "$guessed" == x86_64-* ]]; then
    vendor="$(awk -F': ' '/^vendor_id/ {print $2; exit}' /proc/cpuinfo)"
    family="$(awk -F': ' '/^cpu family/ {print $2; exit}' /proc/cpuinfo)"
    if [ "$vendor" = AuthenticAMD ] && [ "${family:-0}" -ge 25 ]; then
      guessed="zen3-${guessed#x86_64-}"
    fi
  fi
  echo "$guessed"
}

# Unpacks Debian's source package $1 into build/native-$2-source and sets
# source_dir to the folder it made.
unpack_debian_source() {
  local package="$1" work="$root/build/native-$2-source"
  enable_debian_sources
  rm -rf "$work" && mkdir -p "$work"
  (cd "$work" && apt-get source "$package")
  source_dir="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1)"
  [ -n "$source_dir" ] || { echo "apt-get source $package unpacked nothing" >&2; exit 1; }
}

# Builds a library from Debian's source package into build/native-NAME once
# (NAME's pkg-config file tells it is there), then keeps the CMake setting
# that points the build at it in the build's cache, where scripts/build.sh
# finds it. Arguments: NAME, source package, pkg-config name, CMake setting,
# and the function that configures, builds and installs (source, prefix).
build_native() {
  local name="$1" package="$2" pc="$3" setting="$4" install="$5"
  local prefix="$root/build/native-$name"
  if [ -f "$prefix/lib/pkgconfig/$pc.pc" ]; then
    echo "${name^^} for this processor already in $prefix"
  else
    unpack_debian_source "$package" "$name"
    "$install" "$source_dir" "$prefix"
  fi
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release "-D$setting=$prefix"
}

install_gmp() {
  local source="$1" prefix="$2" host
  host="$(gmp_host "$source")"
  echo "Configuring GMP for $host"
  # autoreconf -fi brings libtool's files in line with the installed
  # libtool, but also swaps GMP's processor-detecting config.guess for the
  # generic one: GMP's are put back.
  (cd "$source" && mkdir -p gmp-guess && cp config.guess config.sub configfsf.guess configfsf.sub gmp-guess/ &&
    autoreconf -fi && cp gmp-guess/* . &&
    ./configure --prefix="$prefix" --enable-cxx --host="$host" --build="$host" &&
    make -j "$(nproc)" && make install)
}

# FFTW's release tarball carries its generated codelets and configure
# script, so no autotools are needed. Fortran wrappers are left out.
install_fftw() {
  local source="$1" prefix="$2"
  echo "Configuring FFTW with AVX2, AVX-512 and FMA codelets"
  (cd "$source" &&
    ./configure --prefix="$prefix" --enable-shared --disable-static --enable-threads --disable-fortran \
      --enable-sse2 --enable-avx --enable-avx2 --enable-avx512 --enable-fma &&
    make -j "$(nproc)" && make install)
}

if [ "$native_gmp" = 1 ]; then
  build_native gmp gmp gmp QUENDROLT_GMP_PREFIX install_gmp
fi
if [ "$native_fftw" = 1 ]; then
  build_native fftw fftw3 fftw3 QUENDROLT_FFTW_PREFIX install_fftw
fi
