#!/usr/bin/env bash
# Usage: with-wine.sh x64|x86 PREFIX COMMAND...
# Runs COMMAND with a Wine server on PREFIX, made on first use, and stops every Wine process of it afterwards.
# COMMAND finds the loader for Windows programs in $WINELOADER.
set -euo pipefail

root=$(realpath "$(dirname "$0")/..")
architecture=$1

case $architecture in
x64) export WINEARCH=win64 WINELOADER=/usr/lib/wine/wine64 ;;
x86) export WINEARCH=win32 WINELOADER=/usr/lib/wine/wine ;;
*) echo "with-wine.sh: unknown architecture '$architecture'" >&2 && exit 2 ;;
esac

# Where the kernel cannot execute 32-bit programs, start again in a private namespace that hands them to QEMU.
if [[ $architecture == x86 ]] && ! "$WINELOADER" --version &>/dev/null; then
    [[ ${WEXO_IN_NAMESPACE-} ]] || WEXO_IN_NAMESPACE=1 exec unshare -Urm "$0" "$@"
    magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
    mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    mount -t binfmt_misc none /proc/sys/fs/binfmt_misc
    printf '%s' ":i386:M::$magic:$mask:$root/build/deps/qemu-i386:F" >/proc/sys/fs/binfmt_misc/register
    "$WINELOADER" --version >/dev/null
fi

WINEPREFIX=$(realpath -m "$2")
shift 2
export WINEPREFIX WINESERVER=/usr/lib/wine/wineserver64 WINEDEBUG=${WINEDEBUG:--all} LC_ALL=C.UTF-8
export WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe,winedbg.exe='
unset DISPLAY LANGUAGE
mkdir -p "$WINEPREFIX"

# The server opens the files. Without this, root's server would write to read-only ones, which Windows refuses.
unprivileged=()
if ((EUID == 0)); then unprivileged=(setpriv --bounding-set=-dac_override); fi

# Once in some thousand starts, Linux puts the loader's heap at an address that Wine needs, and the program never runs.
steady=()
if setarch --addr-no-randomize true 2>/dev/null; then steady=(setarch --addr-no-randomize); fi

trap '"$WINESERVER" --kill || true; "$WINESERVER" --wait' EXIT
"${unprivileged[@]}" "$WINESERVER" --persistent
"${steady[@]}" "$WINELOADER" winecfg -v win10 </dev/null &>"$WINEPREFIX/boot.log" || {
    cat "$WINEPREFIX/boot.log" >&2
    exit 1
}

"${steady[@]}" "$@"
