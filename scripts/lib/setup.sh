# Shared set-up for the project's scripts: make sure the Debian packages the
# build needs are present, installing them when we may (root or sudo), and
# otherwise telling the user the exact command to run.

VARTOMEL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export LC_ALL=C.UTF-8

vartomel_missing_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    echo "${missing[@]}"
}

vartomel_require_packages() {
    local missing
    missing="$(vartomel_missing_packages "$@")"
    [ -z "$missing" ] && return 0
    local apt=(apt-get install -y --no-install-recommends $missing)
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: $missing"
        apt-get update -qq && DEBIAN_FRONTEND=noninteractive "${apt[@]}"
    elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        echo "Installing: $missing"
        sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive "${apt[@]}"
    else
        echo "Missing Debian packages. Install them with:" >&2
        echo "  sudo apt-get install $missing" >&2
        exit 1
    fi
}

# What building and playing needs.
VARTOMEL_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config libncurses-dev libyaml-cpp-dev)
# What making the Debian package needs: dpkg-shlibdeps (dpkg-dev) finds its
# dependencies, gzip compresses the man pages.
VARTOMEL_PACKAGE_PACKAGES=(dpkg-dev gzip)
# What the tests and benchmarks need on top, the package's check included:
# lintian, and man (man-db, groff-base) to render the man pages; graphviz:
# dot draws the map of vartomel-world map in its test.
VARTOMEL_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev graphviz
                        "${VARTOMEL_PACKAGE_PACKAGES[@]}" lintian man-db groff-base)
# What the clang build and the fuzz targets need: clang and its runtime
# libraries (the sanitizers and libFuzzer). libclang-rt-dev follows Debian's
# default clang, as the clang package does, so the two always match.
VARTOMEL_CLANG_PACKAGES=(clang libclang-rt-dev)
# What the web build needs: the emscripten compiler, Node.js (and its npm) for the
# page's packages and its tests, fontTools (with brotli for woff2) to cut the
# page's font (DejaVu Sans Mono) down to the game's characters, and Chromium
# for the browser tests; dpkg-dev (dpkg-source) unpacks yaml-cpp's source
# package for the studio's module.
VARTOMEL_WEB_PACKAGES=(emscripten nodejs fonttools python3-brotli fonts-dejavu-core chromium dpkg-dev)

# The studio's module (the web build) reads world.yaml with the same yaml-cpp
# as the native tool: Debian's source package of the version libyaml-cpp-dev
# is built from, fetched and unpacked with its Debian patches by
# `apt-get source` into build/deps/ (dpkg-source, of dpkg-dev, unpacks it),
# from a deb-src line for the same archive the packages come from. Prints the
# unpacked folder, which web/CMakeLists.txt builds for emscripten.
vartomel_yaml_cpp_source() {
    local version upstream folder deps="$VARTOMEL_ROOT/build/deps"
    version="$(dpkg-query -W -f='${source:Version}' libyaml-cpp-dev)"
    upstream="${version%-*}"
    upstream="${upstream#*:}"
    folder="$deps/yaml-cpp-$version/yaml-cpp-$upstream"
    if [ ! -f "$folder/CMakeLists.txt" ]; then
        vartomel_require_deb_src yaml-cpp "$version"
        rm -rf "$deps/yaml-cpp-$version"
        mkdir -p "$deps/yaml-cpp-$version"
        (cd "$deps/yaml-cpp-$version" && apt-get source -qq "yaml-cpp=$version" >&2)
    fi
    echo "$folder"
}

# A deb-src line for the archive of the installed packages, so that
# `apt-get source PACKAGE=VERSION` finds the source of what is installed.
vartomel_require_deb_src() {
    apt-cache showsrc "$1" 2>/dev/null | grep -qx "Version: $2" && return 0
    local list=/etc/apt/sources.list.d/vartomel-deb-src.sources
    local entry
    entry="$(sed -n '/^Types:.*deb/,/^$/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null |
             sed 's/^Types:.*/Types: deb-src/')"
    [ -n "$entry" ] || entry="Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $(. /etc/os-release && echo "$VERSION_CODENAME")
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
    if [ "$(id -u)" -eq 0 ]; then
        printf '%s\n' "$entry" >"$list" && apt-get update -qq
    elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        printf '%s\n' "$entry" | sudo tee "$list" >/dev/null && sudo apt-get update -qq
    else
        echo "The source of $1 $2 is not known to apt. Add a deb-src line, e.g.:" >&2
        printf '%s\n' "$entry" | sed 's/^/  /' >&2
        echo "to $list, then run: sudo apt-get update" >&2
        exit 1
    fi
    apt-cache showsrc "$1" 2>/dev/null | grep -qx "Version: $2" || {
        echo "apt has no source of $1 $2" >&2
        exit 1
    }
}
