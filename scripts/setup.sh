#!/usr/bin/env bash
# Installs everything the project needs on a Debian 12 machine (run as root).
# A second run checks what is there and does nothing else.
set -euo pipefail

DEPS_DIR="${ORVANTA_DEPS_DIR:-/opt/orvanta-deps}"

PACKAGES=(
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  wine wine32:i386 wine64 libwine:i386 libwine
  xvfb xauth x11-utils fonts-dejavu-core
  libgl1:i386 libglx0:i386 libgl1-mesa-dri:i386 libglx-mesa0:i386
  libgl1 libglx0 libgl1-mesa-dri libglx-mesa0 mesa-utils
  pocl-opencl-icd ocl-icd-libopencl1 clinfo
  mesa-vulkan-drivers mesa-vulkan-drivers:i386 libvulkan1 libvulkan1:i386 vulkan-tools libvulkan-dev
  libstb-dev googletest libgtest-dev cmake ninja-build g++ make imagemagick dpkg-dev xz-utils ca-certificates
  libxml2-utils
  clang-14 libfuzzer-14-dev
  pci.ids nginx-light openbox
)

log() { printf 'setup: %s\n' "$*"; }

missing_packages() {
  local p status
  for p in "${PACKAGES[@]}"; do
    # A package installed for both architectures answers once per architecture.
    status=$(dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | sort -u || true)
    [[ "$status" == "install ok installed" ]] || printf '%s\n' "$p"
  done
}

# Everything below writes system folders: run the whole script as root.
if [[ $(id -u) -ne 0 ]]; then
  exec sudo bash "$0" "$@"
fi

# --- Debian packages -----------------------------------------------------
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  log "adding the i386 architecture"
  dpkg --add-architecture i386
  NEED_UPDATE=1
fi

SRC_LIST=/etc/apt/sources.list.d/orvanta-deb-src.sources
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  log "adding deb-src lines for the GLEW source package"
  # Mirror the existing main deb source so the same archive serves the sources.
  uris=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  [[ -n "$uris" ]] || uris=http://deb.debian.org/debian
  tee "$SRC_LIST" >/dev/null <<SRC
Types: deb-src
URIs: $uris
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  NEED_UPDATE=1
fi

mapfile -t MISSING < <(missing_packages)
if [[ ${#MISSING[@]} -gt 0 || -n "${NEED_UPDATE:-}" ]]; then
  log "installing ${#MISSING[@]} package(s)"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # pocl must stay 64-bit only: its i386 build pulls binutils:i386 and removes the native compiler.
  apt-get install -y -qq --no-install-recommends "${PACKAGES[@]}" >/dev/null
fi

# --- GLEW and GoogleTest for the Windows targets --------------------------
build_glew() {
  local triplet=$1 out=$DEPS_DIR/$1
  [[ -f $out/lib/libglew32.a && -f $out/include/GL/glew.h ]] && return 0
  log "building GLEW for $triplet"
  local src=$DEPS_DIR/src/glew
  if [[ ! -f $src/src/glew.c ]]; then
    local work=$DEPS_DIR/src/glew-pkg
    rm -rf "$work" && mkdir -p "$work"
    (cd "$work" && apt-get source -qq --download-only glew >/dev/null 2>&1 || apt-get source -qq --download-only glew)
    local tarball
    tarball=$(ls "$work"/glew_*.orig.tar.* | head -n 1)
    rm -rf "$src" && mkdir -p "$src"
    tar -xf "$tarball" -C "$src" --strip-components=1
  fi
  mkdir -p "$out/lib" "$out/include/GL"
  "$triplet-gcc-posix" -O2 -DGLEW_STATIC -DGLEW_NO_GLU -I"$src/include" -c "$src/src/glew.c" -o "$out/lib/glew.o"
  "$triplet-ar" rcs "$out/lib/libglew32.a" "$out/lib/glew.o"
  rm -f "$out/lib/glew.o"
  cp "$src/include/GL/glew.h" "$src/include/GL/wglew.h" "$out/include/GL/"
}

build_gtest() {
  local triplet=$1 out=$DEPS_DIR/$1
  [[ -f $out/lib/libgtest.a && -f $out/lib/libgtest_main.a ]] && return 0
  log "building GoogleTest for $triplet"
  local bdir=$DEPS_DIR/build/gtest-$triplet
  rm -rf "$bdir"
  cmake -S /usr/src/googletest -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_C_COMPILER="$triplet-gcc-posix" \
    -DCMAKE_CXX_COMPILER="$triplet-g++-posix" -DCMAKE_RC_COMPILER="$triplet-windres" \
    -DCMAKE_INSTALL_PREFIX="$out" -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF \
    -DCMAKE_CXX_FLAGS="-static-libgcc -static-libstdc++" >/dev/null
  cmake --build "$bdir" >/dev/null
  cmake --install "$bdir" >/dev/null
  rm -rf "$bdir"
}

# Vulkan's headers for the Windows builds: only vulkan/ and vk_video/, never the rest of
# /usr/include (the host's C library headers must not reach mingw).
copy_vulkan_headers() {
  local out=$DEPS_DIR/vulkan-include
  [[ -f $out/vulkan/vulkan.h && -d $out/vk_video ]] && cmp -s /usr/include/vulkan/vulkan_core.h "$out/vulkan/vulkan_core.h" && return 0
  log "copying Vulkan's headers to $out"
  rm -rf "$out" && mkdir -p "$out"
  cp -r /usr/include/vulkan /usr/include/vk_video "$out/"
}

mkdir -p "$DEPS_DIR"
copy_vulkan_headers
for t in i686-w64-mingw32 x86_64-w64-mingw32; do
  build_glew "$t"
  build_gtest "$t"
done
log "ready (Windows dependencies in $DEPS_DIR)"
