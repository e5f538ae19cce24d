# shellcheck shell=bash
# Installs what a Debian 12 machine lacks. Sourced by ./dev; every step is silent when it has nothing to do.

readonly deps="$PWD/build/deps"

say() { printf '==> %s\n' "$*"; }

fail() {
    printf 'dev: %s\n' "$*" >&2
    exit 1
}

as_root() {
    if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

need_packages() {
    local package missing=()
    for package; do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    ((EUID == 0)) || command -v sudo >/dev/null || fail "without sudo, root has to install: ${missing[*]}"
    say "Installing ${missing[*]}"
    if [[ ${missing[*]} == *:i386* ]]; then as_root dpkg --add-architecture i386; fi
    as_root apt-get update -qq || say "Some package lists could not be updated; trying with the others"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -qq -y --no-install-recommends "${missing[@]}" >/dev/null
}

# fetch_from_debian FOLDER TYPE SUITE APT-GET-ARGUMENTS...
# Downloads into FOLDER from the machine's own Debian mirror, with private lists: the system's settings stay as they are.
fetch_from_debian() {
    local folder=$1 type=$2 suite=$3 mirror
    shift 3
    # shellcheck disable=SC2016 # $(REPO_URI) is apt's placeholder
    mirror=$(apt-get indextargets --no-release-info --format '$(REPO_URI)' 'Release: bookworm' 'Component: main' | sed -n 1p)
    [[ $mirror ]] || fail "this machine has no package source for Debian 12 (bookworm)"

    rm -rf "$folder"
    mkdir -p "$folder"/{parts,lists/partial,cache}
    echo "$type [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main" >"$folder/sources.list"
    local apt=(apt-get -qq -o "Dir::Etc::SourceList=$folder/sources.list" -o "Dir::Etc::SourceParts=$folder/parts"
        -o "Dir::State::Lists=$folder/lists" -o "Dir::Cache=$folder/cache" -o "APT::Sandbox::User=$(id -un)")
    (cd "$folder" && "${apt[@]}" update && "${apt[@]}" "$@")
}

# Debian packages no Windows build of minizip, so the build compiles it from the source package.
need_minizip() {
    [[ -d $deps/minizip ]] && return
    say "Fetching the minizip sources"
    fetch_from_debian "$deps/download" deb-src bookworm source --download-only minizip
    dpkg-source -q --no-check -x "$deps"/download/minizip_*.dsc "$deps/download/minizip"
    mv "$deps/download/minizip" "$deps/minizip"
    rm -rf "$deps/download"
}

# Only for kernels that cannot execute 32-bit programs. Debian 12's own QEMU 7.2 crashes Wine.
need_i386_emulator() {
    if /usr/lib/wine/wine --version &>/dev/null || [[ -x $deps/qemu-i386 ]]; then return; fi
    say "This machine cannot run 32-bit programs: fetching qemu-i386"
    fetch_from_debian "$deps/download" deb bookworm-backports download qemu-user/bookworm-backports
    dpkg-deb --fsys-tarfile "$deps"/download/qemu-user_*.deb | tar -x -C "$deps/download" ./usr/bin/qemu-i386
    mv "$deps/download/usr/bin/qemu-i386" "$deps/qemu-i386"
    rm -rf "$deps/download"
}

need_build_tools() {
    need_packages cmake ninja-build dpkg-dev g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix \
        libz-mingw-w64-dev googletest librsvg2-bin icoutils
    need_minizip
}

# need_wine ARCHITECTURE...
need_wine() {
    need_packages wine wine64 fonts-liberation
    if [[ $* == *x86* ]]; then
        need_packages wine32:i386
        need_i386_emulator
    fi
}

need_lint_tools() {
    need_packages clang-format clang-tidy shellcheck
}
