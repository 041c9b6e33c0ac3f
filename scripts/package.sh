#!/usr/bin/env bash
# Builds the Debian package velmikocr_<version>_amd64.deb into the project's
# root from a build of its own (build-package/, or $BUILD_DIR) with Debian's
# hardening flags, then runs lintian on it: any error fails.
# Usage: bash scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build package
build_dir="${BUILD_DIR:-build-package}"

# dpkg-buildflags gives Debian's hardening (stack protector, fortify, relro,
# now); it never asks for fast-math, and the project's -ffp-contract=off stays.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Given as cache entries, not through the environment, which CMake reads only
# when the build folder is first made.
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
      -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
      -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
# Only what the package holds; the tests, benchmark and fuzzers are not built.
targets=(velmikocr)
if grep -q 'velmikocr-cli$' <<<"$(cmake --build "$build_dir" --target help)"; then targets+=(velmikocr-cli); fi
cmake --build "$build_dir" -j "$(nproc)" --target "${targets[@]}"

(cd "$build_dir" && cpack -G DEB >/dev/null)
version="$(sed -n 's/^CPACK_PACKAGE_VERSION:.*=//p; s/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build_dir/CPackConfig.cmake" | head -1)"
deb="velmikocr_${version}_amd64.deb"
mv -f "$build_dir/$deb" "$deb"

echo "Built $deb ($(du -h "$deb" | cut -f1)); lintian says:"
report="$(lintian --info --display-level '>=info' "$deb" 2>&1 || true)"
echo "${report:-(nothing)}"
if grep -q '^E:' <<<"$report"; then
    echo "package.sh: lintian reports errors" >&2
    exit 1
fi
